// Reads arbitrary bytes as a stored embedded object, in both forms: as the archive form and as a
// block document whose first RIFF form holds blocks "OLEC" and "OLED". An object that is
// restored is drawn into a small bitmap and a metafile, stored again, and must restore again.
#include <jvembed32/jvembed32.h>

#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>

#include <FuzzInput.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Draw(void* doc)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 32, 24);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetMapMode(memory, MM_ANISOTROPIC);
    SetViewportExtEx(memory, 32, 24, nullptr);
    GetObjectMetaFile(doc, memory, nullptr);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    HDC recorder = CreateMetaFileA(nullptr);
    GetObjectMetaFile(doc, recorder, nullptr);
    DeleteMetaFile(CloseMetaFile(recorder));
    RECT rc {};
    GetObjectRect(doc, &rc);
}

void* LoadArchive(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return OleDataSerialize(nullptr, ar, 0, nullptr, "fuzz", nullptr, nullptr, 0);
}

// The archive form of a restored object; it must restore again.
void StoreArchiveAgain(void* doc)
{
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        OleDataSerialize(doc, ar, 0, nullptr, "fuzz", nullptr, nullptr, 0);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        std::abort();
    }
    std::vector<BYTE> stored(file.GetLength());
    file.SeekToBegin();
    file.Read(stored.data(), static_cast<UINT>(stored.size()));
    void* again = LoadArchive(std::move(stored));
    if (!again)
        std::abort();
    UnInitOle2(again);
}

// The object of the document's first RIFF form; null when none is restored.
void* OpenDocument(const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return nullptr;
    DRIFF riff { 0, file };
    DWORD id = 0;
    DWORD size = 0;
    GUID clsid {};
    void* doc = nullptr;
    if (riff.EnterIntoBlock(&id, &size) == BIO_RIFF && OpenCLSID(riff, clsid))
        OpenRIFF(riff, "fuzz", doc, clsid, nullptr, nullptr, 0);
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return doc;
}

bool SaveDocument(const std::string& path, void* doc)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        return false;
    DRIFF riff { 0, file };
    bool saved
        = riff.OpenNewBlock("OLEO", MMIO_CREATERIFF) == 0 && SaveCLSID(doc, riff) && SaveRIFF(doc, riff);
    saved = riff.CloseBlock() == 0 && saved;
    return BIO_CloseFile(file) == 0 && saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (void* doc = LoadArchive(std::vector<BYTE>(data, data + size))) {
        Draw(doc);
        StoreArchiveAgain(doc);
        UnInitOle2(doc);
    }

    fuzz::ScratchFolder folder("embedded");
    const std::string input = folder.Path() + "/in.riff";
    if (!fuzz::WriteWholeFile(input, { data, size }))
        return 0;
    void* doc = OpenDocument(input);
    if (!doc)
        return 0;
    Draw(doc);
    const std::string output = folder.Path() + "/out.riff";
    if (!SaveDocument(output, doc))
        std::abort();
    UnInitOle2(doc);
    void* again = OpenDocument(output);
    if (!again)
        std::abort();
    UnInitOle2(again);
    return 0;
}
