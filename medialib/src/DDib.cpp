// DDib: a raster picture and its mask, read from picture files, drawn, copied and stored.
#include <zqlib/Pictures.h>

#include "GifTransparency.h"

#include <dib/Dib.h>
#include <jv32/Drawing.h>
#include <jvimage32/ImageFiles.h>

#include <pravane/kernel/Guards.h>

#include <cstdlib>

namespace {

// The picture readers that go by the file's path.
using PathReader = HGLOBAL (*)(LPCSTR, int*, int);

int ReadByPath(DDib& dib, CFile& file, PathReader reader)
{
    dib.Free();
    const CString path = file.GetFilePath();
    dib.m_hImage = reader(path, nullptr, 0);
    return dib.m_hImage != nullptr;
}

// The bytes from the file's position to its end in a new global block; null when there are
// none or they cannot be read.
HGLOBAL ReadRestOfFile(CFile& file)
{
    const DWORD position = file.GetPosition();
    const DWORD length = file.GetLength();
    if (position >= length)
        return nullptr;
    const DWORD count = length - position;
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, count));
    if (const kernel::GlobalLockGuard bytes(block.Get()); !bytes || file.Read(bytes.Get(), count) != count)
        return nullptr;
    return block.Detach();
}

int BitsForColours(int colours)
{
    if (colours == 0)
        return 24;
    if (colours <= 2)
        return 1;
    if (colours <= 16)
        return 4;
    return 8;
}

} // namespace

DDib::~DDib()
{
    Free();
}

void DDib::Free()
{
    if (m_hImage)
        GlobalFree(m_hImage);
    if (m_hMask)
        GlobalFree(m_hMask);
    Empty();
}

int DDib::Draw(CDC* dc, int x, int y, int cx, int cy, int colours, int mode)
{
    if (!m_hMask)
        return DrawRop(dc, x, y, cx, cy, colours, mode, SRCCOPY);
    HGLOBAL dithered = DIB_Dither(m_hImage, dc->GetSafeHdc(), m_hMask, colours);
    int drawn = DrawDIB(dc->GetSafeHdc(), m_hMask, x, y, cx, cy, mode, SRCAND);
    if (drawn)
        drawn = DrawDIB(dc->GetSafeHdc(), dithered ? dithered : m_hImage, x, y, cx, cy, mode, SRCPAINT);
    if (dithered)
        GlobalFree(dithered);
    return drawn;
}

int DDib::DrawRop(CDC* dc, int x, int y, int cx, int cy, int colours, int mode, DWORD rop)
{
    HGLOBAL dithered = DIB_Dither(m_hImage, dc->GetSafeHdc(), nullptr, colours);
    const int drawn = DrawDIB(dc->GetSafeHdc(), dithered ? dithered : m_hImage, x, y, cx, cy, mode, rop);
    if (dithered)
        GlobalFree(dithered);
    return drawn;
}

CSize DDib::GetSize() const
{
    BITMAPINFOHEADER header {};
    if (!m_hImage || !GetDIBInfo(m_hImage, &header))
        return CSize(0, 0);
    // A top-down picture states its height negative; its size in pixels is the same either way.
    return CSize(header.biWidth, std::abs(header.biHeight));
}

void DDib::CopyFrom(const DDib& other)
{
    m_hImage = other.m_hImage ? CopyHandle32(other.m_hImage, 0) : nullptr;
    m_hMask = other.m_hMask ? CopyHandle32(other.m_hMask, 0) : nullptr;
}

UINT DDib::ReadPicture(CFile& file, UINT kind)
{
    // The DIB reader leaves the file where it was when it fails, so the next reader starts where
    // the picture starts.
    struct Reader {
        UINT kind;
        int (DDib::*read)(CFile&);
    };
    static constexpr Reader kReaders[] = {
        { DDIB_KIND_DIB, &DDib::ReadDib },
        { DDIB_KIND_GIF, &DDib::ReadGif },
        { DDIB_KIND_PCX, &DDib::ReadPcx },
        { DDIB_KIND_JPEG, &DDib::ReadJpeg },
        { DDIB_KIND_TARGA, &DDib::ReadTarga },
        { DDIB_KIND_TIFF, &DDib::ReadTiff },
    };
    for (const Reader& reader : kReaders) {
        if (kind != 0 && kind != reader.kind)
            continue;
        if ((this->*reader.read)(file))
            return reader.kind;
    }
    Free();
    return 0;
}

int DDib::ReadDib(CFile& file)
{
    Free();
    m_hImage = ReadDIB(&file);
    return m_hImage != nullptr;
}

int DDib::ReadGif(CFile& file)
{
    Free();
    const DWORD position = file.GetPosition();
    const kernel::GlobalMemory buffer(ReadRestOfFile(file));
    if (const kernel::GlobalLockGuard bytes(buffer.Get()); bytes) {
        int transparent = -1;
        m_hImage = ReadGIF(bytes.As<const char>(), nullptr, &transparent, 1);
        if (m_hImage && transparent != -1)
            m_hMask = DIB_CreateMask(m_hImage, static_cast<COLORREF>(transparent), DIB_MASK_COLORVALUE);
    }
    if (!m_hImage) {
        file.Seek(static_cast<LONG>(position), CFile::begin);
        Free();
        return 0;
    }
    return 1;
}

int DDib::ReadPcx(CFile& file)
{
    return ReadByPath(*this, file, ReadPCX);
}

int DDib::ReadJpeg(CFile& file)
{
    return ReadByPath(*this, file, ReadJPEG);
}

int DDib::ReadTarga(CFile& file)
{
    return ReadByPath(*this, file, ReadTARGA);
}

int DDib::ReadTiff(CFile& file)
{
    return ReadByPath(*this, file, ReadTIFF);
}

int DDib::WriteDib(CFile& file)
{
    return WriteDIB(&file, m_hImage);
}

int DDib::WriteGif(CFile& file)
{
    // The GIF's transparent pixels are those at one index, so the masked pixels are moved to it;
    // a picture that cannot be so prepared goes as it is.
    const kernel::GlobalMemory prepared(
        m_hMask ? zqlib::ImageWithTransparentIndex(m_hImage, m_hMask) : nullptr);
    BYTE* bytes = nullptr;
    const int options = m_hMask ? 10 : 8; // GIF89a, and the value names the transparent index
    if (WriteGIF(prepared ? prepared.Get() : m_hImage, &bytes, options, zqlib::kGifTransparentIndex, 1) != 0
        || !bytes)
        return 0;
    // The block goes whatever the write does; a failed write throws on to the caller.
    const kernel::GlobalMemory block(GlobalHandle(bytes));
    file.Write(bytes, static_cast<UINT>(GlobalSize(block.Get())));
    return 1;
}

int DDib::Save(DRIFF& riff)
{
    return SaveDIB(riff, m_hImage, m_hMask);
}

int DDib::Open(DRIFF& riff)
{
    Free();
    m_hImage = OpenDIB(riff, &m_hMask);
    if (!m_hImage && m_hMask) {
        GlobalFree(m_hMask);
        m_hMask = nullptr;
    }
    return m_hImage != nullptr;
}

int DDib::CreateBlank(int cx, int cy, int colours, int flag)
{
    Free();
    BITMAPINFOHEADER header {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = cx;
    header.biHeight = cy;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(BitsForColours(colours));
    // The table holds every colour asked for, so no pixel indexes past it; entry 0, the
    // background, is black in the standard tables.
    const int tableSize = header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
    if (flag)
        header.biClrUsed = tableSize ? 1 : 0;
    else
        header.biClrUsed = colours > 0 && colours < tableSize ? static_cast<DWORD>(colours) : 0;
    m_hImage = CreateDIB(&header, nullptr);
    return m_hImage != nullptr;
}

int DDib::MakeIcon(DDib& out, COLORREF colour)
{
    out.Free();
    out.m_hImage = m_hImage ? CopyHandle32(m_hImage, 0) : nullptr;
    if (out.m_hImage && colour == static_cast<COLORREF>(-1)) {
        bool found = false;
        PALETTEENTRY entry {};
        if (auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(out.m_hImage))) {
            const UINT index = header->biClrImportant & 0xFFFF;
            if (HPALETTE palette = CreateDIBPalette(header)) {
                found = GetPaletteEntries(palette, index, 1, &entry) == 1;
                DeleteObject(palette);
            }
            GlobalUnlock(out.m_hImage);
        }
        if (found)
            out.m_hMask
                = DIB_CreateMask(out.m_hImage, RGB(entry.peRed, entry.peGreen, entry.peBlue), DIB_MASK_RGB);
    } else if (out.m_hImage) {
        out.m_hMask = DIB_CreateMask(out.m_hImage, colour, DIB_MASK_COLORVALUE);
    }
    if (!out.m_hImage || !out.m_hMask)
        out.Free();
    return out.m_hMask != nullptr;
}

DDibDC::DDibDC(HGLOBAL hDib)
    : m_hDib(hDib)
{
    if (HDC dc = CreateDibDC(hDib))
        Attach(dc);
}

DDibDC::~DDibDC()
{
    if (HDC dc = Detach())
        DeleteDibDC(m_hDib, dc);
}
