#include "Utf8Text.h"

#include <jvword32/ImportReport.h>

#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace richtext {

namespace {

bool StartsWithMark(std::span<const uint8_t> bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
        .starts_with(kernel::kUtf8ByteOrderMark);
}

// Past the ASCII bytes from `at`: the index of the next byte with its high bit set, or the end.
size_t SkipAscii(std::span<const uint8_t> bytes, size_t at)
{
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    for (uint64_t eight = 0; at + sizeof eight <= bytes.size(); at += sizeof eight) {
        std::memcpy(&eight, bytes.data() + at, sizeof eight);
        if (eight & kHighBits)
            break;
    }
    while (at < bytes.size() && bytes[at] < 0x80)
        ++at;
    return at;
}

// The length of the well-formed sequence of two to four bytes at `at` (a byte past ASCII); 0
// when none starts there. Overlong forms, surrogates and code points past U+10FFFF are not
// well-formed.
size_t SequenceLength(std::span<const uint8_t> bytes, size_t at)
{
    const uint8_t lead = bytes[at];
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (bytes.size() - at < length || bytes[at + 1] < low || bytes[at + 1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

uint32_t CodePointOf(std::span<const uint8_t> bytes, size_t at, size_t length)
{
    static constexpr uint8_t kLeadBits[] = { 0, 0, 0x1F, 0x0F, 0x07 };
    uint32_t code = bytes[at] & kLeadBits[length];
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (bytes[at + i] & 0x3F);
    return code;
}

// Appends the character in the ANSI code page, or "?" counted in `report` when the page lacks it.
void AppendAnsi(std::string& text, uint32_t code, ImportReport& report)
{
    WCHAR wide[2];
    int units = 1;
    if (code >= 0x10000) {
        wide[0] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
        wide[1] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
        units = 2;
    } else {
        wide[0] = static_cast<WCHAR>(code);
    }
    char ansi[8];
    BOOL lacking = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, units, ansi, sizeof ansi, nullptr, &lacking);
    if (length > 0 && !lacking) {
        text.append(ansi, static_cast<size_t>(length));
    } else {
        report.AddLacking(code);
        text += '?';
    }
}

// Names the bytes that are no UTF-8 in the report's damage: a run at a time, then the rest as
// one count, so that a long damaged file gives a short report.
class BadBytes {
public:
    explicit BadBytes(ImportReport& report)
        : m_report(report)
    {
    }
    void Add(size_t offset)
    {
        std::vector<ImportDamage>& damage = m_report.damage;
        if (m_last < damage.size()) {
            ImportDamage& last = damage[m_last];
            if (last.kind == ImportDamage::Kind::MoreNotUtf8 || last.offset + last.count == offset) {
                ++last.count;
                return;
            }
        }
        const bool named = ++m_runs <= kernel::kMostBadUtf8Bytes;
        m_last = damage.size();
        damage.push_back(
            { named ? ImportDamage::Kind::NotUtf8 : ImportDamage::Kind::MoreNotUtf8, offset, 1 });
    }

private:
    ImportReport& m_report;
    size_t m_last = SIZE_MAX; // the damage entry the bytes go to
    size_t m_runs = 0;
};

} // namespace

std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report)
{
    const size_t start = StartsWithMark(bytes) ? kernel::kUtf8ByteOrderMark.size() : 0;
    std::string text;
    text.reserve(bytes.size() - start);
    BadBytes bad(report);
    for (size_t at = start; at < bytes.size();) {
        const size_t ascii = SkipAscii(bytes, at);
        text.append(reinterpret_cast<const char*>(bytes.data()) + at, ascii - at);
        if ((at = ascii) == bytes.size())
            break;
        if (const size_t length = SequenceLength(bytes, at)) {
            AppendAnsi(text, CodePointOf(bytes, at, length), report);
            at += length;
        } else {
            // The ANSI code pages lack U+FFFD, the replacement character: the byte becomes "?".
            bad.Add(at);
            text += '?';
            ++at;
        }
    }
    return text;
}

} // namespace richtext
