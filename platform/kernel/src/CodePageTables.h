// One code page as tables built from the C library's converters at first use: which bytes lead
// a double-byte character, what each byte or pair means in UTF-16, the way back, and the case
// and class of single-byte characters.
#pragma once

#include <win32/WinTypes.h>

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kernel {

class CodePage {
public:
    // The table of a code page (CP_ACP, CP_OEMCP and CP_THREAD_ACP resolve to the current
    // pages); null when the C library cannot convert it.
    static const CodePage* For(UINT codePage);
    // The current ANSI and OEM pages (the defaults 1252 and 437 ship with the C library).
    static const CodePage& Ansi();
    static const CodePage& Oem();

    UINT Number() const { return m_number; }
    bool IsDoubleByte() const { return !m_pairs.empty(); }
    bool IsLeadByte(BYTE b) const { return m_pairIndex[b] != 0; }
    // False for a single byte the page leaves undefined.
    bool IsDefined(BYTE b) const { return m_singleDefined[b] || IsLeadByte(b); }

    // The byte length of the character at text[0], given `available` bytes (at least 1): 2 for
    // a lead byte followed by a byte other than NUL, else 1.
    size_t CharLength(const BYTE* text, size_t available) const;

    struct Decoded {
        char16_t unit;
        size_t length; // bytes consumed, 1 or 2
        bool valid; // false: a broken sequence, unit is U+FFFD
    };
    Decoded Decode(const BYTE* text, size_t available) const;

    // The bytes of a UTF-16 unit (one byte below 0x100, else lead << 8 | trail); kUnmapped when
    // the page lacks it.
    static constexpr uint16_t kUnmapped = 0xFFFF;
    uint16_t Encode(char16_t unit) const { return m_encode[unit]; }
    // A letter the page lacks but holds as a base letter and a combining mark, as the page's
    // own conversion writes it (Vietnamese tone marks in 1258): base << 8 | mark; else
    // kUnmapped.
    uint16_t Decomposed(char16_t unit) const;

    BYTE ToUpper(BYTE b) const { return m_upper[b]; }
    BYTE ToLower(BYTE b) const { return m_lower[b]; }
    bool IsAlpha(BYTE b) const { return m_class[b] & kAlpha; }
    bool IsAlphaNumeric(BYTE b) const { return m_class[b] & (kAlpha | kDigit); }
    bool IsUpper(BYTE b) const { return m_class[b] & kUpper; }
    bool IsLower(BYTE b) const { return m_class[b] & kLower; }

    // Builds the tables; null when the C library has no converter for the page.
    static std::unique_ptr<CodePage> Build(UINT number);

private:
    enum : BYTE { kAlpha = 1, kDigit = 2, kUpper = 4, kLower = 8 };
    explicit CodePage(UINT number);
    void BuildCaseAndClass();
    void BuildDecompositions();

    UINT m_number;
    std::array<char16_t, 256> m_single {};
    std::array<bool, 256> m_singleDefined {};
    std::array<BYTE, 256> m_pairIndex {}; // 0: not a lead byte, else 1 + row in m_pairs
    std::vector<std::array<char16_t, 256>> m_pairs;
    std::vector<uint16_t> m_encode;
    std::unordered_map<char16_t, uint16_t> m_decomposed;
    std::array<BYTE, 256> m_upper {};
    std::array<BYTE, 256> m_lower {};
    std::array<BYTE, 256> m_class {};
};

// The pages GetACP and GetOEMCP answer.
UINT CurrentAnsiCodePage();
UINT CurrentOemCodePage();

} // namespace kernel
