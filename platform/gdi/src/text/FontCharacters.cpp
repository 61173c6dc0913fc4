// The code page and the missing glyphs of a DC's font, as the A text functions meet them.
#include <pravane/gdi/FontCharacters.h>

#include "TextContext.h"
#include "TextDecode.h"

namespace gdi {

std::optional<UINT> CodePageOfFont(HDC hdc)
{
    const std::optional<TextContext> ctx = TextContext::For(hdc);
    if (!ctx)
        return std::nullopt;
    const ByteEncoding encoding = ctx->Font().Encoding();
    if (encoding.kind != CharEncoding::CodePage)
        return std::nullopt;
    return encoding.codePage;
}

std::u16string CharactersWithoutGlyphs(HDC hdc, std::string_view text)
{
    const std::optional<TextContext> ctx = TextContext::For(hdc);
    if (!ctx)
        return {};
    const RealizedFont& font = ctx->Font();
    std::u16string missing;
    for (const char16_t ch : DecodeText(text, font.Encoding()).chars) {
        if (ch >= u' ' && font.File().GlyphIndex(ch) == 0 && missing.find(ch) == std::u16string::npos)
            missing.push_back(ch);
    }
    return missing;
}

} // namespace gdi
