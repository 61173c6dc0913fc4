// Parsing a resource script.
#include "Script.h"

#include "Lexer.h"
#include "StringTables.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace rescomp {

namespace {

// Turns a resource script into a list of resources, or an error with the resources gathered before
// it. ParseScript reads the file and hands its tokens to a one-pass parser, which picks a routine
// from the first token of a statement. Bitmaps and raw data are loaded from the files they name
// and appended at once, while strings collect in a map and become resources only after the last
// statement. The first error recorded stops the parse, so callers must look at the error before
// using the resources.
constexpr uint16_t kTypeBitmap = 2;
constexpr uint16_t kTypeRcData = 10;
constexpr size_t kBitmapFileHeaderSize = 14;

class Parser {
public:
    Parser(Lexer& lexer, ParseResult& result)
        : m_lexer(lexer)
        , m_result(result)
    {
    }

    // Relies on the statement routines to report failure through m_result.error, which the loop
    // tests before it reads another token.
    void Run()
    {
        while (m_result.error.empty()) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::Kind::End)
                break;
            if (t.kind == Token::Kind::Name && t.text == "STRINGTABLE")
                StringTable();
            else if (t.kind == Token::Kind::Name && t.text == "LANGUAGE")
                SkipLanguage();
            else if (t.kind == Token::Kind::Number || t.kind == Token::Kind::Name)
                Named(t);
            else
                Fail(t, "a resource statement was expected");
        }
        // Picks up a lexer error that ended the tokens without a statement routine failing.
        if (m_result.error.empty() && !m_lexer.Error().empty())
            m_result.error = m_lexer.Error();
        // String blocks wait until here because several STRINGTABLE statements may add to the same
        // map.
        if (m_result.error.empty()) {
            std::string error;
            for (Resource& block : BuildStringBlocks(m_strings, error))
                m_result.resources.push_back(std::move(block));
            m_result.error = error;
        }
    }

private:
    void Fail(const Token& at, const std::string& message)
    {
        // Keeps the first error, since later ones may only follow from it. A lexer error takes
        // precedence over the parser's complaint about the token; otherwise the text reads like
        // app.rc:12: BEGIN was expected.
        if (m_result.error.empty())
            m_result.error = !m_lexer.Error().empty() ? m_lexer.Error()
                                                       : m_lexer.Path() + ":" + std::to_string(at.line) + ": " + message;
    }

    bool ToId(const Token& t, ResourceId& out)
    {
        if (t.kind == Token::Kind::Number) {
            // Checked before the cast to 16 bits, which would turn 65536 into 0.
            if (t.number < 0 || t.number > 0xFFFF) {
                Fail(t, "an id must lie in 0..65535");
                return false;
            }
            out = { static_cast<uint16_t>(t.number), {} };
            return true;
        }
        // Names are stored in ASCII upper case with number 0, so logo and "Logo" both become LOGO.
        if (t.kind == Token::Kind::Name || t.kind == Token::Kind::String) {
            std::string upper = t.text;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
            out = { 0, upper };
            return !upper.empty();
        }
        Fail(t, "a resource name was expected");
        return false;
    }

    // Options between the keyword and BEGIN (DISCARDABLE, MOVEABLE, …) carry no meaning here.
    bool SkipToBegin()
    {
        for (;;) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::Kind::Name && t.text == "BEGIN")
                return true;
            if (t.kind == Token::Kind::End) {
                Fail(t, "BEGIN was expected");
                return false;
            }
        }
    }

    void SkipLanguage()
    {
        m_lexer.Next();
        // The sublanguage is consumed only after a comma; without one, the next token is left for
        // Run as a new statement.
        if (m_lexer.Peek().kind == Token::Kind::Comma) {
            m_lexer.Next();
            m_lexer.Next();
        }
    }

    void StringTable()
    {
        if (!SkipToBegin())
            return;
        for (;;) {
            const Token id = m_lexer.Next();
            if (id.kind == Token::Kind::Name && id.text == "END")
                return;
            if (id.kind != Token::Kind::Number || id.number < 0 || id.number > 0xFFFF) {
                Fail(id, "a string id in 0..65535 was expected");
                return;
            }
            // The comma is optional: 5, "Open" and 5 "Open" give the same entry.
            if (m_lexer.Peek().kind == Token::Kind::Comma)
                m_lexer.Next();
            const Token text = m_lexer.Next();
            if (text.kind != Token::Kind::String) {
                Fail(text, "a quoted string was expected");
                return;
            }
            // m_strings lasts for the whole script, so an id repeated in a later table is refused
            // too.
            if (!m_strings.emplace(static_cast<uint16_t>(id.number), text.text).second) {
                Fail(id, "string " + std::to_string(id.number) + " is defined twice");
                return;
            }
        }
    }

    void Named(const Token& nameToken)
    {
        Resource resource;
        if (!ToId(nameToken, resource.name))
            return;
        const Token type = m_lexer.Next();
        if (type.kind != Token::Kind::Name || (type.text != "BITMAP" && type.text != "RCDATA")) {
            // Dialogs, menus, icons, cursors and toolbars join the compiler as their readers do.
            Fail(type, "unsupported resource type " + type.text);
            return;
        }
        const Token file = m_lexer.Next();
        if (file.kind != Token::Kind::String) {
            Fail(file, "a file name in quotes was expected");
            return;
        }
        // Relative to the script's directory, not the working one: logo.bmp named in res/app.rc is
        // read from res/logo.bmp. An absolute name replaces the directory.
        const auto path = std::filesystem::path(m_lexer.Path()).parent_path() / file.text;
        const std::optional<std::string> bytes = ReadFile(path.string());
        if (!bytes) {
            Fail(file, "cannot read " + path.string());
            return;
        }
        resource.data.assign(bytes->begin(), bytes->end());
        // The size test comes first, so the two signature bytes exist when read and at least one
        // byte remains after the 14 are erased.
        if (type.text == "BITMAP") {
            // A bitmap resource is the file without its BITMAPFILEHEADER.
            if (resource.data.size() <= kBitmapFileHeaderSize || resource.data[0] != 'B' || resource.data[1] != 'M') {
                Fail(file, path.string() + " is not a BMP file");
                return;
            }
            resource.data.erase(resource.data.begin(), resource.data.begin() + kBitmapFileHeaderSize);
            resource.type = { kTypeBitmap, {} };
        } else {
            resource.type = { kTypeRcData, {} };
        }
        m_result.resources.push_back(std::move(resource));
    }

    Lexer& m_lexer;
    ParseResult& m_result;
    std::map<uint16_t, std::string> m_strings;
};

} // namespace

ParseResult ParseScript(const std::string& path)
{
    ParseResult result;
    const std::optional<std::string> source = ReadFile(path);
    if (!source) {
        result.error = "cannot read " + path;
        return result;
    }
    std::map<std::string, int64_t> defines;
    Lexer lexer(*source, path, defines);
    Parser(lexer, result).Run();
    return result;
}

} // namespace rescomp
