// DMf: a Windows metafile with the settings of its last transformation, read from metafile
// files, drawn, transformed and stored.
#include <zqlib/Pictures.h>

#include "FileHandles.h"

#include <metagfx32/Metafiles.h>
#include <pravane/gdi/Rects.h>

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>
#include <windows.h>

#include <vector>

namespace {

// Reads the first four bytes of a data block into `value` when the block is there; the level
// is left as found.
void ReadIntBlock(DRIFF& riff, const char* name, int& value)
{
    DWORD size = 0;
    uint8_t bytes[4] = {};
    if (riff.FindBlock(name, &size) == BIO_DATA && size >= sizeof bytes) {
        const DWORD read = riff.ReadBlock(bytes, sizeof bytes);
        // A block longer than four bytes passes too; only its first four count, lowest byte first,
        // so 0A 00 00 00 gives 10. In every other case the caller's value stays.
        if (read == 0 || read == BIO_ERR_SHORTREAD)
            value = static_cast<int>(kernel::LoadLE<uint32_t>(bytes));
    }
    riff.ExitFromBlock();
}

void WriteIntBlock(DRIFF& riff, const char* name, int value)
{
    // Negative values survive the trip: -1 is stored as FF FF FF FF and ReadIntBlock casts it back
    // to -1.
    uint8_t bytes[4];
    kernel::StoreLE<uint32_t>(bytes, static_cast<uint32_t>(value));
    riff.MakeBlock(name, bytes, sizeof bytes);
}

} // namespace

DMf::~DMf()
{
    if (m_hMF)
        DeleteMetaFile(m_hMF);
}

int DMf::Import(CFile& file, double* aspect)
{
    int kind = 0;
    HMETAFILE read = ReadCDMF(zqlib::FileHandleOf(file), aspect, &kind);
    // The old metafile goes even when the read gave nothing, so after a failed import none is
    // held.
    if (m_hMF)
        DeleteMetaFile(m_hMF);
    m_hMF = read;
    if (!m_hMF)
        return 0;
    if (kind & CDMF_PLACEABLE)
        return DMF_KIND_PLACEABLE;
    if (kind & CDMF_WINDOWS)
        return DMF_KIND_WINDOWS;
    if (kind & CDMF_ENHANCED)
        return DMF_KIND_ENHANCED;
    return 0;
}

int DMf::Read(CFile& file, double* aspect)
{
    HMETAFILE read = ReadCDMF(zqlib::FileHandleOf(file), aspect, nullptr);
    if (m_hMF)
        DeleteMetaFile(m_hMF);
    m_hMF = read;
    return m_hMF != nullptr;
}

int DMf::Write(CFile& file, int kind, RECT* box)
{
    if (kind != DMF_KIND_ENHANCED)
        return WriteWMF(zqlib::FileHandleOf(file), m_hMF, box);
    // The enhanced form exists only for this call; the held metafile stays as it is.
    HENHMETAFILE emf = GetEnhanced();
    const BOOL written = WriteEMF(zqlib::FileHandleOf(file), emf);
    if (emf)
        DeleteEnhMetaFile(emf);
    return written;
}

int DMf::Save(DRIFF& riff)
{
    HENHMETAFILE emf = GetEnhanced();
    const BOOL saved = SaveMF(riff, emf);
    if (emf)
        DeleteEnhMetaFile(emf);
    // The two settings follow only a stored picture, under the names Open looks for.
    if (saved) {
        WriteIntBlock(riff, "MfQu", m_nQuality);
        WriteIntBlock(riff, "MfPe", m_nPeculiarity);
    }
    return saved;
}

int DMf::Open(DRIFF& riff)
{
    if (HENHMETAFILE emf = OpenMF(riff)) {
        // SetEnhanced makes its own metafile from the picture, so the handle from OpenMF still has
        // to be deleted here.
        SetEnhanced(emf);
        DeleteEnhMetaFile(emf);
    }
    if (!m_hMF) {
        m_nQuality = 0;
        m_nPeculiarity = -1;
        return 0;
    }
    // A missing block leaves its field alone. On a new object that means quality 0, so the
    // Transform below does run; a stored 10 makes it return at once.
    ReadIntBlock(riff, "MfQu", m_nQuality);
    ReadIntBlock(riff, "MfPe", m_nPeculiarity);
    // A metafile not yet transformed at quality 10 is transformed once and recorded so.
    Transform(0, 10, nullptr);
    return 1;
}

int DMf::Draw(CDC* dc, int x, int y, int cx, int cy, void* shape, long param, int flags,
    int(CALLBACK* callback)(HDC, int))
{
    return DrawMetafile(dc->GetSafeHdc(), m_hMF, x, y, cx, cy, shape, param, flags, callback);
}

int DMf::Transform(int mode, int quality, SIZE* size)
{
    // Only the quality decides whether there is work: asking for the same one again returns the
    // remembered flags, with mode and size unused.
    if (quality == m_nQuality)
        return m_nPeculiarity;
    // The handle goes by address, so the call can put another metafile in its place.
    m_nPeculiarity = TransformMF(reinterpret_cast<void**>(&m_hMF), mode, quality, size);
    m_nQuality = quality;
    return m_nPeculiarity;
}

int DMf::Delete()
{
    // With nothing held, or when the deletion fails, the handle and both settings stay unchanged.
    if (!m_hMF || !DeleteMetaFile(m_hMF))
        return 0;
    m_hMF = nullptr;
    m_nQuality = 0;
    m_nPeculiarity = -1;
    return 1;
}

void DMf::CopyFrom(const DMf& other)
{
    // The held metafile is deleted before the other's is copied, so the source must be a different
    // object.
    if (m_hMF)
        DeleteMetaFile(m_hMF);
    m_hMF = other.m_hMF ? CopyMetaFile(other.m_hMF, nullptr) : nullptr;
    m_nQuality = other.m_nQuality;
    m_nPeculiarity = other.m_nPeculiarity;
}

HENHMETAFILE DMf::GetEnhanced() const
{
    // The first call only asks for the size; the second fetches the bits.
    const UINT size = m_hMF ? GetMetaFileBitsEx(m_hMF, 0, nullptr) : 0;
    if (size == 0)
        return nullptr;
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(m_hMF, size, bits.data()) != size)
        return nullptr;
    // Framed at the aspect of the window the records set: without a picture description their
    // window would land on one pixel, and the enhanced metafile would have no size.
    RECT window {};
    int mapMode = 0;
    const bool scaled = GetMetafileInfo(m_hMF, &window, &mapMode, nullptr, nullptr, nullptr)
        && (mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC) && gdi::Width(window) > 0
        && gdi::Height(window) > 0;
    // Negative extents give only a proportion, not a size: a 400 by 300 window becomes -400, -300,
    // which is 4:3.
    const METAFILEPICT picture { MM_ANISOTROPIC, -gdi::Width(window), -gdi::Height(window), nullptr };
    HDC screen = GetDC(GetDesktopWindow());
    HENHMETAFILE emf = SetWinMetaFileBits(size, bits.data(), screen, scaled ? &picture : nullptr);
    ReleaseDC(GetDesktopWindow(), screen);
    return emf;
}

void DMf::SetEnhanced(HENHMETAFILE emf)
{
    HDC screen = GetDC(nullptr);
    const UINT size = emf ? GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen) : 0;
    std::vector<BYTE> bits(size);
    const bool got = size && GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, screen) == size;
    ReleaseDC(nullptr, screen);
    if (!got)
        return;
    // The old picture is dropped only once the new bits are complete. Delete also resets the
    // quality to 0, so a later Transform treats the new metafile as untransformed.
    Delete();
    m_hMF = SetMetaFileBitsEx(size, bits.data());
}
