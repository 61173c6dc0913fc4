// Decoding of A-function strings for the font engine.
#include "TextDecode.h"

#include <win32/CodePages.h>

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

} // namespace

const std::array<char16_t, 256>* ByteTable(CharEncoding encoding)
{
    static const std::array<char16_t, 256> symbol = MakeSymbolTable(CharEncoding::Symbol);
    static const std::array<char16_t, 256> wingdings = MakeSymbolTable(CharEncoding::Wingdings);
    switch (encoding) {
    case CharEncoding::Symbol:
        return &symbol;
    case CharEncoding::Wingdings:
        return &wingdings;
    case CharEncoding::CodePage:
        break;
    }
    return CodePageTable(GetACP());
}

DecodedText DecodeText(std::string_view bytes, CharEncoding encoding)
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
    const UINT codePage = GetACP();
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

char16_t DecodeCharCode(UINT code, CharEncoding encoding)
{
    if (code > 0xFF && encoding == CharEncoding::CodePage) {
        char pair[2] = { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
        return DecodeText(std::string_view(pair, 2), encoding).chars.front();
    }
    char single = static_cast<char>(code & 0xFF);
    return DecodeText(std::string_view(&single, 1), encoding).chars.front();
}

} // namespace gdi
