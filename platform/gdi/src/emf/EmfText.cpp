// The text records of enhanced metafiles: EXTTEXTOUTA and EXTTEXTOUTW read into the ANSI
// string and advances ExtTextOutA takes.
#include "EmfText.h"

#include <win32/CodePages.h>

#include <cstring>

namespace gdi::emf {
namespace {

// Wide text in the ANSI code page, a character at a time; a character's advance goes with its
// first byte.
void NarrowText(std::span<const uint8_t> units, std::optional<std::span<const uint8_t>> advances,
    std::string& text, std::vector<INT>& dx)
{
    const size_t count = units.size() / 2;
    for (size_t i = 0; i < count;) {
        WCHAR unit[2] { static_cast<WCHAR>(units[i * 2] | units[i * 2 + 1] << 8), 0 };
        int length = 1;
        if (unit[0] >= 0xD800 && unit[0] < 0xDC00 && i + 1 < count) {
            unit[1] = static_cast<WCHAR>(units[i * 2 + 2] | units[i * 2 + 3] << 8);
            length = 2;
        }
        char bytes[8] {};
        int n = WideCharToMultiByte(CP_ACP, 0, unit, length, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0) {
            bytes[0] = '?';
            n = 1;
        }
        INT advance = 0;
        if (advances) {
            for (int u = 0; u < length; ++u) {
                INT v = 0;
                std::memcpy(&v, advances->data() + (i + u) * 4, 4);
                advance += v;
            }
        }
        text.append(bytes, static_cast<size_t>(n));
        if (advances) {
            dx.push_back(advance);
            dx.insert(dx.end(), static_cast<size_t>(n - 1), 0);
        }
        i += static_cast<size_t>(length);
    }
}

// Reports a damaged record (cut short unless said otherwise) and gives no text.
std::optional<TextRecord> Damaged(const char* why = "enhanced metafile record parameters cut short")
{
    kernel::Corrupt(why);
    return std::nullopt;
}

} // namespace

// EXTTEXTOUTA and W: bounds, graphics mode, scales, then the text's reference point, length,
// string offset, options, rectangle and advances' offset.
std::optional<TextRecord> ReadTextRecord(Fields& f, uint32_t type)
{
    auto head = f.Skip(28) ? f.Ints<3>() : std::nullopt;
    uint32_t offString = 0, options = 0, offDx = 0;
    if (!head || !f.Unsigned(offString) || !f.Unsigned(options))
        return Damaged();
    auto rect = f.Ints<4>();
    if (!rect || !f.Unsigned(offDx))
        return Damaged();
    const auto [x, y, chars] = *head;
    if (chars < 0)
        return Damaged("enhanced metafile text of negative length");
    const bool wide = type == EMR_EXTTEXTOUTW;
    const auto string = f.At(offString, uint64_t(chars) * (wide ? 2 : 1));
    if (!string)
        return Damaged("enhanced metafile text outside its record");
    const auto advances = offDx != 0 ? f.At(offDx, uint64_t(chars) * 4) : std::nullopt;
    std::string text;
    std::vector<INT> dx;
    if (!wide) {
        text.assign(reinterpret_cast<const char*>(string->data()), string->size());
        if (advances && chars > 0) {
            dx.resize(static_cast<size_t>(chars));
            std::memcpy(dx.data(), advances->data(), advances->size());
        }
    } else {
        NarrowText(*string, advances, text, dx);
    }
    constexpr UINT kNoRect = 0x100;
    TextRecord out { { x, y }, options & ~kNoRect, std::nullopt, std::move(text), std::move(dx) };
    if (!(options & kNoRect))
        out.rect = RECT { (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3] };
    return out;
}

} // namespace gdi::emf
