// Parsing helpers shared by the resource statements.
#include "Reader.h"

#include "Constants.h"

#include <algorithm>
#include <array>

namespace rescomp {

namespace {

uint64_t Unsigned(int64_t value)
{
    return static_cast<uint64_t>(value);
}

} // namespace

Reader::Reader(Lexer& lexer)
    : m_lexer(lexer)
{
}

void Reader::Fail(const Token& at, const std::string& message)
{
    if (m_error.empty())
        m_error = m_lexer.Path() + ":" + std::to_string(at.line) + ": " + message;
}

bool Reader::IsKeyword(const Token& t, const char* keyword)
{
    return t.kind == Token::Kind::Name && t.text == keyword;
}

bool Reader::PeekKeyword(const char* keyword)
{
    return IsKeyword(m_lexer.Peek(), keyword);
}

bool Reader::SkipComma()
{
    if (m_lexer.Peek().kind != Token::Kind::Comma)
        return false;
    m_lexer.Next();
    return true;
}

bool Reader::ExpectComma()
{
    if (SkipComma())
        return true;
    Fail(m_lexer.Peek(), "',' was expected");
    return false;
}

bool Reader::Expect(const char* keyword)
{
    const Token t = m_lexer.Next();
    if (IsKeyword(t, keyword))
        return true;
    Fail(t, std::string(keyword) + " was expected");
    return false;
}

bool Reader::ExpectString(std::string& out)
{
    const Token t = m_lexer.Next();
    if (t.kind != Token::Kind::String) {
        Fail(t, "a quoted string was expected");
        return false;
    }
    out = t.text;
    return true;
}

std::optional<int64_t> Reader::Term()
{
    const Token t = m_lexer.Next();
    if (t.kind == Token::Kind::Number)
        return t.number;
    if (t.kind == Token::Kind::Name) {
        if (std::optional<int64_t> value = StandardConstant(t.text))
            return value;
        Fail(t, "unknown name " + t.text);
        return std::nullopt;
    }
    if (t.kind == Token::Kind::Symbol && (t.text == "~" || t.text == "-")) {
        const std::optional<int64_t> inner = Term();
        if (!inner)
            return std::nullopt;
        return static_cast<int64_t>(t.text == "~" ? ~Unsigned(*inner) : 0 - Unsigned(*inner));
    }
    if (t.kind == Token::Kind::Symbol && t.text == "(") {
        const std::optional<int64_t> inner = Expression();
        if (!inner)
            return std::nullopt;
        const Token close = m_lexer.Next();
        if (close.kind != Token::Kind::Symbol || close.text != ")") {
            Fail(close, "')' was expected");
            return std::nullopt;
        }
        return inner;
    }
    Fail(t, "a number was expected");
    return std::nullopt;
}

// Operators apply left to right, as resource scripts are written; `combine` makes the first
// term OR into the accumulator instead of replacing it.
std::optional<int64_t> Reader::Terms(int64_t accumulator, bool combine)
{
    char op = combine ? '|' : '=';
    for (;;) {
        const bool clear = PeekKeyword("NOT");
        if (clear)
            m_lexer.Next();
        const std::optional<int64_t> term = Term();
        if (!term)
            return std::nullopt;
        if (clear) {
            accumulator &= ~*term;
        } else {
            switch (op) {
            case '=':
                accumulator = *term;
                break;
            case '|':
                accumulator |= *term;
                break;
            case '&':
                accumulator &= *term;
                break;
            // Sums wrap as unsigned values do rather than overflow.
            case '+':
                accumulator = static_cast<int64_t>(Unsigned(accumulator) + Unsigned(*term));
                break;
            case '-':
                accumulator = static_cast<int64_t>(Unsigned(accumulator) - Unsigned(*term));
                break;
            }
        }
        const Token next = m_lexer.Peek();
        if (next.kind == Token::Kind::Symbol
            && std::string_view("|&+-").find(next.text[0]) != std::string_view::npos) {
            op = next.text[0];
            m_lexer.Next();
        } else if (next.kind == Token::Kind::Number && next.number < 0) {
            // "x -5" reads as x minus 5: the lexer took the sign into the number.
            op = '+';
        } else if (IsKeyword(next, "NOT")) {
            op = '|';
        } else {
            return accumulator;
        }
    }
}

std::optional<int64_t> Reader::Expression()
{
    return Terms(0, false);
}

std::optional<uint32_t> Reader::Style(uint32_t base)
{
    const std::optional<int64_t> value = Terms(base, true);
    if (!value)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<int64_t> Reader::Bounded(int64_t low, int64_t high, const char* what)
{
    const Token at = m_lexer.Peek();
    const std::optional<int64_t> value = Expression();
    if (value && (*value < low || *value > high)) {
        Fail(at, std::string(what) + " must lie in " + std::to_string(low) + ".." + std::to_string(high));
        return std::nullopt;
    }
    return value;
}

bool Reader::ToId(const Token& t, ResourceId& out)
{
    if (t.kind == Token::Kind::Number) {
        if (t.number < 0 || t.number > 0xFFFF) {
            Fail(t, "an id must lie in 0..65535");
            return false;
        }
        out = { static_cast<uint16_t>(t.number), {} };
        return true;
    }
    if ((t.kind == Token::Kind::Name || t.kind == Token::Kind::String) && !t.text.empty()) {
        std::string upper = t.text;
        std::transform(upper.begin(), upper.end(), upper.begin(),
            [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        out = { 0, upper };
        return true;
    }
    Fail(t, "a resource name was expected");
    return false;
}

void Reader::SkipLoadOptions()
{
    static constexpr std::array kOptions = { "DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
        "LOADONCALL", "SHARED", "NONSHARED" };
    while (std::any_of(kOptions.begin(), kOptions.end(), [&](const char* o) { return PeekKeyword(o); }))
        m_lexer.Next();
}

std::optional<std::u16string> Utf16FromUtf8(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0
            : (lead >> 5) == 6        ? 1
            : (lead >> 4) == 14       ? 2
            : (lead >> 3) == 30       ? 3
                                      : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
            return std::nullopt;
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

} // namespace rescomp
