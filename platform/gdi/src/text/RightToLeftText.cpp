// Right-to-left letters in wide text and in the bytes of a character set.
#include <pravane/gdi/RightToLeftText.h>

#include "TextDecode.h"

#include <pravane/kernel/ExportBoundary.h>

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

std::u16string gdi::RightToLeftCharacters(std::string_view text, BYTE charSet)
{
    return kernel::ExportBoundary(std::u16string(), [&] {
        if (charSet == SYMBOL_CHARSET)
            return std::u16string();
        const ByteEncoding encoding { CharEncoding::CodePage, CodePageOfCharset(charSet) };
        return RightToLeftCharacters(DecodeText(text, encoding).chars);
    });
}
