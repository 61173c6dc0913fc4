// Reads arbitrary bytes as a media library item in the archive form: the type id, the path and
// the content's byte counts and bytes. An item read is stored and restored again.
#include <zqlib/LibItems.h>

#include <classlib/MemFile.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    CMemFile input(bytes.data(), static_cast<UINT>(bytes.size()));
    std::unique_ptr<DLibItem> item;
    try {
        CArchive ar(&input, CArchive::load);
        item.reset(DLibItem::RestoreFromArchive(ar));
    } catch (CException* e) {
        e->Delete(); // a damaged archive ends with an archive exception
        return 0;
    }
    if (!item)
        return 0;
    item->GetCRC();
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        item->StoreToArchive(ar);
        ar.Close();
    }
    stored.SeekToBegin();
    CArchive ar(&stored, CArchive::load);
    // What was stored whole restores without an exception.
    std::unique_ptr<DLibItem> again(DLibItem::RestoreFromArchive(ar));
    if (!again)
        std::abort();
    return 0;
}
