// Code-page tables generated from iconv at first use, and the choice of the current pages.
#include "CodePageTables.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/CodePages.h>
#include <win32/CodePages.h>

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace kernel {

namespace {

constexpr UINT kDefaultAnsi = 1252;
constexpr UINT kDefaultOem = 437;
constexpr char16_t kReplacement = 0xFFFD;
// The page whose letters with a tone mark the platform writes as a base letter and a combining
// mark where it has no byte for them.
constexpr UINT kDecomposingPage = 1258;

constexpr UINT kMacRoman = 10000;

// The C library's name of a page's converter: "CP" and its number, but for the pages it knows
// only by a name of their own.
std::string ConverterName(UINT number)
{
    return number == kMacRoman ? "MACINTOSH" : "CP" + std::to_string(number);
}

// Bytes whose character the C library gives otherwise than the page's vendor: its Mac Roman has
// the Greek capital delta for the increment sign and a private code of its own for the Apple logo.
constexpr struct {
    UINT page;
    BYTE byte;
    char16_t unit;
} kVendorCharacters[] = { { kMacRoman, 0xC6, 0x2206 }, { kMacRoman, 0xF0, 0xF8FF } };

// Converts one byte sequence with a fresh shift state.
enum class Conversion { Done, Incomplete, Invalid };

class Converter {
public:
    explicit Converter(UINT number)
        : m_cd(iconv_open("UTF-16LE", ConverterName(number).c_str()))
    {
    }
    ~Converter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Done only when all of `bytes` became exactly one UTF-16 unit.
    Conversion Convert(const BYTE* bytes, size_t length, char16_t& unit)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in[2] = { static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0' };
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = length;
        size_t outLeft = sizeof(out);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return errno == EINVAL ? Conversion::Incomplete : Conversion::Invalid;
        // The converters of 1255 and 1258 hold a base letter back for a combining mark that may
        // follow; flushing gives it, so that each byte stands for its own character.
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return Conversion::Invalid;
        if (inLeft != 0 || sizeof(out) - outLeft != 2)
            return Conversion::Invalid;
        unit = static_cast<char16_t>(kernel::LoadLE<uint16_t>(reinterpret_cast<const uint8_t*>(out)));
        return Conversion::Done;
    }

private:
    iconv_t m_cd;
};

// Case and class follow Unicode through the C library's UTF-8 locale; null leaves ASCII rules.
locale_t UnicodeLocale()
{
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

std::mutex g_tablesMutex;

std::map<UINT, std::unique_ptr<CodePage>>& Tables()
{
    // Never destroyed: conversions may run while other libraries' statics are torn down.
    static auto* tables = new std::map<UINT, std::unique_ptr<CodePage>>();
    return *tables;
}

// Looks up or builds a page; null when unsupported. Unsupported pages are remembered as null.
const CodePage* Lookup(UINT number)
{
    std::lock_guard lock(g_tablesMutex);
    auto& tables = Tables();
    auto it = tables.find(number);
    if (it == tables.end())
        it = tables.emplace(number, CodePage::Build(number)).first;
    return it->second.get();
}

// The page the variable names, or `fallback` when it is unset or names no page the platform
// converts; `refused` says which of the two the fallback stands for.
UINT PageFromEnvironment(const char* name, UINT fallback, bool& refused)
{
    refused = false;
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    refused = *end != '\0' || number == 0 || number > 0xFFFF || !Lookup(static_cast<UINT>(number));
    return refused ? fallback : static_cast<UINT>(number);
}

// The current pages and their tables, read by every character function without a lock. Each is
// built when first asked for: a program that never converts OEM text never builds that page.
struct CurrentPages {
    std::atomic<const CodePage*> ansi { nullptr };
    std::atomic<const CodePage*> oem { nullptr };
    // The ANSI page is the default because PRAVANE_ACP names a page the platform lacks.
    std::atomic<bool> ansiRefused { false };
};

CurrentPages& Current()
{
    static CurrentPages pages;
    return pages;
}

const CodePage& CurrentOrDefault(
    std::atomic<const CodePage*>& current, const char* variable, UINT fallback, std::atomic<bool>* refused)
{
    const CodePage* page = current.load();
    if (page)
        return *page;
    bool fellBack = false;
    const CodePage* chosen = Lookup(PageFromEnvironment(variable, fallback, fellBack));
    // A page set meanwhile (SetCodePages) wins over the default.
    if (!current.compare_exchange_strong(page, chosen))
        return *page;
    if (refused)
        *refused = fellBack;
    return *chosen;
}

} // namespace

CodePage::CodePage(UINT number)
    : m_number(number)
    , m_encode(0x10000, kUnmapped)
{
}

std::unique_ptr<CodePage> CodePage::Build(UINT number)
{
    Converter converter(number);
    if (!converter.Valid())
        return nullptr;
    std::unique_ptr<CodePage> page(new CodePage(number));
    for (unsigned b = 0; b < 256; ++b) {
        const BYTE byte = static_cast<BYTE>(b);
        char16_t unit = 0;
        switch (converter.Convert(&byte, 1, unit)) {
        case Conversion::Done:
            page->m_single[b] = unit;
            page->m_singleDefined[b] = true;
            break;
        case Conversion::Incomplete:
            page->m_pairs.emplace_back().fill(kReplacement);
            page->m_pairIndex[b] = static_cast<BYTE>(page->m_pairs.size());
            break;
        case Conversion::Invalid:
            // A byte the page leaves undefined stands for the code point of its value, as the
            // platform treats 0x81 in 1252; such text survives a round trip.
            page->m_single[b] = static_cast<char16_t>(b);
            break;
        }
    }
    for (const auto& vendor : kVendorCharacters) {
        if (vendor.page == number)
            page->m_single[vendor.byte] = vendor.unit;
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (page->m_pairIndex[b] != 0 || !page->m_singleDefined[b])
            continue;
        if (page->m_encode[page->m_single[b]] == kUnmapped)
            page->m_encode[page->m_single[b]] = static_cast<uint16_t>(b);
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (page->m_pairIndex[lead] == 0)
            continue;
        auto& row = page->m_pairs[page->m_pairIndex[lead] - 1];
        for (unsigned trail = 1; trail < 256; ++trail) {
            const BYTE pair[2] = { static_cast<BYTE>(lead), static_cast<BYTE>(trail) };
            char16_t unit = 0;
            if (converter.Convert(pair, 2, unit) != Conversion::Done)
                continue;
            row[trail] = unit;
            if (page->m_encode[unit] == kUnmapped)
                page->m_encode[unit] = static_cast<uint16_t>(lead << 8 | trail);
        }
    }
    // Undefined single bytes decode to their own value; map those code points back only where
    // no defined character claimed them.
    for (unsigned b = 0; b < 256; ++b) {
        if (page->m_pairIndex[b] == 0 && !page->m_singleDefined[b] && page->m_encode[b] == kUnmapped)
            page->m_encode[b] = static_cast<uint16_t>(b);
    }
    page->BuildCaseAndClass();
    if (number == kDecomposingPage)
        page->BuildDecompositions();
    return page;
}

// The letters the page lacks that its converter writes as two bytes, each a character of the
// page's own: a base letter and a combining mark.
void CodePage::BuildDecompositions()
{
    const iconv_t cd = iconv_open(ConverterName(m_number).c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    for (unsigned unit = 0x80; unit < 0x10000; ++unit) {
        if (m_encode[unit] != kUnmapped || (unit >= 0xD800 && unit < 0xE000))
            continue;
        char in[2] = { static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8) };
        char out[4];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = sizeof(in);
        size_t outLeft = sizeof(out);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)
            || iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)
            || sizeof(out) - outLeft != 2)
            continue;
        const auto base = static_cast<BYTE>(out[0]);
        const auto mark = static_cast<BYTE>(out[1]);
        if (m_singleDefined[base] && m_singleDefined[mark])
            m_decomposed.emplace(static_cast<char16_t>(unit), static_cast<uint16_t>(base << 8 | mark));
    }
    iconv_close(cd);
}

uint16_t CodePage::Decomposed(char16_t unit) const
{
    const auto found = m_decomposed.find(unit);
    return found == m_decomposed.end() ? kUnmapped : found->second;
}

void CodePage::BuildCaseAndClass()
{
    const locale_t locale = UnicodeLocale();
    for (unsigned b = 0; b < 256; ++b) {
        const BYTE byte = static_cast<BYTE>(b);
        m_upper[b] = m_lower[b] = byte;
        if (IsLeadByte(byte) || !m_singleDefined[b])
            continue;
        const wint_t c = m_single[b];
        wint_t upper = c, lower = c;
        BYTE cls = 0;
        if (locale) {
            upper = towupper_l(c, locale);
            lower = towlower_l(c, locale);
            cls = (iswalpha_l(c, locale) ? kAlpha : 0) | (iswdigit_l(c, locale) ? kDigit : 0)
                | (iswupper_l(c, locale) ? kUpper : 0) | (iswlower_l(c, locale) ? kLower : 0);
        } else if (c < 0x80) {
            const bool isUpper = c >= 'A' && c <= 'Z';
            const bool isLower = c >= 'a' && c <= 'z';
            upper = isLower ? c - 0x20 : c;
            lower = isUpper ? c + 0x20 : c;
            cls = (isUpper || isLower ? kAlpha : 0) | (c >= '0' && c <= '9' ? kDigit : 0)
                | (isUpper ? kUpper : 0) | (isLower ? kLower : 0);
        }
        m_class[b] = cls;
        // A case partner outside this page's single bytes leaves the byte as it is.
        if (upper < 0x10000 && m_encode[upper] < 0x100 && !IsLeadByte(static_cast<BYTE>(m_encode[upper])))
            m_upper[b] = static_cast<BYTE>(m_encode[upper]);
        if (lower < 0x10000 && m_encode[lower] < 0x100 && !IsLeadByte(static_cast<BYTE>(m_encode[lower])))
            m_lower[b] = static_cast<BYTE>(m_encode[lower]);
    }
}

size_t CodePage::CharLength(const BYTE* text, size_t available) const
{
    return (available >= 2 && IsLeadByte(text[0]) && text[1] != 0) ? 2 : 1;
}

CodePage::Decoded CodePage::Decode(const BYTE* text, size_t available) const
{
    const BYTE first = text[0];
    if (!IsLeadByte(first))
        return { m_single[first], 1, true };
    if (available < 2)
        return { kReplacement, 1, false };
    const char16_t unit = m_pairs[m_pairIndex[first] - 1][text[1]];
    if (unit != kReplacement)
        return { unit, 2, true };
    // A broken pair: an ASCII second byte stays a character of its own.
    return { kReplacement, text[1] < 0x80 ? size_t { 1 } : size_t { 2 }, false };
}

const CodePage* CodePage::For(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
        return &Ansi();
    case CP_OEMCP:
        return &Oem();
    default:
        return Lookup(codePage);
    }
}

const CodePage& CodePage::Ansi()
{
    return CurrentOrDefault(Current().ansi, "PRAVANE_ACP", kDefaultAnsi, &Current().ansiRefused);
}
const CodePage& CodePage::Oem()
{
    return CurrentOrDefault(Current().oem, "PRAVANE_OEMCP", kDefaultOem, nullptr);
}

UINT CurrentAnsiCodePage()
{
    return CodePage::Ansi().Number();
}
UINT CurrentOemCodePage()
{
    return CodePage::Oem().Number();
}

bool SetCodePages(UINT ansiCodePage, UINT oemCodePage)
{
    const CodePage* ansi = Lookup(ansiCodePage);
    const CodePage* oem = Lookup(oemCodePage);
    if (!ansi || !oem)
        return false;
    Current().ansi = ansi;
    Current().oem = oem;
    Current().ansiRefused = false;
    return true;
}

bool IsCodePageSupported(UINT codePage)
{
    return Lookup(codePage) != nullptr;
}

void ResetCodePages()
{
    bool refused = false;
    Current().ansi = Lookup(PageFromEnvironment("PRAVANE_ACP", kDefaultAnsi, refused));
    Current().ansiRefused = refused;
    Current().oem = Lookup(PageFromEnvironment("PRAVANE_OEMCP", kDefaultOem, refused));
}

bool IsDefinedByte(UINT codePage, BYTE byte)
{
    const CodePage* page = CodePage::For(codePage);
    return page && page->IsDefined(byte);
}

std::string RefusedAnsiPageSetting()
{
    CodePage::Ansi(); // chosen now, if no conversion chose it yet
    const char* text = std::getenv("PRAVANE_ACP");
    return Current().ansiRefused && text ? text : std::string();
}

} // namespace kernel
