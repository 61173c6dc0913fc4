// Parsing, lookup and line-keeping edits of INI text.
#include "IniFile.h"

#include <pravane/kernel/Paths.h>

namespace kernel {

namespace {

// Reads INI text into a list of lines and answers lookups by classifying those lines afresh each
// time, so no index has to be kept in step with edits. FindSection yields a range of line numbers
// and FindKey searches inside it; the lookups and edits by name build on these two. Edits replace,
// insert or erase whole lines, and Text joins the list again with each line's break. Any insertion
// or erasure shifts the later lines, so a range found before it must not be used after it.
enum class LineKind { Blank, Comment, Section, Entry };

// The views point into the line that was classified, so they last only as long as its text stays
// unchanged.
struct ParsedLine {
    LineKind kind;
    std::string_view name; // section name or key, without surrounding blanks
    std::string_view value; // an entry's value, without surrounding blanks
};

// Only spaces and tabs count as blanks. The result is a view into the argument, empty when there
// is nothing else in it.
std::string_view Trim(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A line without '=' inside a section is a key without a value, as the platform reads it.
ParsedLine Classify(std::string_view line)
{
    std::string_view text = Trim(line);
    if (text.empty())
        return { LineKind::Blank, {}, {} };
    if (text.front() == ';')
        return { LineKind::Comment, {}, {} };
    if (text.front() == '[') {
        // Text after the bracket is ignored, so "[ Main ] x" is named "Main". Without a closing
        // bracket find returns npos and the rest of the line is the name, so "[Main" gives the
        // same.
        std::string_view inner = text.substr(1);
        return { LineKind::Section, Trim(inner.substr(0, inner.find(']'))), {} };
    }
    // Only the first '=' splits the line: "a=b=c" has key "a" and value "b=c".
    size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return { LineKind::Entry, text, {} };
    return { LineKind::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)) };
}

} // namespace

IniFile::IniFile(std::string_view text)
{
    // The first LF decides for the whole file; text without one keeps the CR LF default.
    if (size_t firstBreak = text.find('\n'); firstBreak != std::string_view::npos)
        m_lineBreak = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        std::string_view lineBreak;
        if (cut != std::string_view::npos) {
            // The views stored with a line refer to literals, so they outlive the text passed in.
            lineBreak = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                lineBreak = "\r\n";
            }
        } else if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1); // a last line's CR reads as its break
        }
        // "a\r\nb" becomes "a" with CR LF and "b" with an empty break. Text that ends in LF adds
        // no empty line after it.
        m_lines.push_back({ std::string(line), lineBreak });
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    }
}

std::string IniFile::Text() const
{
    std::string text;
    for (const Line& line : m_lines) {
        std::string_view lineBreak = line.lineBreak.empty() ? m_lineBreak : line.lineBreak;
        // Before a bare LF a line's own last CR would read as part of its break.
        if (lineBreak == "\n" && !line.text.empty() && line.text.back() == '\r')
            lineBreak = "\r\n";
        text.append(line.text).append(lineBreak);
    }
    return text;
}

// Finds the first match, ignoring case. For the lines "[A]", "x=1", "[B]" section A is header 0
// and end 2, B is header 2 and end 3. Lines above the first header belong to no section.
std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const
{
    section = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ParsedLine line = Classify(m_lines[i].text);
        if (line.kind != LineKind::Section || !EqualsNoCase(line.name, section))
            continue;
        size_t end = i + 1;
        while (end < m_lines.size() && Classify(m_lines[end].text).kind != LineKind::Section)
            ++end;
        return Range { i, end };
    }
    return std::nullopt;
}

// When a key is repeated the first one counts, here and so in Value, SetValue and DeleteKey.
std::optional<size_t> IniFile::FindKey(const Range& range, std::string_view key) const
{
    key = Trim(key);
    for (size_t i = range.header + 1; i < range.end; ++i) {
        ParsedLine line = Classify(m_lines[i].text);
        if (line.kind == LineKind::Entry && EqualsNoCase(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& fileLine : m_lines) {
        ParsedLine line = Classify(fileLine.text);
        // A name used by several sections is listed once for each.
        if (line.kind == LineKind::Section)
            names.emplace_back(line.name);
    }
    return names;
}

// A section without keys gives an empty list, which differs from the missing section's nullopt.
std::optional<std::vector<std::string>> IniFile::KeyNames(std::string_view section) const
{
    std::optional<Range> range = FindSection(section);
    if (!range)
        return std::nullopt;
    std::vector<std::string> keys;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        ParsedLine line = Classify(m_lines[i].text);
        if (line.kind == LineKind::Entry)
            keys.emplace_back(line.name);
    }
    return keys;
}

std::optional<std::vector<std::string>> IniFile::SectionLines(std::string_view section) const
{
    std::optional<Range> range = FindSection(section);
    if (!range)
        return std::nullopt;
    std::vector<std::string> lines;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        // Returns the line as written, so "a = 1" keeps its inner blanks.
        if (Classify(m_lines[i].text).kind == LineKind::Entry)
            lines.emplace_back(Trim(m_lines[i].text));
    }
    return lines;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    std::optional<Range> range = FindSection(section);
    std::optional<size_t> index = range ? FindKey(*range, key) : std::nullopt;
    if (!index)
        return std::nullopt;
    // A key without '=' gives an empty string, not nullopt.
    return std::string(Classify(m_lines[*index].text).value);
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::optional<Range> range = FindSection(section);
    // The new lines carry an empty break, which Text fills with the file's own.
    if (!range) {
        std::string header(1, '[');
        m_lines.push_back({ header.append(Trim(section)).append(1, ']'), {} });
        m_lines.push_back({ std::string(Trim(key)) + "=" + std::string(value), {} });
        return;
    }
    if (std::optional<size_t> index = FindKey(*range, key)) {
        // The key keeps the spelling it already has in the file, the line its break.
        std::string stored(Classify(m_lines[*index].text).name);
        // Blanks around the old key and '=' are lost: " Size = 1" set to 2 becomes "Size=2".
        m_lines[*index].text = stored + "=" + std::string(value);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    size_t at = range->end;
    // With the header at 4, an entry at 5, a blank at 6 and end 7, the new line goes in at 6. The
    // bound stops the walk just after the header when the section holds only blank lines.
    while (at > range->header + 1 && Classify(m_lines[at - 1].text).kind == LineKind::Blank)
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
        Line { std::string(Trim(key)) + "=" + std::string(value), {} });
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    std::optional<Range> range = FindSection(section);
    std::optional<size_t> index = range ? FindKey(*range, key) : std::nullopt;
    if (!index)
        return false;
    // Only the first of repeated keys goes, so a later one becomes the value that lookups find.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

bool IniFile::DeleteSection(std::string_view section)
{
    bool deleted = false;
    // The search starts over after each erase because the line numbers have shifted. Each pass
    // removes at least a header, so the loop ends.
    while (std::optional<Range> range = FindSection(section)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
            m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        deleted = true;
    }
    return deleted;
}

} // namespace kernel
