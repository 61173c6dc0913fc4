// The text records of enhanced metafiles: EXTTEXTOUTA and EXTTEXTOUTW read into the ANSI
// string and advances ExtTextOutA takes.
#include "EmfText.h"

#include <win32/CodePages.h>

namespace gdi::emf {
namespace {

constexpr const char* kCutShort = "enhanced metafile record parameters cut short";

// Wide text in the ANSI code page, a character at a time; a character's advance goes with its
// first byte.
void NarrowText(const std::u16string& units, const std::optional<std::vector<int32_t>>& advances,
    std::string& text, std::vector<INT>& dx)
{
    const size_t count = units.size();
    for (size_t i = 0; i < count;) {
        WCHAR unit[2] { static_cast<WCHAR>(units[i]), 0 };
        int length = 1;
        if (unit[0] >= 0xD800 && unit[0] < 0xDC00 && i + 1 < count) {
            unit[1] = static_cast<WCHAR>(units[i + 1]);
            length = 2;
        }
        char bytes[8] {};
        int n = WideCharToMultiByte(CP_ACP, 0, unit, length, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0) {
            bytes[0] = '?';
            n = 1;
        }
        text.append(bytes, static_cast<size_t>(n));
        if (advances) {
            INT advance = 0;
            for (int u = 0; u < length; ++u)
                advance += (*advances)[i + static_cast<size_t>(u)];
            dx.push_back(advance);
            dx.insert(dx.end(), static_cast<size_t>(n - 1), 0);
        }
        i += static_cast<size_t>(length);
    }
}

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
    std::string text;
    std::vector<INT> dx;
    if (type == EMR_EXTTEXTOUTW) {
        const std::optional<std::u16string> units = f.Utf16At(offString, uint64_t(chars));
        if (!units)
            return kernel::Corrupt("enhanced metafile text outside its record");
        NarrowText(*units, advances, text, dx);
    } else {
        const auto string = f.At(offString, uint64_t(chars));
        if (!string)
            return kernel::Corrupt("enhanced metafile text outside its record");
        text.assign(reinterpret_cast<const char*>(string->data()), string->size());
        if (advances)
            dx.assign(advances->begin(), advances->end());
    }
    constexpr UINT kNoRect = 0x100;
    TextRecord out { { x, y }, options & ~kNoRect, std::nullopt, std::move(text), std::move(dx) };
    if (!(options & kNoRect))
        out.rect = RECT { (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3] };
    return out;
}

} // namespace gdi::emf
