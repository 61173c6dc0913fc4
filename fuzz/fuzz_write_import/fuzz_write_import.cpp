// Imports arbitrary bytes as a Windows Write or plain-text file (in UTF-16, UTF-8 or the code
// page) into a flow, and reads their plain text.
#include <wordhost/WordHost.h>

#include <jvword32/SelectText.h>

#include <FuzzInput.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScratchFolder folder("write-import");
    const std::string input = folder.Path() + "/in.wri";
    if (!fuzz::WriteWholeFile(input, { data, size }))
        return 0;
    wordhost::Flow flow;
    char buffer[64];
    SELECTTEXT part { buffer, sizeof(buffer), 0, 0 };
    flow.ImportText(input.c_str(), &part, UNDO_MODE(0), nullptr);
    char text[256];
    int length = sizeof(text);
    flow.GetText(input.c_str(), text, &length);
    return 0;
}
