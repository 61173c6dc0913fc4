// Letter-to-sound conversion: the first rule of the letter's group whose match and contexts fit
// the text appends its phonemes.
#include "Phonemes.h"

#include "PhonemeRules.h"

#include <array>
#include <string>

namespace spell {

namespace {

constexpr size_t kMaxPhonemes = 39; // the scorer's 40-byte buffer
constexpr int kPunctuationStart = 1; // slot 0, the blank rule, is never applied

// Holds the slot where each letter's rules start. The entries are zero until BuildRuleIndex runs,
// so it must run before TextToPhonemes.
std::array<int, 26> g_ruleIndex {};

// Accepts only unaccented capitals, which is why TextToPhonemes upper-cases its text first. Other
// characters are neither vowels nor consonants to the context patterns.
bool IsLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}
// Y is not listed, so IsConsonant accepts it, while IsFrontVowel accepts it too.
bool IsVowel(char c)
{
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
bool IsConsonant(char c)
{
    return IsLetter(c) && !IsVowel(c);
}
bool IsVoiced(char c)
{
    return std::string_view("BDVGJLMNRWZ").find(c) != std::string_view::npos && c != '\0';
}
bool IsFrontVowel(char c)
{
    return c == 'E' || c == 'I' || c == 'Y';
}

// The framed text: a blank before and after the word; positions outside it do not fit.
class Framed {
public:
    // CAT becomes a five-character text with its letters at positions 1 to 3. The blanks let a
    // rule ask for the start or end of a word with a literal blank in its context.
    explicit Framed(std::string_view word)
    {
        m_text.reserve(word.size() + 2);
        m_text.append(1, ' ').append(word).append(1, ' ');
    }
    bool Inside(int i) const { return i >= 0 && i < static_cast<int>(m_text.size()); }
    char At(int i) const { return m_text[static_cast<size_t>(i)]; }
    int Size() const { return static_cast<int>(m_text.size()); }
    // The length is tested first, so substr never starts beyond the text. The caller must pass a
    // position that is not negative.
    bool MatchesAt(int i, std::string_view s) const
    {
        return i + static_cast<int>(s.size()) <= Size()
            && std::string_view(m_text).substr(static_cast<size_t>(i), s.size()) == s;
    }

private:
    std::string m_text;
};

// Reads the right context forwards from position i.
bool RightFits(const Framed& t, std::string_view pattern, int i)
{
    for (char sym : pattern) {
        switch (sym) {
        case '#':
            if (!t.Inside(i) || !IsVowel(t.At(i)))
                return false;
            while (t.Inside(i) && IsVowel(t.At(i)))
                ++i;
            break;
        // Zero or more consonants, so this symbol cannot fail; '#' above needs at least one vowel.
        case ':':
            while (t.Inside(i) && IsConsonant(t.At(i)))
                ++i;
            break;
        case '^':
            if (!t.Inside(i) || !IsConsonant(t.At(i)))
                return false;
            ++i;
            break;
        case '.':
            if (!t.Inside(i) || !IsVoiced(t.At(i)))
                return false;
            ++i;
            break;
        case '+':
            if (!t.Inside(i) || !IsFrontVowel(t.At(i)))
                return false;
            ++i;
            break;
        case '%':
            // The longest suffix present: ING or ELY, then ER, ES or ED, then E.
            if (t.MatchesAt(i, "ING") || t.MatchesAt(i, "ELY"))
                i += 3;
            else if (t.MatchesAt(i, "ER") || t.MatchesAt(i, "ES") || t.MatchesAt(i, "ED"))
                i += 2;
            else if (t.MatchesAt(i, "E"))
                i += 1;
            else
                return false;
            break;
        // Other symbols stand for themselves, including the blank that marks a word edge.
        default:
            if (!t.Inside(i) || t.At(i) != sym)
                return false;
            ++i;
            break;
        }
    }
    return true;
}

// Reads the left context backwards from position i, the pattern from its end.
bool LeftFits(const Framed& t, std::string_view pattern, int i)
{
    for (auto it = pattern.rbegin(); it != pattern.rend(); ++it) {
        switch (*it) {
        case '#':
            if (!t.Inside(i) || !IsVowel(t.At(i)))
                return false;
            while (t.Inside(i) && IsVowel(t.At(i)))
                --i;
            break;
        case ':':
            while (t.Inside(i) && IsConsonant(t.At(i)))
                --i;
            break;
        case '^':
            if (!t.Inside(i) || !IsConsonant(t.At(i)))
                return false;
            --i;
            break;
        case '.':
            if (!t.Inside(i) || !IsVoiced(t.At(i)))
                return false;
            --i;
            break;
        case '+':
            if (!t.Inside(i) || !IsFrontVowel(t.At(i)))
                return false;
            --i;
            break;
        default:
            if (!t.Inside(i) || t.At(i) != *it)
                return false;
            --i;
            break;
        }
    }
    return true;
}

} // namespace

// Records only the first slot whose match begins with the letter. TextToPhonemes walks on from
// there to the next empty match, so a letter's rules must stand together and the order inside the
// group decides which one wins.
void BuildRuleIndex()
{
    for (int letter = 0; letter < 26; ++letter) {
        // A letter without a rule of its own starts at the punctuation group.
        g_ruleIndex[letter] = kPunctuationStart;
        for (int slot = 0; slot < kRuleSlots; ++slot) {
            const std::string_view match = kPhonemeRules[slot].match;
            if (!match.empty() && match.front() == 'A' + letter) {
                g_ruleIndex[letter] = slot;
                break;
            }
        }
    }
}

std::string TextToPhonemes(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const Framed framed(upper);
    std::string out;
    const int end = framed.Size() - 1; // the trailing blank
    for (int pos = 1; pos < end;) {
        const char c = framed.At(pos);
        int slot = IsLetter(c) ? g_ruleIndex[c - 'A'] : kPunctuationStart;
        // A character that no rule fits adds no phonemes and is stepped over, so the loop still
        // moves forward.
        int advance = 1;
        // An empty match ends the group; the slot bound also stops the walk at the end of the
        // table.
        for (; slot < kRuleSlots && !kPhonemeRules[slot].match.empty(); ++slot) {
            const PhonemeRule& rule = kPhonemeRules[slot];
            const int after = pos + static_cast<int>(rule.match.size());
            // The contexts are only looked at, not consumed: the left one is read back from pos -
            // 1 and the right one on from the end of the match. Only the match itself moves pos.
            if (!framed.MatchesAt(pos, rule.match) || !LeftFits(framed, rule.left, pos - 1)
                || !RightFits(framed, rule.right, after))
                continue;
            out += rule.phonemes;
            advance = static_cast<int>(rule.match.size());
            break;
        }
        pos += advance;
    }
    // The cut counts characters and may fall inside the phonemes of one rule.
    if (out.size() > kMaxPhonemes)
        out.resize(kMaxPhonemes);
    return out;
}

} // namespace spell
