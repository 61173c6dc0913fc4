#include "RtfCodePage.h"

#include <win32/CodePages.h>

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

bool RtfCodePage::SetDocumentPage(int number)
{
    const auto page = static_cast<UINT>(number);
    if (number <= 0 || MultiByteToWideChar(page, 0, "a", 1, nullptr, 0) <= 0)
        return false;
    m_page = page;
    m_sameAsAnsi = page == GetACP();
    m_lead = -1;
    return true;
}

std::string RtfCodePage::FromDocument(unsigned char byte, UINT page, uint32_t* lacking)
{
    if (page == 0)
        page = m_page;
    if (m_lead < 0 && (page == m_page ? m_sameAsAnsi : page == GetACP()))
        return std::string(1, static_cast<char>(byte));
    char bytes[2];
    int count = 0;
    if (m_lead >= 0 && m_leadPage == page) {
        bytes[count++] = static_cast<char>(m_lead);
        m_lead = -1;
    } else if (IsDBCSLeadByteEx(page, byte)) {
        m_lead = byte;
        m_leadPage = page;
        return {};
    }
    m_lead = -1; // a lead byte of another page is dropped
    bytes[count++] = static_cast<char>(byte);
    WCHAR units[2];
    const int length = MultiByteToWideChar(page, 0, bytes, count, units, 2);
    return length > 0 ? AnsiOf(units, length, "?", lacking) : "?";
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
            return MultiByteToWideChar(entry.page, 0, "a", 1, nullptr, 0) > 0 ? entry.page : 0;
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
