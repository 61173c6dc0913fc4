// Escaping of author and schema text for the generated scripts.
#include "ScriptEscaping.h"

#include <pravane/kernel/Paths.h>

#include <cstdio>

namespace jvcgi32::escape {

// Turns raw text into the inside of a Perl, VBScript or SQL literal, byte by byte and without
// shared state; the caller writes the surrounding quotes. SqlIdentifier differs: it gives a
// complete name, bracketed where needed, or refuses. For SQL inside a script the SQL escaping
// comes first and the script's escaping goes over the result.
std::string PerlDoubleQuoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; unsigned, they go out unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
        case '"':
        case '$':
        case '@':
            out += '\\';
            out += c;
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // The longest result, such as \x{1f}, takes six characters and the terminator. The
                // braces keep a following hex digit out of the code.
                char code[8];
                std::snprintf(code, sizeof code, "\\x{%02x}", byte);
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string PerlSingleQuoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out;
}

std::string VbsLiteral(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // For a%>b the % becomes %"&" and the next round adds the >, giving a%"&">b: two literals
        // joined at run time.
        if (c == '"')
            out += "\"\"";
        else if (c == '%' && i + 1 < text.size() && text[i + 1] == '>')
            out += "%\"&\"";
        else if (byte < 0x20 || byte == 0x7F)
            out += "\"&Chr(" + std::to_string(byte) + ")&\"";
        else
            out += c;
    }
    return out;
}

std::string SqlLiteral(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // O'Brien becomes O''Brien.
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

bool SqlIdentifier(std::string_view name, std::string& out)
{
    if (name.empty())
        return false;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    bool plain = isLetter(name.front());
    for (char c : name) {
        if (c == ']' || c == '\r' || c == '\n' || c == '\0')
            return false;
        // Once false it stays false, but the loop goes on, since a later character may still
        // refuse the name. Order_1 stays bare, 1st becomes [1st].
        plain = plain && (isLetter(c) || (c >= '0' && c <= '9'));
    }
    // Yes and No standing bare are the engine's truth values, not names.
    plain = plain && !kernel::EqualsNoCase(name, "Yes") && !kernel::EqualsNoCase(name, "No");
    out = plain ? std::string(name) : "[" + std::string(name) + "]";
    return true;
}

} // namespace jvcgi32::escape
