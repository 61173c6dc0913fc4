// Parsing a resource script.
#include <rescomp/Script.h>

#include "Dialogs.h"
#include "Images.h"
#include "Lexer.h"
#include "Menus.h"
#include "Reader.h"
#include "StringTables.h"

#include <filesystem>
#include <map>

namespace rescomp {

namespace {

constexpr uint16_t kTypeBitmap = 2;
constexpr uint16_t kTypeMenu = 4;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeRcData = 10;
constexpr uint16_t kTypeToolbar = 241;
constexpr size_t kBitmapFileHeaderSize = 14;

class Parser {
public:
    Parser(Lexer& lexer, ParseResult& result)
        : m_reader(lexer)
        , m_result(result)
    {
    }

    void Run()
    {
        while (!m_reader.Failed()) {
            const Token t = m_reader.Next();
            if (t.kind == Token::Kind::End)
                break;
            if (Reader::IsKeyword(t, "STRINGTABLE"))
                StringTable();
            else if (Reader::IsKeyword(t, "LANGUAGE"))
                SkipLanguage();
            else if (t.kind == Token::Kind::Number || t.kind == Token::Kind::Name)
                Named(t);
            else
                m_reader.Fail(t, "a resource statement was expected");
        }
        if (!m_reader.Failed()) {
            std::string error;
            for (Resource& block : BuildStringBlocks(m_strings, error))
                m_result.resources.push_back(std::move(block));
            m_result.error = error;
        } else {
            m_result.error = m_reader.Error();
        }
    }

private:
    void SkipLanguage()
    {
        m_reader.Next();
        if (m_reader.SkipComma())
            m_reader.Next();
    }

    void StringTable()
    {
        m_reader.SkipLoadOptions();
        if (!m_reader.Expect("BEGIN"))
            return;
        for (;;) {
            const Token id = m_reader.Next();
            if (Reader::IsKeyword(id, "END"))
                return;
            if (id.kind != Token::Kind::Number || id.number < 0 || id.number > 0xFFFF) {
                m_reader.Fail(id, "a string id in 0..65535 was expected");
                return;
            }
            m_reader.SkipComma();
            std::string text;
            if (!m_reader.ExpectString(text))
                return;
            if (!m_strings.emplace(static_cast<uint16_t>(id.number), text).second) {
                m_reader.Fail(id, "string " + std::to_string(id.number) + " is defined twice");
                return;
            }
        }
    }

    // A file named by the statement, read from beside the script.
    std::optional<std::vector<uint8_t>> File(std::string& pathOut)
    {
        m_reader.SkipLoadOptions();
        const Token file = m_reader.Next();
        if (file.kind != Token::Kind::String) {
            m_reader.Fail(file, "a file name in quotes was expected");
            return std::nullopt;
        }
        pathOut = (std::filesystem::path(m_reader.Path()).parent_path() / file.text).string();
        const std::optional<std::string> bytes = ReadFile(pathOut);
        if (!bytes) {
            m_reader.Fail(file, "cannot read " + pathOut);
            return std::nullopt;
        }
        m_fileLine = file;
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }

    void Add(uint16_t type, const ResourceId& name, std::optional<std::vector<uint8_t>> data)
    {
        if (data)
            m_result.resources.push_back({ { type, {} }, name, std::move(*data) });
    }

    void Named(const Token& nameToken)
    {
        ResourceId name;
        if (!m_reader.ToId(nameToken, name))
            return;
        const Token type = m_reader.Next();
        const auto is = [&](const char* keyword) { return Reader::IsKeyword(type, keyword); };
        std::string path;
        if (is("DIALOG") || is("DIALOGEX")) {
            Add(kTypeDialog, name, ParseDialog(m_reader, is("DIALOGEX")));
        } else if (is("MENU") || is("MENUEX")) {
            Add(kTypeMenu, name, ParseMenu(m_reader, is("MENUEX")));
        } else if (is("TOOLBAR")) {
            Add(kTypeToolbar, name, ParseToolbar(m_reader));
        } else if (is("ICON") || is("CURSOR")) {
            if (std::optional<std::vector<uint8_t>> file = File(path)) {
                const std::string error
                    = AddIconOrCursor(*file, is("CURSOR"), name, m_nextImageId, m_result.resources);
                if (!error.empty())
                    m_reader.Fail(m_fileLine, path + ": " + error);
            }
        } else if (is("BITMAP")) {
            std::optional<std::vector<uint8_t>> file = File(path);
            // A bitmap resource is the file without its BITMAPFILEHEADER.
            if (file && (file->size() <= kBitmapFileHeaderSize || (*file)[0] != 'B' || (*file)[1] != 'M')) {
                m_reader.Fail(m_fileLine, path + " is not a BMP file");
                return;
            }
            if (file)
                file->erase(file->begin(), file->begin() + kBitmapFileHeaderSize);
            Add(kTypeBitmap, name, std::move(file));
        } else if (is("RCDATA")) {
            Add(kTypeRcData, name, File(path));
        } else {
            m_reader.Fail(type, "unsupported resource type " + type.text);
        }
    }

    Reader m_reader;
    ParseResult& m_result;
    std::map<uint16_t, std::string> m_strings;
    // Pictures of icons and cursors are numbered in the order the script names them.
    uint16_t m_nextImageId = 1;
    Token m_fileLine;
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
