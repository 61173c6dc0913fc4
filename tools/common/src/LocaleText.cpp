#include <tools/LocaleText.h>

#include <pravane/kernel/CodePages.h>
#include <tools/CommandLine.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <utility>

namespace tools {

namespace {

// The locale's side of a conversion speaks UTF-16 as the platform's code pages give it.
constexpr const char* kUnicode = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One conversion from an encoding to another, closed when done.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : m_convert(iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_convert);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False when the C library knows one of the encodings not.
    bool IsOpen() const { return m_convert != reinterpret_cast<iconv_t>(-1); }

    // Appends `text` converted to `out`. A sequence that is invalid or has no counterpart (an
    // incomplete one at the end too) stops it: false, with the sequence's offset in `stoppedAt`.
    bool Convert(std::string_view text, std::string& out, size_t* stoppedAt)
    {
        iconv(m_convert, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data()); // iconv's signature; it does not write there
        size_t left = text.size();
        for (;;) {
            char* to = m_buffer.get();
            size_t room = kBufferSize;
            const size_t result = left > 0 ? iconv(m_convert, &in, &left, &to, &room)
                                           : iconv(m_convert, nullptr, nullptr, &to, &room);
            const int error = errno;
            out.append(m_buffer.get(), size_t(to - m_buffer.get()));
            if (result != size_t(-1) && left == 0)
                return true;
            if (result == size_t(-1) && error != E2BIG) {
                *stoppedAt = text.size() - left;
                return false;
            }
        }
    }

private:
    iconv_t m_convert;
    // The C library converts ahead into buffers of its own and, when the output is full, does
    // the piece again up to where it stopped: a small output costs many times the text.
    static constexpr size_t kBufferSize = 64 * 1024;
    std::unique_ptr<char[]> m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
};

std::string CodePointName(uint32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return name;
}

std::string ByteName(unsigned char byte)
{
    char name[16];
    std::snprintf(name, sizeof name, "byte 0x%02X", unsigned(byte));
    return name;
}

char16_t UnitAt(std::string_view utf16, size_t byte)
{
    char16_t unit;
    std::memcpy(&unit, utf16.data() + byte, sizeof unit);
    return unit;
}

// What the platform's ANSI page makes of each byte, asked once per page and thread.
struct PageBytes {
    UINT page = 0;
    bool doubleByte = false;
    std::array<bool, 256> lead {};
    std::array<bool, 256> undefined {};
    std::array<char16_t, 256> unit {}; // of each single byte
};

const PageBytes& CurrentPageBytes()
{
    thread_local PageBytes bytes;
    const UINT page = GetACP();
    if (bytes.page != page) {
        bytes.page = page;
        bytes.doubleByte = false;
        for (unsigned b = 0; b < 256; ++b) {
            bytes.lead[b] = IsDBCSLeadByteEx(page, BYTE(b));
            bytes.undefined[b] = !kernel::IsDefinedByte(page, BYTE(b));
            const char single = char(b);
            if (!bytes.lead[b])
                MultiByteToWideChar(page, 0, &single, 1, reinterpret_cast<LPWSTR>(&bytes.unit[b]), 1);
            bytes.doubleByte = bytes.doubleByte || bytes.lead[b];
        }
    }
    return bytes;
}

// The page's text in UTF-16 through the platform's conversion: one unit a character, a byte the
// page leaves undefined or a broken pair as U+FFFD.
std::u16string PageToUnits(std::string_view text)
{
    std::u16string units;
    if (text.empty())
        return units;
    const int size = static_cast<int>(text.size());
    units.resize(text.size());
    const int count
        = MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<LPWSTR>(units.data()), size);
    units.resize(static_cast<size_t>(std::max(count, 0)));
    return units;
}

// The page's bytes for one character of UTF-16 (one unit or a surrogate pair); nothing when the
// page lacks it.
std::optional<std::string> UnitsToPage(const char16_t* units, int count)
{
    char bytes[8];
    BOOL lacked = FALSE;
    const int length = WideCharToMultiByte(
        CP_ACP, 0, reinterpret_cast<LPCWSTR>(units), count, bytes, sizeof bytes, nullptr, &lacked);
    if (length <= 0 || lacked)
        return std::nullopt;
    // A byte the page leaves undefined is no character of it, though it comes back as one.
    const PageBytes& page = CurrentPageBytes();
    if (length == 1 && page.undefined[uint8_t(bytes[0])])
        return std::nullopt;
    return std::string(bytes, size_t(length));
}

// A locale's encoding without a converter leaves nothing to convert to: text would go through
// as the code page's bytes. A tool that speaks text stops at once, before it writes what it
// read. (A page PRAVANE_ACP names that no converter opens stops every tool: CommandLine.)
void StopUnlessConverted(const std::string& codeset)
{
    if (codeset.empty() || Converter(codeset, kUnicode).IsOpen())
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: the locale's encoding (%s) has no converter; no text is converted\n",
        program_invocation_short_name, codeset.c_str());
    std::exit(1);
}

} // namespace

void UnshownCharacters::Add(std::string name)
{
    ++count;
    if (std::find(named.begin(), named.end(), name) != named.end())
        return;
    if (named.size() < kNamed)
        named.push_back(std::move(name));
    else
        more = true;
}

LocaleText::LocaleText()
{
    if (const locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t(0))) {
        const std::string codeset = nl_langinfo_l(CODESET, user);
        freelocale(user);
        if (codeset != "ANSI_X3.4-1968" && codeset != "ASCII")
            m_codeset = codeset;
    } // else a locale the system lacks: as the C locale
    StopUnlessConverted(m_codeset);
}

LocaleText::LocaleText(std::string codeset)
    : m_codeset(std::move(codeset))
{
    StopUnlessConverted(m_codeset);
}

std::optional<std::string> LocaleText::FromInput(std::string_view input, std::string* why) const
{
    return Convert(input, false, why);
}

std::optional<std::string> LocaleText::FromFileText(std::string_view input, std::string* why) const
{
    return Convert(input, true, why);
}

std::optional<std::string> LocaleText::Convert(
    std::string_view input, bool bytesOfThePage, std::string* why) const
{
    if (m_codeset.empty())
        return std::string(input);
    Converter toUnicode(kUnicode, m_codeset);
    std::string unicode;
    size_t stoppedAt = 0;
    if (!toUnicode.Convert(input, unicode, &stoppedAt)) {
        if (bytesOfThePage)
            return std::string(input);
        *why = "\"" + std::string(input) + "\" is not text in the locale's encoding (" + m_codeset
            + "): byte " + std::to_string(stoppedAt + 1) + " is wrong";
        return std::nullopt;
    }
    // A character at a time, to name the one the page lacks.
    std::string text;
    for (size_t at = 0; at + 2 <= unicode.size();) {
        char16_t units[2] = { UnitAt(unicode, at), 0 };
        const bool pair = units[0] >= 0xD800 && units[0] <= 0xDBFF && at + 4 <= unicode.size();
        if (pair)
            units[1] = UnitAt(unicode, at + 2);
        const std::optional<std::string> bytes = UnitsToPage(units, pair ? 2 : 1);
        if (!bytes) {
            const uint32_t code
                = pair ? 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00) : units[0];
            *why = "\"" + std::string(input) + "\" holds " + CodePointName(code)
                + ", a character the documents' code page (" + std::to_string(GetACP()) + ") cannot hold";
            return std::nullopt;
        }
        text += *bytes;
        at += pair ? 4 : 2;
    }
    return text;
}

std::string LocaleText::ToOutput(std::string_view text, UnshownCharacters* unshown) const
{
    if (m_codeset.empty())
        return std::string(text);
    Converter toLocale(m_codeset, kUnicode);
    const PageBytes& page = CurrentPageBytes();
    std::string out;
    // Units the locale's encoding may show; one it lacks is a '?', named.
    const auto show = [&](std::u16string_view units) {
        std::string_view rest(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
        size_t stoppedAt = 0;
        while (!toLocale.Convert(rest, out, &stoppedAt)) {
            out += '?';
            if (unshown)
                unshown->Add(CodePointName(UnitAt(rest, stoppedAt)));
            rest.remove_prefix(stoppedAt + sizeof(char16_t));
        }
    };
    // In pieces of whole characters, each a lead byte with the byte after it or a single byte.
    constexpr size_t kPiece = 64 * 1024;
    while (!text.empty()) {
        size_t end = std::min(text.size(), kPiece);
        if (page.doubleByte) {
            const size_t most = end;
            for (end = 0; end < most;)
                end += page.lead[uint8_t(text[end])] && end + 1 < text.size() ? 2 : 1;
        }
        const std::string_view piece = text.substr(0, end);
        // A single-byte page's units come from its table, as the platform's conversion gives them.
        std::u16string units;
        if (page.doubleByte) {
            units = PageToUnits(piece);
        } else {
            units.resize(piece.size());
            std::transform(
                piece.begin(), piece.end(), units.begin(), [&](char c) { return page.unit[uint8_t(c)]; });
        }
        size_t shownFrom = 0;
        for (size_t unit = 0, at = 0; unit < units.size(); ++unit) {
            const uint8_t first = uint8_t(piece[at]);
            const bool broken = page.lead[first] && units[unit] == 0xFFFD;
            // A broken pair whose second byte is ASCII leaves that byte a character of its own.
            at += page.lead[first] && at + 1 < piece.size() && (!broken || uint8_t(piece[at + 1]) >= 0x80)
                ? 2
                : 1;
            if (!broken && !page.undefined[first])
                continue;
            show(std::u16string_view(units).substr(shownFrom, unit - shownFrom));
            shownFrom = unit + 1;
            out += '?';
            if (unshown)
                unshown->Add(ByteName(first));
        }
        show(std::u16string_view(units).substr(shownFrom));
        text.remove_prefix(end);
    }
    return out;
}

LocaleOutput::LocaleOutput(LocaleText locale)
    : m_locale(std::move(locale))
{
}

std::string LocaleOutput::operator()(std::string_view text)
{
    return m_locale.ToOutput(text, &m_unshown);
}

int LocaleOutput::Said(const CommandLine& cli, int status) const
{
    if ((status != 0 && status != kSomethingLeftOut) || m_unshown.count == 0)
        return status;
    std::string message = std::to_string(m_unshown.count)
        + (m_unshown.count == 1 ? " character" : " characters") + " the locale's encoding ("
        + m_locale.Encoding() + ") cannot show, printed as \"?\":";
    for (const std::string& name : m_unshown.named)
        message += " " + name;
    if (m_unshown.more)
        message += " ...";
    cli.Fail(message);
    return kSomethingLeftOut;
}

} // namespace tools
