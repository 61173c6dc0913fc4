// Reads arbitrary bytes as a media library item file: the magic, the thumbnail, the type id and
// the content. An item read is fingerprinted, copied and stored in the archive form; the
// thumbnail is also read on its own, as the browser does.
#include <zqlib/LibItems.h>

#include <classlib/MemFile.h>

#include <FuzzInput.h>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::ScratchFolder folder("library-item-file");
    const std::string path = folder.File("item");
    if (!fuzz::WriteWholeFile(path, { data, size }))
        return 0;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return 0;
    try {
        DDib icon;
        file.Seek(4, CFile::begin);
        DLibItem::OpenIcon(file, icon);
        icon.GetSize();
        file.SeekToBegin();
        std::unique_ptr<DLibItem> item(DLibItem::ReadItem(file));
        if (!item)
            return 0;
        item->GetCRC();
        item->GetSize();
        std::unique_ptr<DLibItem> copy(item->Copy());
        CMemFile memory;
        CArchive ar(&memory, CArchive::store);
        copy->StoreToArchive(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete(); // file and archive exceptions are how damage may end
    }
    return 0;
}
