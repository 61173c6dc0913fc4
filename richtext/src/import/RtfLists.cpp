#include "RtfLists.h"
#include "RangeSteps.h"
#include "RtfReader.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <algorithm>
#include <limits>
#include <string>

namespace richtext {

namespace {

constexpr int kDecimal = 1;
constexpr int kCapitalLetters = 2;
constexpr int kSmallLetters = 4;
constexpr int kCapitalRoman = 8;
constexpr int kSmallRoman = 0x10;
constexpr int kLargest = std::numeric_limits<int>::max() / 26 - 26;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int RomanDigit(char c)
{
    switch (Lower(c)) {
    case 'i':
        return 1;
    case 'v':
        return 5;
    case 'x':
        return 10;
    case 'l':
        return 50;
    case 'c':
        return 100;
    case 'd':
        return 500;
    case 'm':
        return 1000;
    default:
        return 0;
    }
}

// The numeral at the start of the marker's text, without the blanks around it.
std::string_view NumeralOf(std::string_view shown)
{
    const size_t first = std::min(shown.find_first_not_of(" \t"), shown.size());
    shown.remove_prefix(first);
    const auto end = std::find_if(
        shown.begin(), shown.end(), [](char c) { return !IsAsciiDigit(c) && !IsAsciiLetter(c); });
    return shown.substr(0, static_cast<size_t>(end - shown.begin()));
}

} // namespace

int NumeralValue(std::string_view numeral, int format)
{
    if (numeral.empty() || numeral.size() > 9)
        return 0;
    int value = 0;
    switch (format) {
    case kDecimal:
        for (const char c : numeral) {
            if (!IsAsciiDigit(c))
                return 0;
            value = value * 10 + (c - '0');
        }
        return value;
    case kCapitalLetters:
    case kSmallLetters:
        // A, B, ... Z, AA, AB: bijective base 26.
        for (const char c : numeral) {
            if (!IsAsciiLetter(c) || value > kLargest)
                return 0;
            value = value * 26 + (Lower(c) - 'a' + 1);
        }
        return value;
    case kCapitalRoman:
    case kSmallRoman:
        for (size_t i = 0; i < numeral.size(); ++i) {
            const int digit = RomanDigit(numeral[i]);
            if (digit == 0)
                return 0;
            const int next = i + 1 < numeral.size() ? RomanDigit(numeral[i + 1]) : 0;
            value += digit < next ? -digit : digit;
        }
        return std::max(value, 0);
    default:
        return 0;
    }
}

void ListNumbers::Take(DHardBreak& mark, int level, std::string_view shown)
{
    // A paragraph of no list is passed over, as the engine's numbering pass does: the counts go
    // on after it.
    if (shown.empty())
        return;
    const auto at = static_cast<size_t>(std::clamp(level, 0, 8));
    // A list paragraph ends the lists running at deeper levels.
    m_levels.resize(at + 1);
    Count& count = m_levels[at];
    DNumber* number = mark.GetNumber();
    if (!number) {
        count = {}; // a bullet: a number after it starts a list again
        return;
    }
    const int value = NumeralValue(NumeralOf(shown), number->GetFormat());
    if (value < 1) {
        count = {};
        return;
    }
    if (count.format != number->GetFormat() || value != count.value + 1)
        number->SetStart(value);
    count = { number->GetFormat(), value };
}

void RtfReader::ApplyListMarker(DHardBreak& mark)
{
    // The marker's text without the blanks around it (a writer may put one before a number).
    std::string text = m_pendingListMarker;
    text.erase(text.find_last_not_of(" \t") + 1);
    text.erase(0, text.find_first_not_of(" \t"));
    const State& state = m_groups.back();
    if (!text.empty()) {
        const int size = state.halfPoints > 0 ? state.halfPoints / 2 : 12;
        const unsigned long colour = ColourOf(state.colour);
        if (IsAsciiDigit(text[0]) || IsAsciiLetter(text[0]))
            mark.ImportNumber(size, colour, text.data());
        else
            mark.ImportBullet(size, colour, text.data());
    }
    // Each flow counts its own lists.
    if (&Target() == &m_flow)
        m_listNumbers.Take(mark, ParagraphListLevel(), text);
}

void RtfReader::ApplyListMarkerUndoably(DHardBreak& mark)
{
    if (m_mode == UNDO_NONE || m_pendingListMarker.empty()) {
        ApplyListMarker(mark);
        return;
    }
    // The host's hooks change the marker in place: the step keeps copies before and after.
    DBullet* bullet = mark.GetBullet() ? mark.GetBullet()->Clone() : nullptr;
    DNumber* number = mark.GetNumber() ? mark.GetNumber()->Clone() : nullptr;
    ApplyListMarker(mark);
    DUndoState scope(
        m_mode, m_out, LoadEngineString(IDS_ACTION_FORMATTING).c_str(), &m_flow.GetCaretPosition());
    scope.Add(new DUndoListMarker(&mark, bullet, number));
    scope.Exit(&m_flow, 1);
}

} // namespace richtext
