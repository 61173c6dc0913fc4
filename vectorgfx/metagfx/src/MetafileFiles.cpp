// Metafiles read from and written to open files: placeable, plain and enhanced.
#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include "MetafileBits.h"

#include <pravane/gdi/MetafileFile.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Files.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr UINT kLookAhead = 100;
static_assert(kLookAhead >= gdi::kWmfFileHeadBytes);
constexpr uint32_t kEnhancedHeaderType = 1; // EMR_HEADER
constexpr size_t kEnhancedSignatureAt = 40;
constexpr size_t kEnhancedBytesAt = 48;
constexpr size_t kEnhancedFrameAt = 24;
static_assert(kEnhancedFrameAt + 16 == kEnhancedSignatureAt); // the frame's four values lie between

// |width / height|, or 0 when the height is 0 and the aspect has no value.
double AspectOf(double width, double height)
{
    return height == 0 ? 0 : std::fabs(width / height);
}

constexpr int kHundredthsOfAMillimetrePerInch = 2540;

// The picture's own units per inch when placed in `box` (in 0.01 mm), held to the header's
// choices; without a window the box's own units.
int OwnUnitsPerInch(HMETAFILE wmf, const RECT& box)
{
    const std::optional<double> own = metagfx::WindowUnitsPerInch(wmf, box, nullptr);
    return own ? static_cast<int>(std::clamp(std::lround(*own), 1L, long(kHundredthsOfAMillimetrePerInch)))
               : kHundredthsOfAMillimetrePerInch;
}

bool WriteAll(HFILE file, std::span<const std::byte> bytes)
{
    return _lwrite(file, reinterpret_cast<LPCSTR>(bytes.data()), static_cast<UINT>(bytes.size()))
        == bytes.size();
}

// Reads `size` bytes at `offset` into a new buffer; not ready when they are not all there.
metagfx::MetafileBits ReadAt(HFILE file, LONG offset, uint64_t size, uint64_t available)
{
    if (size > available) {
        static_cast<void>(kernel::Corrupt("metafile runs past the end of the file"));
        return metagfx::MetafileBits {};
    }
    metagfx::MetafileBits bits = metagfx::MetafileBits::OfSize(static_cast<size_t>(size));
    if (!bits.IsReady() || _llseek(file, offset, FILE_BEGIN) != offset
        || _lread(file, bits.Bytes().data(), static_cast<UINT>(size)) != size)
        return metagfx::MetafileBits {};
    return bits;
}

struct ReadResult {
    HMETAFILE wmf = nullptr;
    double aspect = 0;
    int kind = 0;
    LONG end = 0; // where the file is left after a success
};

ReadResult ReadPicture(HFILE file, LONG start)
{
    ReadResult result;
    const LONG fileEnd = _llseek(file, 0, FILE_END);
    if (fileEnd == HFILE_ERROR || fileEnd < start || _llseek(file, start, FILE_BEGIN) != start)
        return result;
    const uint64_t available = static_cast<uint64_t>(fileEnd - start);
    std::byte prefix[kLookAhead] {};
    const UINT got = _lread(file, prefix, kLookAhead);
    if (got == static_cast<UINT>(HFILE_ERROR))
        return result;
    const std::span<const std::byte> seen(prefix, got);

    if (const auto placeable = gdi::ReadPlaceableHeader(seen)) {
        result.aspect = AspectOf(
            double(placeable->right) - placeable->left, double(placeable->bottom) - placeable->top);
        result.kind = CDMF_PLACEABLE;
    }
    if (const auto place = gdi::PlaceWmfInFile(seen, available)) {
        metagfx::MetafileBits bits
            = ReadAt(file, start + LONG(place->offset), place->size, available - place->offset);
        if (!bits.IsReady())
            return result;
        const auto bytes = std::span(reinterpret_cast<BYTE*>(bits.Bytes().data()), bits.Bytes().size());
        if (gdi::WmfCutShort(*place, bytes))
            return result;
        gdi::StateWmfSize(bytes);
        result.wmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
        if (result.wmf) {
            result.kind |= CDMF_WINDOWS;
            result.end = start + LONG(place->offset + place->size);
        }
        return result;
    }
    if (result.kind == CDMF_PLACEABLE)
        return result; // a placeable key before something else
    kernel::ByteReader in(seen);
    uint32_t type = 0, signature = 0, size = 0;
    int32_t frame[4] {};
    if (!in.ReadU32LE(type) || type != kEnhancedHeaderType || !in.Skip(kEnhancedFrameAt - 4)
        || !in.ReadS32LE(frame[0]) || !in.ReadS32LE(frame[1]) || !in.ReadS32LE(frame[2])
        || !in.ReadS32LE(frame[3]) || !in.ReadU32LE(signature) || signature != ENHMETA_SIGNATURE
        || !in.Skip(kEnhancedBytesAt - kEnhancedSignatureAt - 4) || !in.ReadU32LE(size))
        return result;
    result.aspect = AspectOf(double(frame[2]) - frame[0], double(frame[3]) - frame[1]);
    const metagfx::MetafileBits bits = ReadAt(file, start, size, available);
    if (!bits.IsReady())
        return result;
    const HENHMETAFILE emf = SetEnhMetaFileBits(size, reinterpret_cast<const BYTE*>(bits.Bytes().data()));
    if (!emf)
        return result;
    result.wmf = metagfx::WindowsFromEnhanced(emf);
    DeleteEnhMetaFile(emf);
    if (result.wmf) {
        result.kind |= CDMF_ENHANCED;
        result.end = start + LONG(size);
    }
    return result;
}

} // namespace

std::optional<double> metagfx::WindowUnitsPerInch(HMETAFILE wmf, const RECT& box, RECT* window)
{
    RECT own {};
    const double boxWidth = std::fabs(double(box.right) - box.left);
    const double boxHeight = std::fabs(double(box.bottom) - box.top);
    if (!GetMetafileInfo(wmf, &own, nullptr, nullptr, nullptr, nullptr) || boxWidth == 0 || boxHeight == 0)
        return std::nullopt;
    if (window)
        *window = own;
    const double across
        = std::fabs(double(own.right) - own.left) * kHundredthsOfAMillimetrePerInch / boxWidth;
    const double down = std::fabs(double(own.bottom) - own.top) * kHundredthsOfAMillimetrePerInch / boxHeight;
    return std::min(across, down);
}

HMETAFILE ReadCDMF(HFILE file, double* aspect, int* kind)
{
    return kernel::ExportBoundary(HMETAFILE(nullptr), [&]() -> HMETAFILE {
        const LONG start = _llseek(file, 0, FILE_CURRENT);
        ReadResult result;
        if (start != HFILE_ERROR)
            result = ReadPicture(file, start);
        // A failed read leaves the file where it was.
        _llseek(file, result.wmf ? result.end : start, FILE_BEGIN);
        if (aspect)
            *aspect = result.aspect;
        if (kind)
            *kind = result.kind;
        return result.wmf;
    });
}

BOOL WriteEMF(HFILE file, HENHMETAFILE emf)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        bool written = false;
        DWORD error = ERROR_SUCCESS;
        {
            const metagfx::MetafileBits bits = metagfx::MetafileBits::OfEnhanced(emf);
            written = bits.IsReady() && WriteAll(file, bits.Bytes());
            error = GetLastError();
        }
        // Unlocking the bits clears the last error, which says why the write failed (a full disk).
        SetLastError(error);
        return written;
    });
}

BOOL WriteWMF(HFILE file, HMETAFILE wmf, RECT* box)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        std::optional<std::array<uint8_t, metagfx::kPlaceableSize>> header;
        if (box) {
            header = metagfx::FormatPlaceableHeader(
                *box, kHundredthsOfAMillimetrePerInch, OwnUnitsPerInch(wmf, *box));
            if (!header) {
                // Nothing written: a box cut to 16 bits places the picture wrong.
                SetLastError(ERROR_ARITHMETIC_OVERFLOW);
                return FALSE;
            }
        }
        bool written = false;
        DWORD error = ERROR_SUCCESS;
        {
            const metagfx::MetafileBits bits = metagfx::MetafileBits::OfWindows(wmf);
            if (!bits.IsReady())
                return FALSE;
            // Every write must succeed: a header written without its metafile, or the other way
            // round, is a damaged file.
            written = !header || WriteAll(file, std::as_bytes(std::span(*header)));
            written = WriteAll(file, bits.Bytes()) && written;
            error = GetLastError();
        }
        // As for WriteEMF: the write's reason, not the unlock's.
        SetLastError(error);
        return written;
    });
}
