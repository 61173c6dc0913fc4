// The code pages of RTF text: the document's (\ansicpg), in which its \'xx bytes are written,
// and the process's ANSI page, in which the flow holds its text.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <string>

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
    // True while a lead byte of a double-byte page waits for its second byte, which RTF may
    // write as a plain character.
    bool WaitsForTrailByte() const { return m_lead >= 0; }
    // The flow's bytes for one byte of the document's page, or of `page` when it is not 0 (a
    // font's): none while it leads a pair; "?" when the ANSI page lacks the character, which
    // then goes to `lacking` (when given) as a Unicode code point.
    std::string FromDocument(unsigned char byte, UINT page = 0, uint32_t* lacking = nullptr);
    // The code page of a font's character set (\fcharset), ANSI's 1252 too; 0 when it names
    // none (default, symbol, an unknown set), whose bytes are the document's, or the platform
    // lacks it.
    static UINT PageOfCharset(int charset);
    // The flow's bytes for a Unicode character; empty when the ANSI page lacks it.
    static std::string FromUnicode(int unicode);

private:
    UINT m_page;
    bool m_sameAsAnsi; // the bytes go through as they are
    int m_lead = -1;
    UINT m_leadPage = 0;
};

} // namespace richtext
