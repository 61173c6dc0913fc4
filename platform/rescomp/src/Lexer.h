// Tokens of a resource script: numbers, quoted strings, names, commas and the operators of
// style expressions (| & + - ~ and parentheses), with
// #define and #include handled on the way so names of ids resolve to numbers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rescomp {

struct Token {
    enum class Kind { Number, String, Name, Comma, Symbol, End } kind = Kind::End;
    std::string text; // the name, the operator of a Symbol, or the string's bytes after escapes (UTF-8)
    int64_t number = 0;
    int line = 0;
};

class Lexer {
public:
    // `path` is for messages and for finding included files beside the script.
    Lexer(std::string source, std::string path, std::map<std::string, int64_t>& defines);

    // The next token; a Name that was #defined comes back as a Number.
    Token Next();
    Token Peek();
    const std::string& Path() const { return m_path; }
    // The first error met (an unterminated string, a bad include), empty if none.
    const std::string& Error() const { return m_error; }

private:
    Token Scan();
    void SkipSpaceAndComments();
    bool Directive();
    void Fail(const std::string& message);

    std::string m_source;
    std::string m_path;
    std::map<std::string, int64_t>& m_defines;
    size_t m_pos = 0;
    int m_line = 1;
    std::optional<Token> m_peeked;
    std::string m_error;
    int m_includeDepth = 0;
};

// Reads a file whole; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

} // namespace rescomp
