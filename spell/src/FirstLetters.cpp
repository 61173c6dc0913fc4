// The first letters each suggestion mode tries for a word's first character. OEM code page 437
// bytes are written as escapes; a literal is split wherever an escape is followed by a hex digit.
#include "Suggest.h"

#include <array>

namespace spell {

namespace {

struct FirstLetterRow {
    std::string_view firsts; // the first characters the row serves
    std::string_view letters; // the letters to try, in order
};

constexpr FirstLetterRow kRegularRows[] = {
    { "\x83\x85\x8E\x8F\x92\xA0"
      "A",
        "EDA\x83\x85\x8E\x8F\x92\xA0" },
    { "B", "PVNB" },
    { "\x80"
      "C",
        "SXVC\x80" },
    { "D", "FD" },
    { "\x88\x89\x8A\x90"
      "E",
        "IWRE\x88\x89\x8A\x90\x8B\x8C\x8D\xA1" },
    { "F", "DGF" },
    { "G", "JG" },
    { "H", "JGH" },
    { "\x8B\x8C\x8D\xA1"
      "I",
        "EOUI\x96\x9A\xA3\x88\x89\x8A\x90\x99\x93\x95\xA2"
        "Y\x98" },
    { "J", "GJ" },
    { "K", "CLJK" },
    { "L", "KL" },
    { "M", "NM\xA5" },
    { "\xA5"
      "N",
        "MBN\xA5" },
    { "\x93\x95\x99\xA2"
      "O",
        "PIO\x8B\x8C\x8D\xA1\x99\x93\x95\xA2" },
    { "P", "BOP\x99\x93\x95\xA2" },
    { "Q", "WQ" },
    { "R", "ETR\x88\x89\x8A\x90" },
    { "S", "ACDS\x80\x83\x85\x8E\x8F\x92\xA0" },
    { "T", "YRT\x98" },
    { "\x96\x9A\xA3"
      "U",
        "YIU\x96\x9A\xA3\x98" },
    { "V", "BCV\x80\x87" },
    { "W", "QEW\x88\x89\x8A\x90" },
    { "X", "CZX" },
    { "\x98"
      "Y",
        "TUY\x96\x9A\xA3\x98" },
    { "Z", "XZ" },
};

// The regular rows with look-alike letters appended.
constexpr FirstLetterRow kOcrRows[] = {
    { "\x83\x85\x8E\x8F\x92\xA0"
      "A",
        "EDA\x83\x85\x8E\x8F\x92\xA0" },
    { "B", "PVNBE" },
    { "\x80"
      "C",
        "SXVC\x80"
        "O" },
    { "D", "FDOB" },
    { "\x88\x89\x8A\x90"
      "E",
        "IWRE\x88\x89\x8A\x90\x8B\x8C\x8D\xA1"
        "BF" },
    { "F", "DGFE" },
    { "G", "JGO" },
    { "H", "JGH" },
    { "\x8B\x8C\x8D\xA1"
      "I",
        "EOUI\x96\x9A\xA3\x88\x89\x8A\x90\x99\x93\x95\xA2"
        "Y\x98L" },
    { "J", "GJ" },
    { "K", "CLJKE" },
    { "L", "KLI" },
    { "M", "NM\xA5" },
    { "\xA5"
      "N",
        "MBN\xA5" },
    { "\x93\x95\x99\xA2"
      "O",
        "PIO\x8B\x8C\x8D\xA1\x99\x93\x95\xA2"
        "DQ" },
    { "P",
        "BOP\x99\x93\x95\xA2"
        "F" },
    { "Q", "WQOG" },
    { "R",
        "ETR\x88\x89\x8A\x90"
        "FP" },
    { "S", "ACDS\x80\x83\x85\x8E\x8F\x92\xA0" },
    { "T", "YRT\x98IL" },
    { "\x96\x9A\xA3"
      "U",
        "YIU\x96\x9A\xA3\x98O" },
    { "V", "BCV\x80\x87U" },
    { "W", "QEW\x88\x89\x8A\x90" },
    { "X", "CZX" },
    { "\x98"
      "Y",
        "TUY\x96\x9A\xA3\x98P" },
    { "Z", "XZS" },
};

constexpr FirstLetterRow kPhoneticRows[] = {
    { "\x83\x85\x8E\x8F\x92\xA0"
      "A",
        "EDA\x83\x85\x8E\x8F\x92\xA0" },
    { "B", "PVB" },
    { "\x80"
      "C",
        "SXC\x80" },
    { "D", "D" },
    { "\x88\x89\x8A\x90"
      "E",
        "IE\x88\x89\x8A\x90\x8B\x8C\x8D\xA1" },
    { "F", "F" },
    { "G", "JG" },
    { "H", "GH" },
    { "\x8B\x8C\x8D\xA1"
      "I",
        "EIY\x98" },
    { "J", "GJ" },
    { "K", "CK" },
    { "L", "L" },
    { "M", "NM\xA5" },
    { "\xA5"
      "N",
        "MN\xA5" },
    { "\x93\x95\x99\xA2"
      "O",
        "O\x99\x93\x95\xA2" },
    { "P", "BP" },
    { "Q", "Q" },
    { "R", "R" },
    { "S", "CS\x80" },
    { "T", "T" },
    { "\x96\x9A\xA3"
      "U",
        "IU\x96\x9A\xA3" },
    { "V", "V\x80\x87" },
    { "W", "W" },
    { "X", "CZX" },
    { "\x98"
      "Y",
        "Y\x98" },
    { "Z", "XZC" },
};

template <size_t N>
std::string_view Find(const FirstLetterRow (&rows)[N], char first, std::string_view self)
{
    for (const FirstLetterRow& row : rows)
        if (row.firsts.find(first) != std::string_view::npos)
            return row.letters;
    // A first character with no row (digits, punctuation, other bytes) is tried as itself.
    return self;
}

} // namespace

std::string_view FirstLetters(SuggestMode mode, char first)
{
    // The fallback view must outlive the call: one static byte per possible character.
    static const auto kSelf = [] {
        std::array<char, 256> bytes {};
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<char>(i);
        return bytes;
    }();
    const std::string_view self(&kSelf[static_cast<unsigned char>(first)], 1);
    switch (mode) {
    case SuggestMode::Ocr:
        return Find(kOcrRows, first, self);
    case SuggestMode::Phonetic:
        return Find(kPhoneticRows, first, self);
    default:
        return Find(kRegularRows, first, self);
    }
}

} // namespace spell
