// Text to character codes, bounded by the caller's buffer.
#include "GlyphText.h"

#include <algorithm>

namespace glyph {

std::vector<UINT> CharacterCodes(std::span<const BYTE> bytes, int length, std::optional<UINT> leadBytePage)
{
    if (length <= 0)
        return {};
    const auto count = static_cast<size_t>(length);
    const bool wide = count > 1 && bytes.size() >= 2 && bytes[1] == 0 && bytes.size() / 2 >= count;
    const std::span<const BYTE> text = bytes.first(std::min(bytes.size(), wide ? count * 2 : count));

    std::vector<UINT> codes;
    codes.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const BYTE first = text[at];
        if (first < ' ')
            continue;
        if (!leadBytePage || !IsDBCSLeadByteEx(*leadBytePage, first)) {
            codes.push_back(first);
            continue;
        }
        if (at + 1 == text.size())
            break; // a lead byte without its trail byte names no character
        codes.push_back(static_cast<UINT>(first) << 8 | text[++at]);
    }
    return codes;
}

} // namespace glyph
