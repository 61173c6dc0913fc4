// An INI file's text held as lines: lookups by section and key, and edits that keep every line
// they do not touch (comments, blank lines, other sections) as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string_view text);

    // The text to store: each line with the line break it was read with, so that lines no edit
    // touched are stored as they were; a line made by an edit, and a last line that had none,
    // gets the file's first line break (CR LF for a new file).
    std::string Text() const;

    // Every section name in file order.
    std::vector<std::string> SectionNames() const;
    // The keys of the first section of that name, or nothing when there is no such section.
    std::optional<std::vector<std::string>> KeyNames(std::string_view section) const;
    // The section's entry lines without surrounding blanks, or nothing when it is missing.
    std::optional<std::vector<std::string>> SectionLines(std::string_view section) const;
    // The key's value without surrounding blanks (quotes kept), or nothing when it is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the section
    // at the end of the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key from the first section of that name; false when it was not there.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines; false when there was none.
    bool DeleteSection(std::string_view section);

private:
    struct Line {
        std::string text; // without its line break
        std::string_view lineBreak; // "\r\n", "\n", or empty for the file's own
    };
    struct Range {
        size_t header; // the section's own line
        size_t end; // one past its last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const Range& range, std::string_view key) const;

    std::vector<Line> m_lines;
    std::string_view m_lineBreak = "\r\n";
};

} // namespace kernel
