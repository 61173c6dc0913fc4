// Right-to-left letters in wide text, and the note of those the text output drew as stored.
#include <pravane/gdi/RightToLeftText.h>

#include "RightToLeftNote.h"
#include "TextContext.h"

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// Letters written right to left in the basic plane: Hebrew to Arabic Extended-A, and the Hebrew
// and Arabic presentation forms. European and Arabic-Indic digits run left to right in such text
// too, so they are no sign of it.
bool IsRightToLeft(char16_t ch)
{
    const bool arabicDigit = (ch >= 0x0660 && ch <= 0x0669) || (ch >= 0x06F0 && ch <= 0x06F9);
    return (ch >= 0x0590 && ch <= 0x08FF && !arabicDigit) || (ch >= 0xFB1D && ch <= 0xFDFF)
        || (ch >= 0xFE70 && ch <= 0xFEFE);
}

// The letters drawn as stored since the last take; any thread may draw.
std::mutex g_noteLock;
std::u16string g_noted;

// Whether the string may hold a right-to-left letter: a wide one, or any byte past ASCII, which
// every page that holds such letters gives them.
bool MayHoldRightToLeft(const gdi::TextString& text)
{
    if (text.wide)
        return std::ranges::any_of(text.units, IsRightToLeft);
    return std::ranges::any_of(
        text.bytes, [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

} // namespace

std::u16string gdi::RightToLeftCharacters(std::u16string_view text)
{
    return kernel::ExportBoundary(std::u16string(), [&] {
        std::u16string found;
        for (char16_t ch : text) {
            if (IsRightToLeft(ch) && found.find(ch) == std::u16string::npos)
                found.push_back(ch);
        }
        return found;
    });
}

void gdi::NoteDrawnAsStored(std::u16string_view chars)
{
    if (!std::ranges::any_of(chars, IsRightToLeft))
        return;
    const std::lock_guard lock(g_noteLock);
    for (char16_t ch : chars) {
        if (IsRightToLeft(ch) && g_noted.find(ch) == std::u16string::npos)
            g_noted.push_back(ch);
    }
}

void gdi::NoteDrawnAsStored(DeviceContext& dc, const TextString& text, UINT options)
{
    if ((options & (ETO_GLYPH_INDEX | ETO_IGNORELANGUAGE)) || !MayHoldRightToLeft(text))
        return;
    const std::optional<TextContext> ctx = TextContext::For(dc);
    if (ctx && ctx->Font().Encoding().kind == CharEncoding::CodePage)
        NoteDrawnAsStored(DecodeText(text, ctx->Font().Encoding()).chars);
}

std::u16string gdi::TakeRightToLeftTextDrawn()
{
    return kernel::ExportBoundary(std::u16string(), [] {
        const std::lock_guard lock(g_noteLock);
        return std::exchange(g_noted, std::u16string());
    });
}
