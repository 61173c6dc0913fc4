// The RTF reader's character formats: the font table (each entry's number, family, character set
// and name) and the colour table, and the format a run takes from them.
#include "RtfKeywords.h"
#include "RtfReader.h"

#include <jv32/Services.h>

#include <win32/GdiText.h>

#include <algorithm>
#include <cstring>

namespace richtext {

namespace {

constexpr size_t kMaxFaceName = LF_FACESIZE - 1;
constexpr char kDefaultFace[] = "Times New Roman";
constexpr COLORREF kAutomaticColour = 0xFFFFFFFF;
constexpr int kSymbolCharset = 2;

} // namespace

void RtfReader::ActInFontTable(int id, bool hasNumber, int number)
{
    static constexpr struct {
        int id;
        int family;
    } kFamilies[] = { { RTF_FNIL, 0 }, { RTF_FROMAN, 16 }, { RTF_FSWISS, 32 }, { RTF_FMODERN, 48 },
        { RTF_FSCRIPT, 64 }, { RTF_FDECOR, 80 } };
    if (id == RTF_F && hasNumber) {
        m_fontEntry = {}; // an entry begins: nothing of the one before carries over
        m_fontEntry.number = number;
    } else if (id == RTF_FTECH) {
        m_fontEntry.symbol = true;
    } else if (id == RTF_FCHARSET) {
        m_fontEntry.symbol = m_fontEntry.symbol || number == kSymbolCharset;
        m_fontEntry.codePage = RtfCodePage::PageOfCharset(number);
    } else if (id == RTF_CPG) {
        m_fontEntry.ownPage = RtfCodePage::PageIfConverted(number);
    } else {
        for (const auto& family : kFamilies) {
            if (family.id == id)
                m_fontEntry.family = family.family;
        }
    }
}

void RtfReader::ActInColourTable(int id, int number)
{
    const int component = std::clamp(number, 0, 255);
    switch (id) {
    case RTF_RED:
        m_colourEntry = (m_colourEntry & 0xFFFF00) | component;
        break;
    case RTF_GREEN:
        m_colourEntry = (m_colourEntry & 0xFF00FF) | (component << 8);
        break;
    case RTF_BLUE:
        m_colourEntry = (m_colourEntry & 0x00FFFF) | (component << 16);
        break;
    default:
        return;
    }
    m_colourGiven = true;
}

void RtfReader::BuildFormat(LOGFONTA& format) const
{
    const State& s = m_runState;
    format = {};
    format.lfHeight = s.halfPoints > 0 ? s.halfPoints / 2 : 12;
    format.lfWeight = s.bold ? 700 : 400;
    format.lfItalic = s.italic;
    format.lfUnderline = s.underline;
    format.lfStrikeOut = s.strike;
    format.lfCharSet = static_cast<BYTE>(GetDefaultCharset());
    format.lfOutPrecision = 4;
    std::strcpy(format.lfFaceName, kDefaultFace);
    const Font* font = FontOf(s.font);
    if (!font)
        return;
    std::strncpy(format.lfFaceName, font->name.c_str(), kMaxFaceName);
    format.lfPitchAndFamily = static_cast<BYTE>(font->family);
    // The run's bytes are in the ANSI page whatever set the font names (they were converted as
    // read): only a symbol font's bytes are its glyphs.
    if (font->symbol)
        format.lfCharSet = kSymbolCharset;
}

const RtfReader::Font* RtfReader::FontOf(int number) const
{
    if (number < 0)
        return nullptr;
    // The last entry of a number wins, as a later definition does.
    const auto font
        = std::find_if(m_fonts.rbegin(), m_fonts.rend(), [&](const Font& f) { return f.number == number; });
    return font == m_fonts.rend() ? nullptr : &*font;
}

bool RtfReader::InSymbolFont(const State& state) const
{
    const Font* font = FontOf(state.font);
    return font && font->symbol;
}

COLORREF RtfReader::ColourOf(int number) const
{
    return number >= 0 && number < static_cast<int>(m_colours.size()) ? m_colours[number] : kAutomaticColour;
}

void RtfReader::EndFontEntry()
{
    Font& entry = m_fontEntry;
    // A set's page comes first; \cpg gives the page where the set names none.
    if (entry.codePage == 0)
        entry.codePage = entry.ownPage;
    const auto first = entry.name.find_first_not_of(' ');
    if (first != std::string::npos) {
        entry.name.erase(0, first);
        entry.name.erase(entry.name.find_last_not_of(' ') + 1);
        m_fonts.push_back(entry);
    }
    entry.name.clear();
}

void RtfReader::AddFontTableText(char c)
{
    if (c == ';')
        EndFontEntry();
    else if (static_cast<unsigned char>(c) >= 0x20 && m_fontEntry.name.size() < kMaxFaceName)
        m_fontEntry.name += c;
}

void RtfReader::AddColourTableText(char c)
{
    if (c != ';')
        return;
    // Each ";" ends one entry; one without components is the automatic colour.
    m_colours.push_back(m_colourGiven ? m_colourEntry : kAutomaticColour);
    m_colourEntry = 0;
    m_colourGiven = false;
}

} // namespace richtext
