// Decoding of text-function strings for the font engine.
#include "TextDecode.h"

#include <win32/CodePages.h>
#include <win32/GdiText.h>

#include <pravane/kernel/CodePages.h>

#include <map>
#include <memory>
#include <mutex>

namespace gdi {
namespace {

std::array<char16_t, 256> MakeSymbolTable(CharEncoding encoding)
{
    std::array<char16_t, 256> table {};
    for (int b = 0; b < 256; ++b)
        table[b] = SymbolToUnicode(encoding, static_cast<BYTE>(b));
    return table;
}

// The ANSI page's table, made once per page; null for a page with lead bytes.
const std::array<char16_t, 256>* CodePageTable(UINT codePage)
{
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<std::array<char16_t, 256>>> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(codePage);
    if (it != tables.end())
        return it->second.get();
    auto table = std::make_unique<std::array<char16_t, 256>>();
    for (int b = 0; b < 256; ++b) {
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)))
            return tables.emplace(codePage, nullptr).first->second.get();
        char in = static_cast<char>(b);
        WCHAR out = 0;
        (*table)[b] = MultiByteToWideChar(codePage, 0, &in, 1, &out, 1) == 1 ? out : char16_t(b);
    }
    return tables.emplace(codePage, std::move(table)).first->second.get();
}

constexpr WCHAR kSymbolPrivateBase = 0xF000;

bool IsLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

} // namespace

UINT CodePageOfCharset(BYTE charSet)
{
    static constexpr struct {
        BYTE charSet;
        UINT page;
    } kPages[] = { { GREEK_CHARSET, 1253 }, { TURKISH_CHARSET, 1254 }, { VIETNAMESE_CHARSET, 1258 },
        { HEBREW_CHARSET, 1255 }, { ARABIC_CHARSET, 1256 }, { BALTIC_CHARSET, 1257 },
        { RUSSIAN_CHARSET, 1251 }, { THAI_CHARSET, 874 }, { EASTEUROPE_CHARSET, 1250 },
        { SHIFTJIS_CHARSET, 932 }, { HANGUL_CHARSET, 949 }, { JOHAB_CHARSET, 1361 }, { GB2312_CHARSET, 936 },
        { CHINESEBIG5_CHARSET, 950 }, { MAC_CHARSET, 10000 } };
    for (const auto& row : kPages) {
        if (row.charSet == charSet)
            return kernel::IsCodePageSupported(row.page) ? row.page : GetACP();
    }
    return GetACP();
}

const std::array<char16_t, 256>* ByteTable(ByteEncoding encoding)
{
    static const std::array<char16_t, 256> symbol = MakeSymbolTable(CharEncoding::Symbol);
    static const std::array<char16_t, 256> wingdings = MakeSymbolTable(CharEncoding::Wingdings);
    switch (encoding.kind) {
    case CharEncoding::Symbol:
        return &symbol;
    case CharEncoding::Wingdings:
        return &wingdings;
    case CharEncoding::CodePage:
        break;
    }
    return CodePageTable(encoding.codePage);
}

DecodedText DecodeText(std::string_view bytes, ByteEncoding encoding)
{
    DecodedText text;
    text.chars.reserve(bytes.size());
    text.byteStart.reserve(bytes.size());
    if (const std::array<char16_t, 256>* table = ByteTable(encoding)) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            text.chars.push_back((*table)[static_cast<BYTE>(bytes[i])]);
            text.byteStart.push_back(static_cast<int>(i));
        }
        return text;
    }
    // Double-byte page: a lead byte and its trail make one character; a lead byte at the end
    // stands alone and converts as the page converts it.
    const UINT codePage = encoding.codePage;
    for (size_t i = 0; i < bytes.size();) {
        int length = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        WCHAR out = 0;
        if (MultiByteToWideChar(codePage, 0, bytes.data() + i, length, &out, 1) != 1)
            out = u'\uFFFD';
        text.chars.push_back(out);
        text.byteStart.push_back(static_cast<int>(i));
        i += length;
    }
    return text;
}

DecodedText DecodeText(const TextString& text, ByteEncoding encoding)
{
    if (!text.wide)
        return DecodeText(text.bytes, encoding);
    DecodedText decoded;
    decoded.chars.assign(text.units);
    decoded.byteStart.resize(text.units.size());
    for (size_t i = 0; i < text.units.size(); ++i)
        decoded.byteStart[i] = static_cast<int>(i);
    if (encoding.kind != CharEncoding::CodePage) {
        const std::array<char16_t, 256>& table = *ByteTable(encoding);
        for (char16_t& ch : decoded.chars) {
            const std::u16string_view unit(&ch, 1);
            const std::string byte = NarrowText(unit, encoding, nullptr).bytes;
            ch = table[static_cast<BYTE>(byte.front())];
        }
    }
    return decoded;
}

NarrowedText NarrowText(
    std::u16string_view units, ByteEncoding encoding, const INT* advances, std::u16string* lacking)
{
    NarrowedText out;
    const bool symbol = encoding.kind != CharEncoding::CodePage;
    const UINT page = symbol ? CP_ACP : encoding.codePage;
    for (size_t i = 0; i < units.size();) {
        const size_t length = IsLeadSurrogate(units[i]) && i + 1 < units.size() ? 2 : 1;
        const WCHAR unit[2] = { units[i], length == 2 ? units[i + 1] : WCHAR(0) };
        char bytes[8] {};
        BOOL lacked = FALSE;
        int n = 0;
        if (symbol && unit[0] >= kSymbolPrivateBase && unit[0] <= kSymbolPrivateBase + 0xFF) {
            bytes[0] = static_cast<char>(unit[0] - kSymbolPrivateBase);
            n = 1;
        } else {
            n = WideCharToMultiByte(page, 0, unit, static_cast<int>(length), bytes, sizeof bytes, nullptr,
                symbol ? nullptr : &lacked);
        }
        if (n <= 0 || lacked) {
            if (lacking
                && lacking->find(std::u16string_view(units.data() + i, length)) == std::u16string::npos)
                lacking->append(units.data() + i, length);
            bytes[0] = '?';
            n = 1;
        }
        out.bytes.append(bytes, static_cast<size_t>(n));
        if (advances) {
            INT advance = 0;
            for (size_t u = i; u < i + length; ++u)
                advance += advances[u];
            out.advances.push_back(advance);
            out.advances.insert(out.advances.end(), static_cast<size_t>(n - 1), 0);
        }
        i += length;
    }
    return out;
}

char16_t DecodeCharCode(UINT code, ByteEncoding encoding)
{
    if (code > 0xFF && encoding.kind == CharEncoding::CodePage) {
        char pair[2] = { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
        return DecodeText(std::string_view(pair, 2), encoding).chars.front();
    }
    char single = static_cast<char>(code & 0xFF);
    return DecodeText(std::string_view(&single, 1), encoding).chars.front();
}

} // namespace gdi
