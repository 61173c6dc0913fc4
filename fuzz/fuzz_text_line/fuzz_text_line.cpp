// Fuzz target for stored text lines: the input's last byte chooses the archive form or a block
// file read by Open and by OpenOld; the rest is the stored bytes. A line that was read must draw
// onto a bitmap and store again.
#include <zqtext32/TLine.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <windows.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>

namespace {

void ReadArchive(const uint8_t* data, size_t size, DTLine& line)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        line.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

void ReadBlocks(const uint8_t* data, size_t size, DTLine& line, bool old)
{
    const fuzz::ScratchFile scratch("fuzz_text_line", { data, size });
    BIO_HANDLE file = BIO_OpenFile(scratch.Path().c_str(), MMIO_READ);
    if (!file)
        std::abort();
    DRIFF riff { 0, file };
    DWORD id = 0, blockSize = 0;
    // The line's blocks sit inside the file's first block.
    const DWORD first = riff.EnterIntoBlock(&id, &blockSize);
    if (first == BIO_RIFF || first == BIO_LIST) {
        if (old)
            line.OpenOld(riff);
        else
            line.Open(riff);
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const uint8_t form = input.TakeByte() % 3;
    const std::span<const uint8_t> stored = input.Rest();
    DTLine line;
    if (form == 0)
        ReadArchive(stored.data(), stored.size(), line);
    else
        ReadBlocks(stored.data(), stored.size(), line, form == 2);

    // Whatever was read draws and stores.
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 64, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    line.Draw(dc, 0, 0, 64, 16, nullptr, nullptr, 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        line.Serialize(ar);
    }
    return 0;
}
