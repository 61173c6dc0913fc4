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

// The text of a type step: the rest of the line, or a quoted string in which \" and \\ stand
// for a quote and a backslash.
std::optional<std::string> TypedText(std::string_view rest, std::string* why)
{
    if (rest.empty() || rest.front() != '"')
        return std::string(rest);
    std::string text;
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            if (rest.find_first_not_of(" \t", i + 1) != std::string_view::npos) {
                *why = "text after the closing quote";
                return std::nullopt;
            }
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
        else
            m_why = "unknown step \"" + std::string(m_words[0]) + "\"";
        if (!ok) {
            *why = m_why;
            return std::nullopt;
        }
        return m_step;
    }

private:
    bool ReadType()
    {
        m_step.kind = ReplayStep::Kind::Type;
        // What follows "type" and one blank, blanks included.
        const size_t at = m_line.find(m_words[0]) + m_words[0].size();
        const std::string_view rest = at < m_line.size() ? m_line.substr(at + 1) : std::string_view();
        const auto text = TypedText(rest, &m_why);
        if (!text)
            return false;
        if (text->empty())
            return Fail("type needs text");
        m_step.text = *text;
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
