// DLibMetafile: a library item holding a Windows metafile and its aspect ratio.
#include <zqlib/LibItems.h>

#include "FileHandles.h"
#include "ItemSupport.h"

#include <jv32/Geometry.h>

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>

#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(DLibMetafile, DLibItem)

namespace {

// Draws the metafile into the square (0, 0, extent, extent) of a mapping that lays the square
// over `rect`, narrowed so that the picture keeps its aspect when it is known.
int DrawFitted(DMf& mf, double aspect, CDC* dc, CRect rect, int extent)
{
    const int saved = dc->SaveDC();
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(extent, extent);
    dc->SetViewportOrg(rect.left, rect.top);
    dc->SetViewportExt(rect.Width(), rect.Height());
    // The square is stretched over `rect`, so it is narrowed to the aspect that shows as the
    // picture's once stretched.
    CRect square(0, 0, extent, extent);
    if (aspect != 0 && rect.Width() > 0 && rect.Height() > 0)
        SetRectFloatAspect(&square, aspect * rect.Height() / rect.Width(), 0x20);
    const int drawn
        = mf.Draw(dc, square.left, square.top, square.Width(), square.Height(), nullptr, 0, 0, nullptr);
    dc->RestoreDC(saved);
    return drawn;
}

} // namespace

int DLibMetafile::GetData(const char* path)
{
    CFile file;
    if (!zqlib::OpenFileToRead(file, path, CFile::modeRead))
        return 0;
    double aspect = 0;
    if (!m_mf.Import(file, &aspect))
        return 0;
    m_dAspect = zqlib::SaneAspect(aspect);
    m_strPath = path;
    return 1;
}

unsigned long DLibMetafile::GetCRC()
{
    // The picture's own bytes, so that items of one path with different pictures differ.
    zqlib::Fingerprint fingerprint;
    const UINT size = m_mf.m_hMF ? GetMetaFileBitsEx(m_mf.m_hMF, 0, nullptr) : 0;
    if (size) {
        std::vector<uint8_t> bits(size);
        if (GetMetaFileBitsEx(m_mf.m_hMF, size, bits.data()) == size)
            fingerprint.Add(bits.data(), bits.size());
    }
    return fingerprint.Value();
}

int DLibMetafile::DrawPreview(CString path, CDC* dc, CRect rect)
{
    DMf mf;
    double aspect = 0;
    CFile file;
    if (zqlib::OpenFileToRead(file, path, CFile::modeRead) && mf.Import(file, &aspect)
        && DrawFitted(mf, zqlib::SaneAspect(aspect), dc, rect, 10000))
        return 1;
    DrawFailPreview(dc, rect);
    return 0;
}

void DLibMetafile::DrawSelfPreview(CDC* dc, CRect rect, int /*colours*/)
{
    DrawFitted(m_mf, m_dAspect, dc, rect, 10000);
}

CSize DLibMetafile::GetSize()
{
    return CSize(0, 0);
}

int DLibMetafile::ReadContent(CFile& file)
{
    uint8_t aspect[8];
    m_dAspect = file.Read(aspect, sizeof aspect) == sizeof aspect ? zqlib::AspectFromBytes(aspect) : 0;
    return m_mf.Read(file, nullptr);
}

DDib* DLibMetafile::GetIcon(CSize size)
{
    auto icon = std::make_unique<DDib>();
    DDib drawing;
    if (!drawing.CreateBlank(size.cx, size.cy, 256, 0))
        return icon.release();
    {
        DDibDC dc(drawing.m_hImage);
        if (dc.GetSafeHdc())
            DrawFitted(m_mf, m_dAspect, &dc, CRect(0, 0, size.cx, size.cy), 1000);
    }
    drawing.MakeIcon(*icon, static_cast<COLORREF>(-1));
    return icon.release();
}

void DLibMetafile::WriteContent(CFile& file)
{
    uint8_t aspect[8];
    zqlib::AspectToBytes(m_dAspect, aspect);
    file.Write(aspect, sizeof aspect);
    zqlib::WriteOrThrow([&] { return m_mf.Write(file, DMF_KIND_ENHANCED, nullptr); });
}

void DLibMetafile::CopyContentFrom(DLibItem& item)
{
    if (!item.IsKindOf(RUNTIME_CLASS(DLibMetafile)))
        return;
    auto& other = static_cast<DLibMetafile&>(item);
    m_mf.CopyFrom(other.m_mf);
    // The aspect goes with the picture, or a copy is drawn stretched.
    m_dAspect = other.m_dAspect;
}

int DLibMetafile::SaveContent(DRIFF& riff)
{
    uint8_t aspect[8];
    zqlib::AspectToBytes(m_dAspect, aspect);
    riff.MakeBlock("ASPC", aspect, sizeof aspect);
    m_mf.Save(riff);
    return 1;
}

int DLibMetafile::LoadContent(DRIFF& riff)
{
    DWORD size = 0;
    uint8_t aspect[8] = {};
    // A block too short for a double leaves the aspect unknown.
    if (riff.FindBlock("ASPC", &size) == BIO_DATA && size >= sizeof aspect) {
        const DWORD read = riff.ReadBlock(aspect, sizeof aspect);
        if (read == 0 || read == BIO_ERR_SHORTREAD)
            m_dAspect = zqlib::AspectFromBytes(aspect);
    }
    riff.ExitFromBlock();
    m_mf.Open(riff);
    return 1;
}

void DLibMetafile::SerializeContent(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<uint8_t> bits;
        if (HENHMETAFILE emf = m_mf.GetEnhanced()) {
            bits.resize(GetEnhMetaFileBits(emf, 0, nullptr));
            if (!bits.empty()
                && GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data()) != bits.size())
                bits.clear();
            DeleteEnhMetaFile(emf);
        }
        ar << static_cast<DWORD>(bits.size());
        ar.Write(bits.data(), static_cast<UINT>(bits.size()));
        return;
    }
    DWORD count = 0;
    ar >> count;
    if (count == 0)
        return;
    const std::vector<uint8_t> bits = zqlib::ReadArchiveBytes(ar, count);
    if (HENHMETAFILE emf = SetEnhMetaFileBits(count, bits.data())) {
        m_mf.SetEnhanced(emf);
        DeleteEnhMetaFile(emf);
    }
}
