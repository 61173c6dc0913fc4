#include <wordhost/Document.h>

#include <chunkio32/DRIFF.h>
#include <jvword32/DWord.h>

namespace wordhost {

int WriteDocument(const std::string& path, DWord& flow)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    int ok = riff.OpenNewBlock("WDOC", MMIO_CREATERIFF) == 0;
    if (ok) {
        ok = flow.SaveContent(riff, 0);
        if (riff.CloseBlock() != 0)
            ok = 0;
    }
    if (BIO_CloseFile(file) != 0)
        ok = 0;
    return ok;
}

int ReadDocument(const std::string& path, DWord& flow)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    DWORD size = 0;
    int ok = 0;
    if (riff.FindBlock("WDOC", &size) == BIO_RIFF)
        ok = flow.OpenContent(riff);
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return ok;
}

} // namespace wordhost
