// The run-time library's multibyte code page, lead-byte test and multibyte compares.
#include <win32/CodePages.h>

#include "CodePageTables.h"
#include "TextCompare.h"

int _getmbcp()
{
    return static_cast<int>(kernel::CurrentAnsiCodePage());
}

int _ismbblead(unsigned int c)
{
    // The range test comes first because the cast keeps only the low byte: 0x181 would otherwise
    // be tested as 0x81.
    return c <= 0xFF && kernel::CodePage::Ansi().IsLeadByte(static_cast<BYTE>(c));
}

int _mbscmp(const unsigned char* string1, const unsigned char* string2)
{
    return kernel::CompareText(kernel::CodePage::Ansi(), string1, string2, kernel::CaseRule::Exact);
}

int _mbsicmp(const unsigned char* string1, const unsigned char* string2)
{
    // Differs from _mbscmp only in the case rule; both read the strings in the current ANSI code
    // page.
    return kernel::CompareText(kernel::CodePage::Ansi(), string1, string2, kernel::CaseRule::Fold);
}
