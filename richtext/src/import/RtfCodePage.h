// The code pages of RTF text: the document's (\ansicpg), in which its \'xx bytes are written,
// and the process's ANSI page, in which the flow holds its text.
#pragma once

#include <win32/WinTypes.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace richtext {

// The pages of the documents written on Macintosh (\mac) and DOS (\pc, \pca) systems.
constexpr UINT kMacRomanPage = 10000;
constexpr UINT kDosPage = 437;
constexpr UINT kDosLatinPage = 850;

class RtfCodePage {
public:
    RtfCodePage();

    // Takes the document's page; false, the page unchanged, when the platform has no such page.
    bool SetDocumentPage(int number);
    // True while the first bytes of a character of a double-byte page or of UTF-8 wait for the
    // rest, which RTF may write as a plain character or an escaped symbol.
    bool WaitsForTrailByte() const { return !m_waiting.empty(); }
    // The flow's bytes for one byte of the document's page, or of `page` when it is not 0 (a
    // font's): none while a character waits for more; "?" when the ANSI page lacks the
    // character, which then goes to `lacking` (when given) as a Unicode code point. Bytes that
    // make no character (a lead byte the next byte cannot follow, a byte no UTF-8 character
    // begins with, a character of one page cut short by a byte of another) are left out and
    // counted in `broken`.
    std::string FromDocument(unsigned char byte, UINT page, uint32_t* lacking, int& broken);
    // Lets the bytes that wait for the rest of their character go, when no more of it can come:
    // how many there were.
    int DropWaiting();
    // The code page of a font's character set (\fcharset), ANSI's 1252 too; 0 when it names
    // none (default, symbol, an unknown set), whose bytes are the document's, or the platform
    // lacks it.
    static UINT PageOfCharset(int charset);
    // The page of that number when the platform converts it (UTF-8 too), else 0.
    static UINT PageIfConverted(int number);
    // The flow's bytes for a Unicode character; empty when the ANSI page lacks it.
    static std::string FromUnicode(int unicode);

private:
    std::string FromUtf8(unsigned char byte, uint32_t* lacking, int& broken);
    bool SameAsAnsi(UINT page) const;
    // Asked of the platform once per page: a document's bytes are many, its pages few.
    bool IsLeadByte(UINT page, unsigned char byte);

    struct LeadBytes {
        UINT page;
        std::array<bool, 256> lead;
    };
    std::vector<LeadBytes> m_leadBytes;

    UINT m_page;
    bool m_sameAsAnsi; // the bytes go through as they are
    std::string m_waiting; // the first bytes of a character
    UINT m_waitingPage = 0;
    size_t m_waitingFor = 0; // the length of a UTF-8 character begun
};

} // namespace richtext
