// The parsing helpers every resource statement shares: the first error, keywords, commas,
// strings, ids and integer expressions over #defined names and the standard constants.
#pragma once

#include "Lexer.h"
#include <rescomp/Script.h>

#include <optional>

namespace rescomp {

class Reader {
public:
    explicit Reader(Lexer& lexer);

    Token Next() { return m_lexer.Next(); }
    Token Peek() { return m_lexer.Peek(); }
    const std::string& Path() const { return m_lexer.Path(); }

    // Records the first error only; the lexer's own error wins, being the earlier cause.
    void Fail(const Token& at, const std::string& message);
    bool Failed() const { return !m_error.empty() || !m_lexer.Error().empty(); }
    std::string Error() const { return m_lexer.Error().empty() ? m_error : m_lexer.Error(); }

    static bool IsKeyword(const Token& t, const char* keyword);
    bool PeekKeyword(const char* keyword);
    // Takes a comma when one comes next; answers whether it did.
    bool SkipComma();
    // A comma that must come next; a failure otherwise.
    bool ExpectComma();
    bool Expect(const char* keyword);
    bool ExpectString(std::string& out);

    // An integer expression: numbers, names, ( ), ~, unary -, and | & + - between terms.
    std::optional<int64_t> Expression();
    // A style: `base` with the terms ORed in, and `NOT term` clearing the term's bits.
    std::optional<uint32_t> Style(uint32_t base);
    // An expression that must fit the given range; `what` names it in the error.
    std::optional<int64_t> Bounded(int64_t low, int64_t high, const char* what);

    // A resource name or id: a number in 0..65535, or a name or string kept in upper case.
    bool ToId(const Token& t, ResourceId& out);
    // Load options between a resource's type and its body (DISCARDABLE, MOVEABLE …): no meaning here.
    void SkipLoadOptions();

private:
    std::optional<int64_t> Term();
    std::optional<int64_t> Terms(int64_t accumulator, bool combine);

    Lexer& m_lexer;
    std::string m_error;
};

// UTF-16 from the script's UTF-8; nullopt when the text is not valid UTF-8.
std::optional<std::u16string> Utf16FromUtf8(const std::string& text);

} // namespace rescomp
