// The Open and Save dialogs' file types: the caller's "name\0pattern;pattern\0...\0" pairs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace commdlg {

struct FileFilter {
    std::string name;
    std::vector<std::string> patterns; // "*.txt", "*.*"
};

// The pairs up to the empty name that ends them; a name without its pattern is dropped.
std::vector<FileFilter> ParseFilters(const char* pairs);

// Splits "*.txt;*.doc" (blanks around the patterns allowed) into its patterns.
std::vector<std::string> SplitPatterns(std::string_view patterns);

// True when the name matches one of the patterns (every name when there are none).
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name);

// True when the text holds a wildcard, which makes it a pattern rather than a name.
bool HasWildcard(std::string_view text);

} // namespace commdlg
