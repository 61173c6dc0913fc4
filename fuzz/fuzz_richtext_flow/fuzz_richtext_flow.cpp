// Reads arbitrary bytes as a block document into a flow, through every piece's block reader,
// then walks the flow and writes it again.
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>

#include <FuzzInput.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScratchFolder folder("richtext-flow");
    const std::string input = folder.Path() + "/in.wdc";
    if (!fuzz::WriteWholeFile(input, { data, size }))
        return 0;
    wordhost::Flow flow;
    wordhost::ReadDocument(input, flow);
    DPoint walk = flow.GetCaretPosition();
    walk.GoToHead();
    for (int steps = 0; steps < 100000 && ++walk; ++steps) { }
    wordhost::WriteDocument(folder.Path() + "/out.wdc", flow);
    return 0;
}
