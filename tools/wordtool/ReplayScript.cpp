// Reading replay scripts: one step a line, words separated by blanks, '#' lines and blank lines
// skipped.
#include "ReplayScript.h"

#include <win32/Keyboard.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace wordtool {

namespace {

constexpr int kLargestCoordinate = 32767;
constexpr int kLargestCount = 100000;
constexpr int kLargestHeight = 1000;
constexpr size_t kLongestFace = 31; // a font's face name, as LOGFONTA holds it

struct NamedKey {
    const char* name;
    int key;
};

constexpr NamedKey kKeys[] = {
    { "left", VK_LEFT },
    { "right", VK_RIGHT },
    { "up", VK_UP },
    { "down", VK_DOWN },
    { "home", VK_HOME },
    { "end", VK_END },
    { "pageup", VK_PRIOR },
    { "pagedown", VK_NEXT },
    { "backspace", VK_BACK },
    { "delete", VK_DELETE },
    { "insert", VK_INSERT },
    { "enter", VK_RETURN },
    { "tab", VK_TAB },
    { "escape", VK_ESCAPE },
    { "space", VK_SPACE },
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<int> Number(std::string_view word, int lowest, int highest)
{
    int value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc() || end != word.data() + word.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// A key name: one of the table, a letter, a digit or F1 to F12.
std::optional<int> KeyNamed(std::string_view word)
{
    const std::string name = Lower(word);
    for (const NamedKey& k : kKeys) {
        if (name == k.name)
            return k.key;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() >= 2 && name[0] == 'f') {
        if (const auto n = Number(std::string_view(name).substr(1), 1, 12))
            return VK_F1 + *n - 1;
    }
    return std::nullopt;
}

// A quoted string starting at rest[at], in which \" and \\ stand for a quote and a backslash;
// `at` moves past its closing quote.
std::optional<std::string> Quoted(std::string_view rest, size_t& at, std::string* why)
{
    std::string text;
    for (size_t i = at + 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            at = i + 1;
            return text;
        }
        if (c == '\\') {
            if (i + 1 == rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) {
                *why = "a backslash stands only before \" or \\";
                return std::nullopt;
            }
            text += rest[++i];
            continue;
        }
        text += c;
    }
    *why = "no closing quote";
    return std::nullopt;
}

// The text of a type or font step: the rest of the line, or a quoted string.
std::optional<std::string> TypedText(std::string_view rest, std::string* why)
{
    if (rest.empty() || rest.front() != '"')
        return std::string(rest);
    size_t at = 0;
    auto text = Quoted(rest, at, why);
    if (text && rest.find_first_not_of(" \t", at) != std::string_view::npos) {
        *why = "text after the closing quote";
        return std::nullopt;
    }
    return text;
}

// The words or quoted strings of the rest of a line, in order.
std::optional<std::vector<std::string>> Arguments(std::string_view rest, std::string* why)
{
    std::vector<std::string> arguments;
    size_t at = 0;
    for (;;) {
        at = rest.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return arguments;
        if (rest[at] == '"') {
            auto text = Quoted(rest, at, why);
            if (!text)
                return std::nullopt;
            if (at < rest.size() && rest[at] != ' ' && rest[at] != '\t') {
                *why = "text after the closing quote";
                return std::nullopt;
            }
            arguments.push_back(std::move(*text));
            continue;
        }
        const size_t end = std::min(rest.find_first_of(" \t", at), rest.size());
        arguments.emplace_back(rest.substr(at, end - at));
        at = end;
    }
}

class LineReader {
public:
    LineReader(std::string_view line, int number)
        : m_line(line)
        , m_words(Words(line))
    {
        m_step.line = number;
    }

    // The step, or nothing with the reason in `why`.
    std::optional<ReplayStep> Read(std::string* why)
    {
        const std::string command = Lower(m_words[0]);
        bool ok = false;
        if (command == "type")
            ok = ReadType();
        else if (command == "key")
            ok = ReadKey();
        else if (command == "click")
            ok = ReadPointer(ReplayStep::Kind::Click, 2);
        else if (command == "doubleclick")
            ok = ReadPointer(ReplayStep::Kind::DoubleClick, 2);
        else if (command == "drag")
            ok = ReadPointer(ReplayStep::Kind::Drag, 4);
        else if (command == "undo")
            ok = ReadRepeat(ReplayStep::Kind::Undo);
        else if (command == "redo")
            ok = ReadRepeat(ReplayStep::Kind::Redo);
        else if (command == "cut")
            ok = ReadAlone(ReplayStep::Kind::Cut);
        else if (command == "copy")
            ok = ReadAlone(ReplayStep::Kind::Copy);
        else if (command == "paste")
            ok = ReadAlone(ReplayStep::Kind::Paste);
        else if (command == "replace")
            ok = ReadReplace();
        else if (command == "bold")
            ok = ReadAlone(ReplayStep::Kind::Bold);
        else if (command == "italic")
            ok = ReadAlone(ReplayStep::Kind::Italic);
        else if (command == "underline")
            ok = ReadAlone(ReplayStep::Kind::Underline);
        else if (command == "font")
            ok = ReadFont();
        else if (command == "size")
            ok = ReadSize();
        else
            m_why = "unknown step \"" + std::string(m_words[0]) + "\"";
        if (!ok) {
            *why = m_why;
            return std::nullopt;
        }
        return m_step;
    }

private:
    // What follows the step's name and one blank, blanks included.
    std::string_view Rest() const
    {
        const size_t at = m_line.find(m_words[0]) + m_words[0].size();
        return at < m_line.size() ? m_line.substr(at + 1) : std::string_view();
    }

    bool ReadType()
    {
        m_step.kind = ReplayStep::Kind::Type;
        const auto text = TypedText(Rest(), &m_why);
        if (!text)
            return false;
        if (text->empty())
            return Fail("type needs text");
        m_step.text = *text;
        return true;
    }

    bool ReadAlone(ReplayStep::Kind kind)
    {
        m_step.kind = kind;
        return m_words.size() == 1 || Fail(Lower(m_words[0]) + " takes nothing after it");
    }

    bool ReadReplace()
    {
        m_step.kind = ReplayStep::Kind::Replace;
        const auto arguments = Arguments(Rest(), &m_why);
        if (!arguments)
            return false;
        if (arguments->size() != 2 || (*arguments)[0].empty())
            return Fail("replace takes the text to find and the text that replaces it, each a word or "
                        "in quotes");
        m_step.text = (*arguments)[0];
        m_step.with = (*arguments)[1];
        return true;
    }

    bool ReadFont()
    {
        m_step.kind = ReplayStep::Kind::Font;
        const auto face = TypedText(Rest(), &m_why);
        if (!face)
            return false;
        if (face->empty() || face->size() > kLongestFace)
            return Fail("font takes a face name of 1 to 31 characters");
        m_step.text = *face;
        return true;
    }

    bool ReadSize()
    {
        m_step.kind = ReplayStep::Kind::Size;
        const auto height = m_words.size() == 2 ? Number(m_words[1], 1, kLargestHeight) : std::nullopt;
        if (!height)
            return Fail("size takes the characters' height, a whole number of units from 1 to 1000");
        m_step.height = *height;
        return true;
    }

    bool ReadKey()
    {
        m_step.kind = ReplayStep::Kind::Key;
        if (m_words.size() < 2 || m_words.size() > 3)
            return Fail("key takes a key name, with Shift+ or Ctrl+ before it, and a count");
        std::string_view name = m_words[1];
        for (size_t plus; (plus = name.find('+')) != std::string_view::npos && plus + 1 < name.size();) {
            const std::string modifier = Lower(name.substr(0, plus));
            if (modifier == "shift")
                m_step.shift = true;
            else if (modifier == "ctrl")
                m_step.ctrl = true;
            else
                return Fail("unknown modifier \"" + std::string(name.substr(0, plus)) + "\" (Shift or Ctrl)");
            name.remove_prefix(plus + 1);
        }
        const auto key = KeyNamed(name);
        if (!key)
            return Fail("unknown key \"" + std::string(name) + "\"");
        m_step.key = *key;
        return m_words.size() == 2 || ReadCount(m_words[2]);
    }

    // A click, double-click or drag: `coordinates` numbers, then Shift or Ctrl words.
    bool ReadPointer(ReplayStep::Kind kind, size_t coordinates)
    {
        m_step.kind = kind;
        if (m_words.size() < 1 + coordinates)
            return Fail(Lower(m_words[0]) + " takes " + std::to_string(coordinates) + " coordinates");
        int values[4] {};
        for (size_t i = 0; i < coordinates; ++i) {
            const auto value = Number(m_words[1 + i], 0, kLargestCoordinate);
            if (!value)
                return Fail("a coordinate is a whole number of pixels from 0 to 32767, not \""
                    + std::string(m_words[1 + i]) + "\"");
            values[i] = *value;
        }
        m_step.x = values[0];
        m_step.y = values[1];
        m_step.toX = values[2];
        m_step.toY = values[3];
        for (size_t i = 1 + coordinates; i < m_words.size(); ++i) {
            const std::string modifier = Lower(m_words[i]);
            if (modifier == "shift")
                m_step.shift = true;
            else if (modifier == "ctrl")
                m_step.ctrl = true;
            else
                return Fail("unknown modifier \"" + std::string(m_words[i]) + "\" (Shift or Ctrl)");
        }
        return true;
    }

    bool ReadRepeat(ReplayStep::Kind kind)
    {
        m_step.kind = kind;
        if (m_words.size() > 2)
            return Fail(Lower(m_words[0]) + " takes at most a count");
        return m_words.size() == 1 || ReadCount(m_words[1]);
    }

    bool ReadCount(std::string_view word)
    {
        const auto count = Number(word, 1, kLargestCount);
        if (!count)
            return Fail("a count is a whole number from 1 to 100000, not \"" + std::string(word) + "\"");
        m_step.count = *count;
        return true;
    }

    bool Fail(std::string why)
    {
        m_why = std::move(why);
        return false;
    }

    std::string_view m_line;
    std::vector<std::string_view> m_words;
    ReplayStep m_step;
    std::string m_why;
};

} // namespace

ReplayScript ParseReplayScript(std::string_view text)
{
    ReplayScript script;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto words = Words(line);
        if (words.empty() || words[0].front() == '#')
            continue;
        std::string why;
        const auto step = LineReader(line, number).Read(&why);
        if (!step) {
            script.error = "line " + std::to_string(number) + ": " + why;
            return script;
        }
        script.steps.push_back(*step);
    }
    return script;
}

} // namespace wordtool
