#include "FileFilters.h"

#include <pravane/kernel/Paths.h>

#include <cstring>

namespace commdlg {

std::vector<FileFilter> ParseFilters(const char* pairs)
{
    std::vector<FileFilter> filters;
    if (!pairs)
        return filters;
    for (const char* at = pairs; *at;) {
        const char* name = at;
        const char* pattern = name + std::strlen(name) + 1;
        if (!*pattern)
            break;
        filters.push_back(FileFilter { name, SplitPatterns(pattern) });
        at = pattern + std::strlen(pattern) + 1;
    }
    return filters;
}

std::vector<std::string> SplitPatterns(std::string_view patterns)
{
    std::vector<std::string> result;
    while (!patterns.empty()) {
        const size_t end = std::min(patterns.find(';'), patterns.size());
        std::string_view one = patterns.substr(0, end);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty())
            result.emplace_back(one);
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
    }
    return result;
}

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name)
{
    if (patterns.empty())
        return true;
    for (const std::string& pattern : patterns)
        if (kernel::MatchesWildcard(pattern, name))
            return true;
    return false;
}

bool HasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace commdlg
