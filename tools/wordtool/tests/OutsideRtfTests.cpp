// RTF written by another program read faithfully: Markdown documents of ours (headings,
// emphasis, lists, text of the code page 1252) made into RTF by pandoc, imported by wordtool and
// compared word by word with the text unrtf takes from the same files.
//
// Where the two differ by design the comparison allows for it: unrtf's text output keeps the
// ASCII stand-in of each \uN character (pandoc writes "?" for most, a straight quote for curly
// ones) where the engine puts the code-page character, and leaves out the symbol words \bullet
// and \endash that pandoc puts before list items, where the engine keeps the symbol. The
// characters outside ASCII are checked against the Markdown source instead.
#include "RunTool.h"
#include "ToolLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testkit::ReadWhole;
using tooltest::RunTool;

bool Installed(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What a shell command prints; the whole of it, whatever its status.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;)
        out += static_cast<char>(c);
    if (pipe)
        pclose(pipe);
    return out;
}

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// unrtf's text output without its comment lines and the rule that opens the body.
std::string UnrtfBody(const std::string& out)
{
    std::string body;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("###") && line != "-----------------")
            body += line + '\n';
    return body;
}

// A word of ours against unrtf's: the same, a code-page character standing where unrtf keeps
// one ASCII stand-in.
bool SameWord(const std::string& ours, const std::string& theirs)
{
    if (ours.size() != theirs.size())
        return false;
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i] && static_cast<unsigned char>(ours[i]) < 0x80)
            return false;
    return true;
}

std::string Utf8Of1252(const std::string& text)
{
    iconv_t convert = iconv_open("UTF-8", "CP1252");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = text;
    std::string out(text.size() * 3 + 1, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t left = in.size(), room = out.size();
    iconv(convert, &from, &left, &to, &room);
    iconv_close(convert);
    out.resize(out.size() - room);
    return out;
}

class OutsideRtf : public tooltest::ToolFolderTest {
protected:
    tooltest::ToolLocale m_locale { "C" }; // our text in the code page, compared byte for byte
};

TEST_F(OutsideRtf, PandocDocumentsReadAsUnrtfReadsThem)
{
    if (!Installed("pandoc") || !Installed("unrtf"))
        GTEST_SKIP() << "pandoc and unrtf are not installed (./make.sh installs them)";
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WORDTOOL_MARKDOWN_DIR)) {
        const std::filesystem::path markdown = entry.path();
        const std::string name = markdown.stem().string();
        const std::filesystem::path rtf = m_folder / (name + ".rtf");
        ASSERT_EQ(std::system(("pandoc -s -t rtf " + Quoted(markdown) + " -o " + Quoted(rtf)).c_str()), 0)
            << name;
        ++documents;

        const auto ours = RunTool("wordtool", { "text", rtf.filename().string() }, m_folder);
        ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
        std::vector<std::string> ourWords;
        for (const std::string& word : Words(ours.out))
            if (word != "\x95" && word != "\x96") // list markers unrtf leaves out
                ourWords.push_back(word);
        const std::vector<std::string> theirWords = Words(UnrtfBody(Output("unrtf --text " + Quoted(rtf))));
        ASSERT_FALSE(theirWords.empty()) << name;
        const size_t common = std::min(ourWords.size(), theirWords.size());
        for (size_t i = 0; i < common; ++i)
            ASSERT_TRUE(SameWord(ourWords[i], theirWords[i]))
                << name << ", word " << i << ": ours \"" << ourWords[i] << "\", unrtf's \"" << theirWords[i]
                << '"';
        EXPECT_EQ(ourWords.size(), theirWords.size()) << name;

        // The characters outside ASCII as the source has them.
        const std::string ourText = Utf8Of1252(ours.out);
        for (std::string word : Words(ReadWhole(markdown))) {
            if (IsAscii(word))
                continue;
            word.erase(0, word.find_first_not_of("*_`#>(["));
            word.erase(word.find_last_not_of("*_`#>)],.:") + 1);
            EXPECT_NE(ourText.find(word), std::string::npos) << name << ": " << word;
        }
    }
    EXPECT_GE(documents, 3);
}

} // namespace
