// The text records of enhanced metafiles: EXTTEXTOUTA's bytes and EXTTEXTOUTW's UTF-16, with
// their advances, as ExtTextOutA and ExtTextOutW take them.
#include "EmfText.h"

namespace gdi::emf {
namespace {

constexpr const char* kCutShort = "enhanced metafile record parameters cut short";

} // namespace

// EXTTEXTOUTA and W: bounds, graphics mode, scales, then the text's reference point, length,
// string offset, options, rectangle and advances' offset.
std::optional<TextRecord> ReadTextRecord(EmfFields& f, uint32_t type)
{
    auto head = f.Skip(28) ? f.Ints<3>() : std::nullopt;
    uint32_t offString = 0, options = 0, offDx = 0;
    if (!head || !f.Unsigned(offString) || !f.Unsigned(options))
        return kernel::Corrupt(kCutShort);
    auto rect = f.Ints<4>();
    if (!rect || !f.Unsigned(offDx))
        return kernel::Corrupt(kCutShort);
    const auto [x, y, chars] = *head;
    if (chars < 0)
        return kernel::Corrupt("enhanced metafile text of negative length");
    const auto advances = offDx != 0 ? f.IntsAt(offDx, uint64_t(chars)) : std::nullopt;
    constexpr UINT kNoRect = 0x100;
    TextRecord out { { x, y }, options & ~kNoRect, std::nullopt, {}, {}, type == EMR_EXTTEXTOUTW, {} };
    if (out.wide) {
        std::optional<std::u16string> units = f.Utf16At(offString, uint64_t(chars));
        if (!units)
            return kernel::Corrupt("enhanced metafile text outside its record");
        out.units = std::move(*units);
    } else {
        const auto string = f.At(offString, uint64_t(chars));
        if (!string)
            return kernel::Corrupt("enhanced metafile text outside its record");
        out.bytes.assign(reinterpret_cast<const char*>(string->data()), string->size());
    }
    if (advances)
        out.dx.assign(advances->begin(), advances->end());
    if (!(options & kNoRect))
        out.rect = RECT { (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3] };
    return out;
}

} // namespace gdi::emf
