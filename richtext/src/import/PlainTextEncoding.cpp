#include "PlainTextEncoding.h"

#include <jvword32/ImportReport.h>

#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace richtext {

namespace {

// The runs of bad bytes named one by one; past them the rest are one count.
constexpr size_t kNamedBadRuns = 16;

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

enum class UnitOrder { LittleEndian, BigEndian };

// Appends the character in the ANSI code page, or "?" counted in `report` when the page lacks it.
void AppendAnsi(std::string& text, char32_t code, ImportReport& report)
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

// Names bytes in the report's damage (those that are no character, or UTF-8 read in the page): a
// run at a time, then the rest as one count, so that a long damaged file gives a short report.
class BadBytes {
public:
    BadBytes(ImportReport& report, ImportDamage::Kind named, ImportDamage::Kind more)
        : m_report(report)
        , m_named(named)
        , m_more(more)
    {
    }
    void Add(size_t offset, size_t count)
    {
        std::vector<ImportDamage>& damage = m_report.damage;
        if (m_last < damage.size()) {
            ImportDamage& last = damage[m_last];
            if (last.kind == m_more || last.offset + last.count == offset) {
                last.count += count;
                return;
            }
        }
        const bool named = ++m_runs <= kNamedBadRuns;
        m_last = damage.size();
        damage.push_back({ named ? m_named : m_more, offset, count });
    }

private:
    ImportReport& m_report;
    ImportDamage::Kind m_named;
    ImportDamage::Kind m_more;
    size_t m_last = SIZE_MAX; // the damage entry the bytes go to
    size_t m_runs = 0;
};

std::string Utf8ToAnsi(std::string_view bytes, ImportReport& report)
{
    const size_t start
        = bytes.starts_with(kernel::kUtf8ByteOrderMark) ? kernel::kUtf8ByteOrderMark.size() : 0;
    std::string text;
    text.reserve(bytes.size() - start);
    BadBytes bad(report, ImportDamage::Kind::NotUtf8, ImportDamage::Kind::MoreNotUtf8);
    for (size_t at = start; at < bytes.size();) {
        const size_t ascii = kernel::SkipAscii(bytes, at);
        text.append(bytes.substr(at, ascii - at));
        if ((at = ascii) == bytes.size())
            break;
        const kernel::Utf8Step step = kernel::DecodeUtf8(bytes, at);
        if (step.kind == kernel::Utf8Step::Kind::Character) {
            AppendAnsi(text, step.character, report);
        } else {
            // The ANSI code pages lack U+FFFD, the replacement character: each byte becomes "?".
            bad.Add(at, step.length);
            text.append(step.length, '?');
        }
        at += step.length;
    }
    return text;
}

// Text read in the code page as it is: each well-formed UTF-8 character in it is named, since the
// text mixes them with bytes that are no UTF-8 and could be either.
std::string NamingUtf8(std::string bytes, ImportReport& report)
{
    BadBytes named(report, ImportDamage::Kind::Utf8InCodePage, ImportDamage::Kind::MoreUtf8InCodePage);
    for (size_t at = kernel::SkipAscii(bytes, 0); at < bytes.size(); at = kernel::SkipAscii(bytes, at)) {
        const kernel::Utf8Step step = kernel::DecodeUtf8(bytes, at);
        if (step.kind == kernel::Utf8Step::Kind::Character)
            named.Add(at, step.length);
        at += step.length;
    }
    return bytes;
}

bool IsSurrogateLead(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xE000;
}

std::string Utf16ToAnsi(std::string_view bytes, UnitOrder order, ImportReport& report)
{
    const auto unitAt = [bytes, order](size_t at) {
        const auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
        return order == UnitOrder::LittleEndian ? static_cast<char16_t>(first | second << 8)
                                                : static_cast<char16_t>(second | first << 8);
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    BadBytes bad(report, ImportDamage::Kind::NotUtf16, ImportDamage::Kind::MoreNotUtf16);
    size_t at = kUtf16LittleEndianMark.size();
    for (; bytes.size() - at >= 2; at += 2) {
        const char16_t unit = unitAt(at);
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else if (!IsSurrogate(unit)) {
            AppendAnsi(text, unit, report);
        } else if (IsSurrogateLead(unit) && bytes.size() - at >= 4 && IsSurrogate(unitAt(at + 2))
            && !IsSurrogateLead(unitAt(at + 2))) {
            AppendAnsi(text,
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(unitAt(at + 2)) - 0xDC00), report);
            at += 2;
        } else {
            bad.Add(at, 2);
            text += '?';
        }
    }
    if (at < bytes.size()) {
        bad.Add(at, 1); // half a unit at the end
        text += '?';
    }
    return text;
}

} // namespace

std::string TextInAnsi(std::string bytes, ImportReport& report)
{
    if (bytes.starts_with(kUtf16LittleEndianMark))
        return Utf16ToAnsi(bytes, UnitOrder::LittleEndian, report);
    if (bytes.starts_with(kUtf16BigEndianMark))
        return Utf16ToAnsi(bytes, UnitOrder::BigEndian, report);
    if (kernel::IsUtf8Text(bytes))
        return Utf8ToAnsi(bytes, report);
    return NamingUtf8(std::move(bytes), report);
}

} // namespace richtext
