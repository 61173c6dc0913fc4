// The RTF reader's characters: bytes of the document's code page (\'xx, and plain bytes past
// ASCII) in the page of their font, \uN characters, and the two forms of \upr. Each goes to the
// ANSI page the flow holds; what that page lacks is named, and bytes that make no character of
// their page (a lead byte left without its trail byte) are named as damage and left out.
#include "RtfKeywords.h"
#include "RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace richtext {

namespace {

// Word writes a glyph of a symbol font as the private-use character U+F020 to U+F0FF that the
// font maps it to: its low byte is the glyph.
bool IsSymbolGlyph(int unit)
{
    return unit >= 0xF020 && unit <= 0xF0FF;
}

} // namespace

void RtfReader::AddDocumentByte(unsigned char byte)
{
    // A symbol font's bytes are its glyphs, not characters of any page; a font with a character
    // set of its own (or a \cpg) has its bytes in that page, and text naming no font is in the
    // default font.
    const Font* font = FontOf(m_groups.back().font);
    if (font && font->symbol) {
        SettleWaitingBytes();
        AddText(static_cast<char>(byte));
        return;
    }
    if (!font)
        font = FontOf(m_defaultFont);
    const bool standIn = m_lackingStandIn > 0;
    const bool waited = m_codePage.WaitsForTrailByte();
    uint32_t lacking = 0;
    int broken = 0;
    for (const char c : m_codePage.FromDocument(byte, font ? font->codePage : 0, &lacking, broken))
        AddText(c);
    if (broken > 0)
        NoteBrokenBytes(broken, waited ? m_waitingAt : m_tokenAt);
    if (!waited && m_codePage.WaitsForTrailByte())
        m_waitingAt = m_tokenAt;
    if (lacking && !standIn && m_groups.back().destination == Destination::Body)
        m_losses.AddLacking(lacking);
}

void RtfReader::SettleWaitingBytes()
{
    if (m_codePage.WaitsForTrailByte())
        NoteBrokenBytes(m_codePage.DropWaiting(), m_waitingAt);
}

void RtfReader::NoteBrokenBytes(int count, uint64_t at)
{
    const Destination destination = m_groups.back().destination;
    if (destination != Destination::Body && destination != Destination::ListText)
        return;
    // One entry counts them all, at the first.
    if (m_brokenBytes == SIZE_MAX) {
        m_brokenBytes = m_damage.size();
        m_damage.push_back({ ImportDamage::Kind::BytesWithoutCharacter, at, 0 });
    }
    m_damage[m_brokenBytes].count += uint64_t(count);
}

void RtfReader::InsertUnicode(int number, const State& state)
{
    const int unit = number < 0 ? number + 0x10000 : number;
    const std::string ansi = InSymbolFont(state) && IsSymbolGlyph(unit)
        ? std::string(1, static_cast<char>(unit & 0xFF))
        : RtfCodePage::FromUnicode(unit);
    if (!ansi.empty() && ansi[0] != '\0') {
        for (const char c : ansi)
            AddText(c);
        m_fallbackToSkip = state.skipAfterUnicode;
    } else if (ansi.empty() && state.destination == Destination::Body) {
        // A pair has one stand-in, its first half's: the second half's is passed over.
        if (NoteLackingUnit(unit))
            m_fallbackToSkip = state.skipAfterUnicode;
        else if (state.skipAfterUnicode == 0)
            AddText('?'); // no stand-in written: the one the report speaks of
        else
            m_lackingStandIn = state.skipAfterUnicode; // the same character again, counted once
    }
    // Without a code-page character the stand-in that follows is kept.
}

bool RtfReader::NoteLackingUnit(int unit)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low && m_highSurrogate) {
        m_losses.AddLacking(
            0x10000 + ((uint32_t(m_highSurrogate) - 0xD800) << 10) + (uint32_t(unit) - 0xDC00));
        m_highSurrogate = 0;
        return true;
    }
    SettleHighSurrogate();
    if (high)
        m_highSurrogate = unit;
    else
        m_losses.AddLacking(uint32_t(unit));
    return false;
}

void RtfReader::SettleHighSurrogate()
{
    if (m_highSurrogate)
        m_losses.AddLacking(uint32_t(std::exchange(m_highSurrogate, 0)));
}

void RtfReader::EnterUnicodePair(State& state)
{
    // {\upr ansi {\*\ud unicode}}: the Unicode form stands for the ANSI one where it is given.
    state.unicodePair = true;
    state.pairFrom = state.destination;
    if (UnicodeFormAhead())
        state.destination = Destination::Skipped;
}

void RtfReader::EnterUnicodeForm(State& state)
{
    const State* pair = m_groups.size() >= 2 ? &m_groups[m_groups.size() - 2] : nullptr;
    // Read where the ANSI form before it was passed over for it, never both.
    const bool read = pair && pair->unicodePair && pair->destination == Destination::Skipped;
    state.destination = read ? pair->pairFrom : Destination::Skipped;
    state.unicodePair = false;
}

bool RtfReader::UnicodeFormAhead()
{
    // Through the \upr group, without acting on it, for a group of its own that \ud begins.
    int depth = 0;
    size_t at = m_position;
    const auto byteAt = [&](size_t i) { return i < m_input.size() || InputHolds(i) ? m_input[i] : '\0'; };
    while ((at < m_input.size() || InputHolds(at)) && WithinLookaheadBudget()) {
        const char c = m_input[at++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth-- == 0)
                return false;
        } else if (c == '\\' && IsAsciiLetter(byteAt(at))) {
            const size_t nameAt = at;
            while (IsAsciiLetter(byteAt(at)))
                ++at;
            // Taken before more input may move m_input.
            const std::string_view name = std::string_view(m_input).substr(nameAt, at - nameAt);
            if (depth == 1 && name == "ud")
                return true;
            const bool binary = name == "bin";
            size_t count = 0;
            while (IsAsciiDigit(byteAt(at)))
                count = std::min<size_t>(count * 10 + size_t(m_input[at++] - '0'), SIZE_MAX / 20);
            if (byteAt(at) == ' ')
                ++at;
            if (binary)
                at += count; // binary data may hold any byte
        } else if (c == '\\') {
            at += byteAt(at) == '\'' ? 3 : 1; // a symbol, or a byte in hexadecimal
        }
    }
    return false;
}

} // namespace richtext
