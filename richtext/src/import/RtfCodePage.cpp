#include "RtfCodePage.h"

#include <win32/CodePages.h>

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// RTF's \ansi documents are in the Windows-1252 page unless \ansicpg names another.
constexpr UINT kRtfDefaultPage = 1252;

// The code point of one character in UTF-16 units.
uint32_t CodePointOf(const WCHAR* units, int count)
{
    if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) + (uint32_t(units[1]) - 0xDC00);
    return units[0];
}

std::string AnsiOf(const WCHAR* units, int count, const char* fallback, uint32_t* lacking = nullptr)
{
    char bytes[8];
    BOOL lacked = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, units, count, bytes, sizeof bytes, nullptr, &lacked);
    if (length <= 0 || lacked) {
        if (lacking)
            *lacking = CodePointOf(units, count);
        return fallback;
    }
    return std::string(bytes, static_cast<size_t>(length));
}

} // namespace

RtfCodePage::RtfCodePage()
    : m_page(kRtfDefaultPage)
    , m_sameAsAnsi(GetACP() == kRtfDefaultPage)
{
}

UINT RtfCodePage::PageIfConverted(int number)
{
    const auto page = static_cast<UINT>(number);
    return number > 0 && MultiByteToWideChar(page, 0, "a", 1, nullptr, 0) > 0 ? page : 0;
}

bool RtfCodePage::SetDocumentPage(int number)
{
    const UINT page = PageIfConverted(number);
    if (page == 0)
        return false;
    m_page = page;
    m_sameAsAnsi = page == GetACP();
    return true;
}

bool RtfCodePage::SameAsAnsi(UINT page) const
{
    return page == m_page ? m_sameAsAnsi : page == GetACP();
}

bool RtfCodePage::IsLeadByte(UINT page, unsigned char byte)
{
    auto known = std::find_if(m_leadBytes.begin(), m_leadBytes.end(),
        [page](const LeadBytes& bytes) { return bytes.page == page; });
    if (known == m_leadBytes.end()) {
        LeadBytes bytes { page, {} };
        for (unsigned b = 0; b < 256; ++b)
            bytes.lead[b] = IsDBCSLeadByteEx(page, static_cast<BYTE>(b));
        known = m_leadBytes.insert(m_leadBytes.end(), bytes);
    }
    return known->lead[byte];
}

int RtfCodePage::DropWaiting()
{
    const auto count = static_cast<int>(m_waiting.size());
    m_waiting.clear();
    return count;
}

std::string RtfCodePage::FromDocument(unsigned char byte, UINT page, uint32_t* lacking, int& broken)
{
    if (page == 0)
        page = m_page;
    if (!m_waiting.empty() && m_waitingPage != page)
        broken += DropWaiting();
    if (page == CP_UTF8)
        return FromUtf8(byte, lacking, broken);
    if (m_waiting.empty()) {
        // A lead byte waits even in the ANSI page, so that one without its trail byte is caught
        // before it takes the next run's byte for one.
        if (IsLeadByte(page, byte)) {
            m_waiting.assign(1, static_cast<char>(byte));
            m_waitingPage = page;
            return {};
        }
        if (SameAsAnsi(page))
            return std::string(1, static_cast<char>(byte));
        const char single = static_cast<char>(byte);
        WCHAR unit;
        return MultiByteToWideChar(page, 0, &single, 1, &unit, 1) > 0 ? AnsiOf(&unit, 1, "?", lacking) : "?";
    }
    const char pair[2] = { m_waiting[0], static_cast<char>(byte) };
    m_waiting.clear();
    WCHAR units[2];
    const int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, pair, 2, units, 2);
    if (length <= 0) {
        // No character: the lead byte is lost, and an ASCII byte after it stands on its own.
        ++broken;
        if (byte < 0x80)
            return FromDocument(byte, page, lacking, broken);
        ++broken;
        return {};
    }
    return SameAsAnsi(page) ? std::string(pair, 2) : AnsiOf(units, length, "?", lacking);
}

std::string RtfCodePage::FromUtf8(unsigned char byte, uint32_t* lacking, int& broken)
{
    if (!m_waiting.empty()) {
        if (byte >= 0x80 && byte <= 0xBF) {
            m_waiting += static_cast<char>(byte);
            if (m_waiting.size() < m_waitingFor)
                return {};
            const std::string character = std::exchange(m_waiting, {});
            WCHAR units[2];
            // Overlong forms, surrogates and code points past U+10FFFF are no characters.
            const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, character.data(),
                static_cast<int>(character.size()), units, 2);
            if (length > 0)
                return AnsiOf(units, length, "?", lacking);
            broken += static_cast<int>(character.size());
            return {};
        }
        broken += DropWaiting();
    }
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    m_waitingFor = byte >= 0xC2 && byte <= 0xDF ? 2
        : byte >= 0xE0 && byte <= 0xEF          ? 3
        : byte >= 0xF0 && byte <= 0xF4          ? 4
                                                : 0;
    if (m_waitingFor == 0) {
        ++broken;
        return {};
    }
    m_waiting.assign(1, static_cast<char>(byte));
    m_waitingPage = CP_UTF8;
    return {};
}

UINT RtfCodePage::PageOfCharset(int charset)
{
    static constexpr struct {
        int charset;
        UINT page;
    } kPages[] = { { 0, 1252 }, { 77, kMacRomanPage }, { 128, 932 }, { 129, 949 }, { 130, 1361 },
        { 134, 936 }, { 136, 950 }, { 161, 1253 }, { 162, 1254 }, { 163, 1258 }, { 177, 1255 }, { 178, 1256 },
        { 186, 1257 }, { 204, 1251 }, { 222, 874 }, { 238, 1250 }, { 254, kDosPage },
        { 255, kDosLatinPage } };
    for (const auto& entry : kPages) {
        if (entry.charset == charset)
            return PageIfConverted(static_cast<int>(entry.page));
    }
    return 0;
}

std::string RtfCodePage::FromUnicode(int unicode)
{
    if (unicode < 0x80)
        return std::string(1, static_cast<char>(unicode));
    const auto unit = static_cast<WCHAR>(unicode);
    return AnsiOf(&unit, 1, "");
}

} // namespace richtext
