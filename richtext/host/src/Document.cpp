#include <wordhost/Document.h>

#include <wordhost/Flow.h>

#include <chunkio32/BlockList.h>
#include <jvword32/DWord.h>

namespace wordhost {

int WriteDocument(const std::string& path, DWord& flow)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    int ok = riff.OpenNewBlock(kDocumentForm, MMIO_CREATERIFF) == 0;
    if (ok) {
        ok = flow.SaveContent(riff, 0);
        if (riff.CloseBlock() != 0)
            ok = 0;
    }
    if (BIO_CloseFile(file) != 0)
        ok = 0;
    return ok;
}

int ReadDocument(const std::string& path, DWord& flow, std::string* damage)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    std::string why;
    int ok = 0;
    const DWORD found = riff.FindBlock(kDocumentForm, nullptr);
    if (found == BIO_RIFF) {
        ok = flow.OpenContent(riff);
        if (const auto* host = dynamic_cast<const Flow*>(&flow); !ok && host)
            why = host->LastRead().damage;
        else if (!ok)
            why = "the flow could not be read whole";
    } else if (!chunkio::IsBlockAnswer(found) && !chunkio::IsEndAnswer(found)) {
        why = "its blocks run past the end of the file (cut short, or a size is wrong); nothing was read";
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    if (damage)
        *damage = why;
    return ok;
}

} // namespace wordhost
