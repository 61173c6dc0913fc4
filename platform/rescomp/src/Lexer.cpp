// Tokens of a resource script.
#include "Lexer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace rescomp {

namespace {

// Splits a script into tokens on demand, handling comments and preprocessor lines as part of
// skipping space, so callers see neither. Names that #define has given a number come out as
// numbers, looked up in a map the caller owns and included files share; a definition therefore
// works only for tokens scanned after it. Included files are run through a nested Lexer for their
// definitions alone. The first error is kept, and from then on Scan yields End tokens, so a
// parsing loop runs out and the caller must check Error() to tell failure from a finished script.
constexpr int kMaxIncludeDepth = 8;

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

// Reads in binary so that the bytes arrive unchanged. An empty file gives an empty string; nullopt
// means it could not be opened.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The map is held by reference and must outlive the lexer.
Lexer::Lexer(std::string source, std::string path, std::map<std::string, int64_t>& defines)
    : m_source(std::move(source))
    , m_path(std::move(path))
    , m_defines(defines)
{
}

// Later messages are dropped, as they are often just consequences of the first. The line is where
// scanning stands at the time of the call.
void Lexer::Fail(const std::string& message)
{
    if (m_error.empty())
        m_error = m_path + ":" + std::to_string(m_line) + ": " + message;
}

void Lexer::SkipSpaceAndComments()
{
    while (m_pos < m_source.size()) {
        const char c = m_source[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (m_source.compare(m_pos, 2, "//") == 0) {
            while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                ++m_pos;
        } else if (m_source.compare(m_pos, 2, "/*") == 0) {
            const size_t end = m_source.find("*/", m_pos + 2);
            const size_t stop = end == std::string::npos ? m_source.size() : end + 2;
            // Newlines inside the comment are counted before the position jumps past them, so
            // later tokens keep the right line numbers. For an unterminated comment the error
            // names the file's last line.
            for (size_t i = m_pos; i < stop; ++i)
                m_line += m_source[i] == '\n';
            if (end == std::string::npos)
                Fail("unterminated comment");
            m_pos = stop;
        } else if (c == '#' && Directive()) {
            continue;
        } else {
            return;
        }
    }
}

// Handles #define NAME number and #include "file" (whose #defines are read); other
// directives (#pragma, #if of generated headers) are skipped to the end of the line.
bool Lexer::Directive()
{
    const size_t lineEnd = std::min(m_source.find('\n', m_pos), m_source.size());
    std::istringstream line(m_source.substr(m_pos, lineEnd - m_pos));
    // Stops on the newline and not after it, so SkipSpaceAndComments counts the line once and
    // errors raised below still carry the directive's own line.
    m_pos = lineEnd;
    std::string directive;
    line >> directive;
    if (directive == "#define") {
        std::string name;
        std::string value;
        line >> name >> value;
        if (name.empty())
            return true;
        // Values of the form 100, 0x64, (100) or 100L are ids; anything else is not ours.
        while (!value.empty() && (value.front() == '('))
            value.erase(value.begin());
        // Works from the outside in, so (100L) loses the parenthesis, then the L, and leaves 100.
        while (!value.empty() && (value.back() == ')' || value.back() == 'L' || value.back() == 'l'))
            value.pop_back();
        try {
            size_t used = 0;
            const int64_t number = std::stoll(value, &used, 0);
            // The whole word must be a number: 0x64 stores 100, while 12abc is ignored because
            // only two characters were used. Empty values, strings and numbers too large for 64
            // bits make stoll throw and are ignored as well. A later definition of the same name
            // replaces the earlier one.
            if (used == value.size())
                m_defines[name] = number;
        } catch (const std::exception&) {
        }
    } else if (directive == "#include") {
        std::string quoted;
        line >> quoted;
        if (quoted.size() < 2 || (quoted.front() != '"' && quoted.front() != '<')) {
            Fail("bad #include");
            return true;
        }
        const std::string name = quoted.substr(1, quoted.size() - 2);
        // Quoted and angle-bracket names are both looked up beside the including file: resource.h
        // named in app/main.rc is read from app/resource.h.
        const auto path = std::filesystem::path(m_path).parent_path() / name;
        const std::optional<std::string> text = ReadFile(path.string());
        if (!text) {
            Fail("cannot read included file " + path.string());
            return true;
        }
        // Ends a chain of files that include each other. Include guards can't do that here,
        // because #ifndef lines are skipped without effect.
        if (m_includeDepth >= kMaxIncludeDepth) {
            Fail("includes nest too deeply");
            return true;
        }
        Lexer included(*text, path.string(), m_defines);
        // Passes the depth down, as each nested lexer would otherwise count from its own start.
        included.m_includeDepth = m_includeDepth + 1;
        // Only the definitions matter: scan the header to its end.
        while (included.Next().kind != Token::Kind::End) { }
        // The header's body is tokenised too, so a character outside the token set, such as a
        // semicolon, fails the script. The message then names both places, in the form main.rc:3:
        // resource.h:7: and the reason.
        if (!included.Error().empty())
            Fail(included.Error());
    }
    return true;
}

// Scans at most one token ahead and keeps it, so repeated calls return the same token. Directives
// standing before that token have taken effect by then.
Token Lexer::Peek()
{
    if (!m_peeked)
        m_peeked = Scan();
    return *m_peeked;
}

Token Lexer::Next()
{
    if (m_peeked) {
        Token t = *m_peeked;
        m_peeked.reset();
        return t;
    }
    return Scan();
}

Token Lexer::Scan()
{
    SkipSpaceAndComments();
    Token t;
    t.line = m_line;
    // An error raised while skipping, for example by an #include, also ends the input here.
    if (m_pos >= m_source.size() || !m_error.empty())
        return t;
    const char c = m_source[m_pos];
    if (c == ',') {
        ++m_pos;
        t.kind = Token::Kind::Comma;
        return t;
    }
    // L"text" and "text" give the same token; the L counts as a prefix only when the quote follows
    // directly.
    if (c == '"' || (c == 'L' && m_pos + 1 < m_source.size() && m_source[m_pos + 1] == '"')) {
        m_pos += c == 'L' ? 2 : 1;
        t.kind = Token::Kind::String;
        for (;;) {
            if (m_pos >= m_source.size() || m_source[m_pos] == '\n') {
                Fail("unterminated string");
                return Token {};
            }
            const char ch = m_source[m_pos++];
            if (ch == '"') {
                // A doubled quote stands for one quote, as resource scripts write it.
                if (m_pos < m_source.size() && m_source[m_pos] == '"') {
                    t.text += '"';
                    ++m_pos;
                    continue;
                }
                return t;
            }
            if (ch != '\\') {
                t.text += ch;
                continue;
            }
            // A backslash as the very last character goes round again, where the check at the top
            // of the loop reports the unterminated string.
            if (m_pos >= m_source.size())
                continue;
            const char escape = m_source[m_pos++];
            switch (escape) {
            case 'n':
                t.text += '\n';
                break;
            case 't':
                t.text += '\t';
                break;
            case 'r':
                t.text += '\r';
                break;
            case 'a':
                t.text += '\b';
                break;
            case '0':
                t.text += '\0';
                break;
            case 'x': {
                // Up to two hex digits: one byte of the script's encoding.
                size_t digits = 0;
                while (digits < 2 && m_pos + digits < m_source.size()
                    && std::isxdigit(static_cast<unsigned char>(m_source[m_pos + digits])))
                    ++digits;
                // In "\x41B" the digits 41 give the letter A and the B stays ordinary text. With
                // no hex digit after the x, a zero byte is added.
                t.text
                    += static_cast<char>(digits ? std::stoi(m_source.substr(m_pos, digits), nullptr, 16) : 0);
                m_pos += digits;
                break;
            }
            // An escaped quote or backslash passes through here and stands for itself; an escape
            // with no case of its own just loses its backslash.
            default:
                t.text += escape;
                break;
            }
        }
    }
    const bool digitFollows
        = m_pos + 1 < m_source.size() && std::isdigit(static_cast<unsigned char>(m_source[m_pos + 1]));
    // A minus directly before a digit belongs to the number, so -1 is one token, while in -(1) it
    // is a symbol of its own.
    if (std::string_view("|&+~()").find(c) != std::string_view::npos || (c == '-' && !digitFollows)) {
        ++m_pos;
        t.kind = Token::Kind::Symbol;
        t.text = std::string(1, c);
        return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
        size_t end = m_pos + 1;
        // Takes in letters as well, which covers hex digits and the L suffix and keeps 12ab
        // together so that it is rejected as a whole.
        while (end < m_source.size() && IsNameChar(m_source[end]))
            ++end;
        std::string text = m_source.substr(m_pos, end - m_pos);
        m_pos = end;
        if (!text.empty() && (text.back() == 'L' || text.back() == 'l'))
            text.pop_back();
        try {
            size_t used = 0;
            // Base 0 follows C: 0x50 is 80 and 010 is 8. 09 fails, because conversion stops after
            // the 0 and uses one character of two.
            t.number = std::stoll(text, &used, 0);
            if (used != text.size())
                throw std::invalid_argument(text);
        } catch (const std::exception&) {
            Fail("bad number " + text);
            return Token {};
        }
        t.kind = Token::Kind::Number;
        return t;
    }
    if (IsNameChar(c) || c == '{' || c == '}') {
        size_t end = m_pos + 1;
        if (IsNameChar(c))
            while (end < m_source.size() && IsNameChar(m_source[end]))
                ++end;
        t.text = m_source.substr(m_pos, end - m_pos);
        m_pos = end;
        // Braces stand for BEGIN and END.
        if (t.text == "{")
            t.text = "BEGIN";
        else if (t.text == "}")
            t.text = "END";
        // The token's text still holds the name after it becomes a number.
        if (auto it = m_defines.find(t.text); it != m_defines.end()) {
            t.kind = Token::Kind::Number;
            t.number = it->second;
            return t;
        }
        t.kind = Token::Kind::Name;
        return t;
    }
    // The position stays on the character; the recorded error is what makes later scans return
    // End.
    Fail(std::string("unexpected character '") + c + "'");
    return Token {};
}

} // namespace rescomp
