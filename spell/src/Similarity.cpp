// Sound keys and block-matching similarity.
#include "Similarity.h"

#include <string>

namespace spell {

namespace {

// SoundKey drops these characters after the first position. Only capitals are listed among the
// plain letters, so lower-case text would give different keys.
bool IsVowelLike(unsigned char c)
{
    switch (c) {
    case 'A':
    case 'E':
    case 'H':
    case 'I':
    case 'O':
    case 'U':
    case 'W':
    case 'Y':
    case '\'':
    case 0x83:
    case 0x85:
    case 0x8E:
    case 0x8F:
    case 0x92:
    case 0xA0: // a with accents, ae
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x90: // e with accents
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0xA1: // i with accents
    case 0x99:
    case 0x93:
    case 0x95:
    case 0xA2: // o with accents
    case 0x96:
    case 0x9A:
    case 0xA3:
    case 0x98: // u with accents, y diaeresis
        return true;
    default:
        return false;
    }
}

// Codes 1 to 6 are byte values, not digit characters: '6' gives 1. Bytes without a group are
// returned unchanged.
char SoundCode(unsigned char c)
{
    switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
    case '6':
    case '8':
        return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
    case 0x80:
    case '3':
    case '4':
    case '5':
    case '9':
        return 2;
    case 'D':
    case 'T':
        return 3;
    case 'L':
    case '2':
        return 4;
    case 'M':
    case 'N':
    case 0xA5:
        return 5;
    case 'R':
        return 6;
    case '0':
        return 'O';
    case '1':
    case '7':
        return 'I';
    default:
        return static_cast<char>(c);
    }
}

// Finds a common block, counts it on both sides and repeats on the text before and after it, so
// matched blocks keep their order. The count adds up in m_matched, so each object serves one
// comparison.
class BlockMatcher {
public:
    BlockMatcher(std::string_view a, std::string_view b)
        : m_a(a)
        , m_b(b)
    {
    }

    unsigned Matched(int s1, int e1, int s2, int e2)
    {
        Match(s1, e1, s2, e2);
        return m_matched;
    }

private:
    // 1-based, as the ranges are.
    char A(int i) const { return m_a[static_cast<size_t>(i - 1)]; }
    char B(int j) const { return m_b[static_cast<size_t>(j - 1)]; }

    void Match(int s1, int e1, int s2, int e2)
    {
        // A range of a single character on either side ends here and adds nothing, so two
        // one-letter words score 0. Empty ranges have their end below their start and fall through
        // the loops.
        if (s1 == e1 || s2 == e2)
            return;
        int l1 = e1, l2 = e2, best = 0, bestI = 0, bestJ = 0;
        for (int i = s1; i <= l1; ++i) {
            for (int j = s2; j <= l2; ++j) {
                // A new best moves i on and lowers l1 inside this loop, so i must be tested again
                // before A(i) is read.
                if (i > l1 || A(i) != B(j))
                    continue;
                int k = 0;
                while (i + k <= l1 && j + k <= l2 && A(i + k) == B(j + k))
                    ++k;
                if (k > best) {
                    bestI = i;
                    bestJ = j;
                    best = k;
                    // The lowered limits bound both the starting positions and how far later runs
                    // may extend.
                    l1 = e1 - best - 1;
                    l2 = e2 - best - 1;
                    i += k;
                }
                j += k;
            }
        }
        if (best == 0)
            return;
        m_matched += 2 * static_cast<unsigned>(best);
        Match(s1, bestI - 1, s2, bestJ - 1);
        Match(bestI + best, e1, bestJ + best, e2);
    }

    std::string_view m_a, m_b;
    unsigned m_matched = 0;
};

} // namespace

// LETTER gives L, 3, 3, 6 and, without the repeat, the key L, 3, 6 followed by padding. The first
// character is kept as it is.
SoundKeyText SoundKey(const SoundKeyText& target, std::string_view text, KeyPad pad)
{
    std::string s;
    if (!text.empty())
        s.push_back(text[0]);
    for (size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsVowelLike(c))
            s.push_back(SoundCode(c));
    }
    // Removes every later copy of a code, not just neighbouring ones. The first character is not
    // compared. Going backwards keeps the positions still to be visited valid after an erase.
    for (size_t j = 1; j < s.size(); ++j)
        for (size_t k = s.size() - 1; k > j; --k)
            if (s[k] == s[j])
                s.erase(k, 1);

    SoundKeyText key {};
    for (size_t i = 0; i < 5; ++i) {
        if (i < s.size())
            key[i] = s[i];
        else
            key[i] = pad == KeyPad::Nul ? '\0' : target[i];
    }
    key[5] = '\0';
    return key;
}

// Compares bytes, so case matters. CAT and CUT match in C and T: 4 * 100 / 6 gives 66, the
// fraction being dropped.
unsigned Similarity(std::string_view a, std::string_view b)
{
    const size_t total = a.size() + b.size();
    if (total == 0)
        return 0;
    BlockMatcher matcher(a, b);
    const unsigned m = matcher.Matched(1, static_cast<int>(a.size()), 1, static_cast<int>(b.size()));
    return m * 100u / static_cast<unsigned>(total);
}

} // namespace spell
