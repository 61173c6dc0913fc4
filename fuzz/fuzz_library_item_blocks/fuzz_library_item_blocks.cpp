// Reads arbitrary bytes as the blocks of a media library item in a document ("LIID", "LPAT" and
// the content list "LDAT"). An item read is stored again and read back: the second read must
// give an item whenever the first held its picture.
#include <zqlib/LibItems.h>

#include <FuzzInput.h>
#include <TestBlockDocument.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The blocks as the children of a document "TEST".
bool WriteItemDocument(const std::string& path, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    fuzz::AppendBlockHeader(file, "RIFF", static_cast<uint32_t>(4 + size + (size & 1)), "TEST");
    file.insert(file.end(), data, data + size);
    if (size & 1)
        file.push_back(0);
    return fuzz::WriteWholeFile(path, file);
}

std::unique_ptr<DLibItem> LoadDocument(const std::string& path)
{
    std::unique_ptr<DLibItem> item;
    blockfuzz::ReadTestDocument(path, [&](DRIFF& riff) { item.reset(DLibItem::LoadItem(riff)); });
    return item;
}

bool SaveDocument(const std::string& path, DLibItem& item)
{
    return blockfuzz::WriteTestDocument(path, [&](DRIFF& riff) { return item.SaveItem(riff) != 0; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::ScratchFolder folder("library-item-blocks");
    const std::string input = folder.File("in.riff");
    if (!WriteItemDocument(input, data, size))
        return 0;
    std::unique_ptr<DLibItem> item = LoadDocument(input);
    if (!item)
        return 0;
    item->GetCRC();
    // A raster item without an image stores an empty content list, which reads as no item.
    auto* raster = dynamic_cast<DLibDib*>(item.get());
    const bool whole = !raster || raster->GetDIB().m_hImage;
    const std::string output = folder.File("out.riff");
    if (!SaveDocument(output, *item))
        return 0;
    if (whole && !LoadDocument(output))
        std::abort();
    return 0;
}
