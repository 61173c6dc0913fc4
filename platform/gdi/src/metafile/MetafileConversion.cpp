// Converting between the two metafile forms. Windows to enhanced: the records are played into
// an enhanced recording, which also carries the original bytes in a public comment so that the
// way back gives them unchanged. Enhanced to Windows: that comment's bytes when present,
// otherwise the records played into a Windows recording that folds their transforms into the
// coordinates it writes.
#include <win32/GdiEnhMetafiles.h>

#include "DeviceContext.h"
#include "EmfPlayer.h"
#include "EmfRecorder.h"
#include "MetafileFiles.h"
#include "WmfFoldingDevice.h"

#include <win32/GdiDC.h>
#include <win32/WinError.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileConversion.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/Rects.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

namespace emf = gdi::emf;

// The public comment that embeds a Windows metafile: its identifiers, then the metafile's
// version, a reserved word, a checksum, flags (0), the metafile's size and its bytes.
constexpr uint32_t kPublicComment = 0x43494447; // "GDIC"
constexpr uint32_t kWindowsMetafileComment = 0x80000001;
constexpr size_t kEmbeddingHeaderBytes = 24;

// The checksum makes the 16-bit words of the embedded metafile and itself sum to zero.
uint32_t Checksum(std::span<const uint8_t> wmf)
{
    kernel::ByteReader in(wmf);
    uint16_t sum = 0;
    for (uint16_t word = 0; in.ReadU16LE(word);)
        sum = static_cast<uint16_t>(sum + word);
    return static_cast<uint16_t>(-sum);
}

std::vector<uint8_t> EmbeddingComment(std::span<const uint8_t> wmf)
{
    kernel::ByteReader header(wmf);
    uint16_t version = 0; // mtVersion, after mtType and mtHeaderSize
    if (!header.Skip(4) || !header.ReadU16LE(version))
        version = 0;
    kernel::ByteWriter out;
    out.WriteU32LE(kPublicComment);
    out.WriteU32LE(kWindowsMetafileComment);
    out.WriteU16LE(version);
    out.WriteU16LE(0);
    out.WriteU32LE(Checksum(wmf));
    out.WriteU32LE(0);
    out.WriteU32LE(static_cast<uint32_t>(wmf.size()));
    out.WriteBytes(wmf);
    return out.Take();
}

// The Windows metafile a comment record embeds, when it is that comment and holds it whole. The
// checksum is not checked: the bytes are checked as a metafile when they are used.
std::optional<std::span<const uint8_t>> EmbeddedMetafile(std::span<const uint8_t> record)
{
    if (gdi::EmfRecordType(record) != EMR_GDICOMMENT)
        return std::nullopt;
    gdi::EmfFields f(record);
    uint32_t dataSize = 0, identifier = 0, kind = 0, wmfSize = 0;
    if (!f.Unsigned(dataSize) || !f.Unsigned(identifier) || identifier != kPublicComment || !f.Unsigned(kind)
        || kind != kWindowsMetafileComment || !f.Skip(12) || !f.Unsigned(wmfSize))
        return std::nullopt;
    constexpr size_t kCommentFieldsBytes = gdi::kEmfRecordHeaderBytes + 4; // then the data
    if (dataSize > record.size() - kCommentFieldsBytes || dataSize < kEmbeddingHeaderBytes
        || wmfSize > dataSize - kEmbeddingHeaderBytes)
        return std::nullopt;
    return f.At(kCommentFieldsBytes + kEmbeddingHeaderBytes, wmfSize);
}

std::vector<BYTE> EnhancedBytes(HENHMETAFILE hemf)
{
    std::vector<BYTE> bytes(GetEnhMetaFileBits(hemf, 0, nullptr));
    if (!bytes.empty())
        GetEnhMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

bool Scalable(int mapMode)
{
    return mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC;
}

// The farthest a rectangle reaches from the origin or across: what 16-bit coordinates must hold.
double Reach(double left, double top, double right, double bottom)
{
    return std::max({ std::fabs(left), std::fabs(top), std::fabs(right), std::fabs(bottom),
        std::fabs(right - left), std::fabs(bottom - top) });
}

// The recording's logical units per pixel of the reference device: for MM_TEXT the pixels; for
// the scalable modes (whose window is the frame) the pixels where the frame in them fits the
// form's 16-bit coordinates, else scaled down until it does, so that the whole picture holds at
// its aspect; else the fixed mode's units, y up. None when the frame passes those coordinates in
// units that cannot be scaled.
std::optional<gdi::WorldTransform> OutputTransform(
    HDC recording, const ENHMETAHEADER& header, const RECT& frame, int mapMode)
{
    constexpr double kMostCoordinate = INT16_MAX;
    gdi::WorldTransform out;
    if (mapMode != MM_TEXT && !Scalable(mapMode)) {
        const bool sized = header.szlDevice.cx > 0 && header.szlDevice.cy > 0 && header.szlMillimeters.cx > 0
            && header.szlMillimeters.cy > 0;
        gdi::Mapping mapping;
        gdi::ApplyMapMode(mapping, mapMode,
            sized ? gdi::DeviceMetrics { header.szlDevice.cx, header.szlDevice.cy, header.szlMillimeters.cx,
                header.szlMillimeters.cy }
                  : gdi::DeviceContext::FromHandle(recording)->GetDevice().Metrics());
        out = mapping.PageTransform().Inverse();
    }
    double left = 0, top = 0, right = 0, bottom = 0;
    out.Apply(frame.left, frame.top, left, top);
    out.Apply(frame.right, frame.bottom, right, bottom);
    const double reach = Reach(left, top, right, bottom);
    if (reach <= kMostCoordinate)
        return out;
    if (!Scalable(mapMode))
        return std::nullopt;
    const double scale = kMostCoordinate / reach;
    return gdi::WorldTransform { scale, 0, 0, scale, 0, 0 };
}

// The records played into the frame on a DC that folds their mapping and world transforms into
// a Windows recording, which starts with the mapping the caller asked for. Nothing, with
// ERROR_ARITHMETIC_OVERFLOW, when the form cannot hold the frame in that mapping.
std::vector<BYTE> RecordAsWindowsMetafile(
    HENHMETAFILE hemf, const ENHMETAHEADER& header, int mapMode, gdi::WindowsFormLosses& losses)
{
    HDC wmf = CreateMetaFileA(nullptr);
    if (!wmf)
        return {};
    const RECT frame = emf::FrameInPixels(header);
    const std::optional<gdi::WorldTransform> toOutput = OutputTransform(wmf, header, frame, mapMode);
    if (!toOutput) {
        DeleteMetaFile(CloseMetaFile(wmf));
        SetLastError(ERROR_ARITHMETIC_OVERFLOW);
        return {};
    }
    SetMapMode(wmf, mapMode);
    auto device = std::make_unique<gdi::WmfFoldingDevice>(wmf, *toOutput);
    gdi::WmfFoldingDevice& folding = *device;
    // A clip of another shape than a rectangle fits the window's units, or the frame's pixels.
    SIZE clipFits { gdi::Width(frame), gdi::Height(frame) };
    if (Scalable(mapMode)) {
        double left = 0, top = 0, right = 0, bottom = 0;
        toOutput->Apply(frame.left, frame.top, left, top);
        toOutput->Apply(frame.right, frame.bottom, right, bottom);
        const POINT origin { static_cast<LONG>(std::lround(left)), static_cast<LONG>(std::lround(top)) };
        clipFits = { std::max<LONG>(static_cast<LONG>(std::lround(right)) - origin.x, 1),
            std::max<LONG>(static_cast<LONG>(std::lround(bottom)) - origin.y, 1) };
        SetWindowOrgEx(wmf, origin.x, origin.y, nullptr);
        SetWindowExtEx(wmf, clipFits.cx, clipFits.cy, nullptr);
    }
    const gdi::GdiObject<HDC> dc(gdi::CreateDeviceContext(gdi::DCKind::Device, std::move(device)));
    if (!dc)
        return {};
    PlayEnhMetaFile(dc.Get(), hemf, &frame);
    losses.characters = folding.LostCharacters();
    if (folding.WroteClipRegion())
        losses.clipOnlyAt = clipFits;
    HMETAFILE hmf = folding.Close();
    if (!hmf)
        return {};
    std::vector<BYTE> bytes(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(hmf);
    return bytes;
}

// The frame (0.01 mm, at the origin) a picture description asks for in the scalable modes: its
// extents, or, when they are negative and give only the aspect, the largest frame of that aspect
// on the screen. None for the other modes and zero extents: the records keep their own scale.
std::optional<RECT> RequestedFrame(const METAFILEPICT* mfp)
{
    if (!mfp || (mfp->mm != MM_ANISOTROPIC && mfp->mm != MM_ISOTROPIC) || mfp->xExt == 0 || mfp->yExt == 0)
        return std::nullopt;
    if (mfp->xExt > 0 && mfp->yExt > 0)
        return RECT { 0, 0, mfp->xExt, mfp->yExt };
    if (mfp->xExt > 0 || mfp->yExt > 0)
        return std::nullopt; // one negative extent is no aspect
    const gdi::DeviceCaps screen = gdi::ScreenCaps();
    const double screenWidth = screen.width * 2540.0 / screen.dpiX;
    const double screenHeight = screen.height * 2540.0 / screen.dpiY;
    const double aspect = static_cast<double>(mfp->xExt) / mfp->yExt;
    const double width = std::min(screenWidth, screenHeight * aspect);
    return RECT { 0, 0, std::max<LONG>(1, std::lround(width)),
        std::max<LONG>(1, std::lround(width / aspect)) };
}

} // namespace

std::vector<BYTE> gdi::WindowsMetafileOf(HENHMETAFILE hemf, int mapMode, WindowsFormLosses& losses)
{
    losses = {};
    if (mapMode < MM_TEXT || mapMode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const std::vector<BYTE> bytes = EnhancedBytes(hemf);
    if (bytes.empty())
        return {};
    std::optional<std::vector<BYTE>> embedded;
    emf::ForEachRecord(bytes, [&](std::span<const uint8_t> record) {
        if (const auto wmf = EmbeddedMetafile(record))
            embedded.emplace(wmf->begin(), wmf->end());
        return !embedded;
    });
    if (embedded)
        return std::move(*embedded);
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(hemf, sizeof header, &header);
    return RecordAsWindowsMetafile(hemf, header, mapMode, losses);
}

UINT WINAPI GetWinMetaFileBits(HENHMETAFILE hemf, UINT cbData16, LPBYTE pData16, INT iMapMode, HDC)
{
    return kernel::ExportBoundary(0u, [&]() -> UINT {
        gdi::WindowsFormLosses losses;
        const std::vector<BYTE> wmf = gdi::WindowsMetafileOf(hemf, iMapMode, losses);
        if (wmf.empty())
            return 0;
        return gdi::CopyMetafileBytes(wmf, cbData16, pData16);
    });
}

HENHMETAFILE WINAPI SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC, const METAFILEPICT* lpMFP)
{
    return kernel::ExportBoundary(static_cast<HENHMETAFILE>(nullptr), [&]() -> HENHMETAFILE {
        HMETAFILE hmf = SetMetaFileBitsEx(nSize, lpMeta16Data);
        if (!hmf)
            return nullptr;
        const std::optional<RECT> frame = RequestedFrame(lpMFP);
        HDC hdc = CreateEnhMetaFileA(nullptr, nullptr, frame ? &*frame : nullptr, nullptr);
        auto* recorder = hdc
            ? dynamic_cast<gdi::EmfRecorder*>(&gdi::DeviceContext::FromHandle(hdc)->GetDevice())
            : nullptr;
        if (recorder)
            recorder->WriteComment(EmbeddingComment({ lpMeta16Data, nSize }));
        if (recorder && frame) {
            // The records' window lands on the whole frame; without a viewport it would land on
            // one pixel of it.
            const gdi::DeviceMetrics metrics = recorder->Metrics();
            const SIZE micrometres = recorder->Micrometres();
            SetMapMode(hdc, lpMFP->mm);
            SetViewportOrgEx(hdc, 0, 0, nullptr);
            SetViewportExtEx(hdc, std::lround(frame->right * 10.0 * metrics.widthPixels / micrometres.cx),
                std::lround(frame->bottom * 10.0 * metrics.heightPixels / micrometres.cy), nullptr);
        }
        if (hdc)
            PlayMetaFile(hdc, hmf);
        DeleteMetaFile(hmf);
        return hdc ? CloseEnhMetaFile(hdc) : nullptr;
    });
}
