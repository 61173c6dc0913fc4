// DLibDib: a library item holding a raster picture and its optional transparency mask.
#include <zqlib/LibItems.h>

#include "FileHandles.h"
#include "ItemSupport.h"

#include <pravane/kernel/Guards.h>

#include <memory>

// Holds a raster picture and its optional mask as two global memory blocks in m_dib, and reads,
// draws, fingerprints and stores them. GetData takes in a picture file, while ReadContent and
// WriteContent handle an item file's content and agree on a leading 32-bit flag that selects the
// GIF or the DIB form. SerializeContent uses a different layout, two optional blocks with the
// image before the mask. Thumbnails and successful previews draw through DrawFittedDib, so they
// share one fitting rule.
IMPLEMENT_DYNCREATE(DLibDib, DLibItem)

namespace {

// The colours passed when a thumbnail is drawn, and the mode every draw of the library uses.
constexpr int kThumbnailColours = 256;
constexpr int kDrawMode = 3;

void AddBlock(zqlib::Fingerprint& fingerprint, HGLOBAL block)
{
    // A block that cannot be locked adds nothing, so an item without a mask is fingerprinted by
    // its image alone.
    if (const kernel::GlobalLockGuard bytes(block); bytes)
        fingerprint.Add(bytes.As<const uint8_t>(), GlobalSize(block));
}

void DrawFittedDib(DDib& dib, CDC* dc, CRect rect, int colours)
{
    const CRect fitted = zqlib::FitRasterRect(rect, dib.GetSize());
    dib.Draw(dc, fitted.left, fitted.top, fitted.Width(), fitted.Height(), colours, kDrawMode);
}

void StoreBlock(CArchive& ar, HGLOBAL block)
{
    // The flag says only whether the block follows; a handle value could read back as 0.
    ar << static_cast<DWORD>(block ? 1 : 0);
    if (!block)
        return;
    const kernel::GlobalLockGuard bytes(block);
    // A block that cannot be locked is stored with size 0, which LoadBlock turns into null while
    // the archive stays in step.
    const DWORD size = bytes ? static_cast<DWORD>(GlobalSize(block)) : 0;
    ar << size;
    ar.Write(bytes.Get(), size);
}

HGLOBAL LoadBlock(CArchive& ar)
{
    DWORD flag = 0;
    ar >> flag;
    if (!flag)
        return nullptr;
    DWORD size = 0;
    ar >> size;
    // Read before GlobalAlloc, so a size larger than the remaining data throws while no global
    // block exists yet.
    const std::vector<uint8_t> bytes = zqlib::ReadArchiveBytes(ar, size);
    if (bytes.empty())
        return nullptr;
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (const kernel::GlobalLockGuard target(block.Get()); target)
        std::copy(bytes.begin(), bytes.end(), target.As<uint8_t>());
    else
        AfxThrowMemoryException();
    // Detach hands the block to the caller; until then the holder owns it, also when the lock
    // fails and the exception leaves.
    return block.Detach();
}

} // namespace

int DLibDib::GetData(const char* path)
{
    CFile file;
    if (!zqlib::OpenFileToRead(file, path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    return m_dib.ReadPicture(file, 0) != 0;
}

unsigned long DLibDib::GetCRC()
{
    zqlib::Fingerprint fingerprint;
    AddBlock(fingerprint, m_dib.m_hImage);
    AddBlock(fingerprint, m_dib.m_hMask);
    return fingerprint.Value();
}

int DLibDib::DrawPreview(CString path, CDC* dc, CRect rect)
{
    DDib dib;
    CFile file;
    if (zqlib::OpenFileToRead(file, path, CFile::modeRead | CFile::shareDenyWrite)
        && dib.ReadPicture(file, 0)) {
        DrawFittedDib(dib, dc, rect, -1);
        return 1;
    }
    DrawFailPreview(dc, rect);
    return 0;
}

void DLibDib::DrawSelfPreview(CDC* dc, CRect rect, int colours)
{
    DrawFittedDib(m_dib, dc, rect, colours);
}

CSize DLibDib::GetSize()
{
    return m_dib.GetSize();
}

int DLibDib::ReadContent(CFile& file)
{
    const std::optional<uint32_t> masked = zqlib::ReadU32(file);
    if (!masked)
        return 0;
    // Nonzero means WriteContent found a mask and stored a GIF; 0 means a plain DIB.
    return *masked ? m_dib.ReadGif(file) : m_dib.ReadDib(file);
}

DDib* DLibDib::GetIcon(CSize size)
{
    auto icon = std::make_unique<DDib>();
    DDib drawing;
    // On failure the caller gets an empty DDib rather than null, and owns it either way.
    if (!drawing.CreateBlank(size.cx, size.cy, kThumbnailColours, 0))
        return icon.release();
    {
        // The inner scope destroys the DC before MakeIcon reads the picture it drew into.
        DDibDC dc(drawing.m_hImage);
        if (dc.GetSafeHdc())
            DrawFittedDib(m_dib, &dc, CRect(0, 0, size.cx, size.cy), kThumbnailColours);
    }
    drawing.MakeIcon(*icon, static_cast<COLORREF>(-1));
    return icon.release();
}

void DLibDib::WriteContent(CFile& file)
{
    zqlib::WriteU32(file, m_dib.m_hMask ? 1 : 0);
    // Both writers report failure by their result, which WriteOrThrow turns into an exception.
    zqlib::WriteOrThrow([&] { return m_dib.m_hMask ? m_dib.WriteGif(file) : m_dib.WriteDib(file); });
}

void DLibDib::CopyContentFrom(DLibItem& item)
{
    // An item of another class is ignored, and this one keeps its picture.
    if (!item.IsKindOf(RUNTIME_CLASS(DLibDib)))
        return;
    m_dib.Free();
    m_dib.CopyFrom(static_cast<DLibDib&>(item).m_dib);
}

int DLibDib::SaveContent(DRIFF& riff)
{
    m_dib.Save(riff);
    return 1;
}

int DLibDib::LoadContent(DRIFF& riff)
{
    return m_dib.Open(riff);
}

void DLibDib::SerializeContent(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreBlock(ar, m_dib.m_hImage);
        StoreBlock(ar, m_dib.m_hMask);
        return;
    }
    // The old blocks go before their handles are overwritten. If a LoadBlock throws, the item is
    // left without a mask, and without an image too when the first one failed.
    m_dib.Free();
    m_dib.m_hImage = LoadBlock(ar);
    m_dib.m_hMask = LoadBlock(ar);
}
