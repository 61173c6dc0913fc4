// Pages that stand in for help topics whose page is missing, so that the viewer says so
// instead of showing nothing.
#pragma once

#include <classlib/String.h>

#include <string_view>
#include <vector>

namespace help {

// True when the "file:" URL names a file that exists (not a folder).
bool PageFileExists(std::string_view url);

// Each page is written to the temporary folder with a title file beside it, which the caption
// strip shows, and is removed with this object.
class MissingTopicPages {
public:
    MissingTopicPages() = default;
    ~MissingTopicPages();
    MissingTopicPages(const MissingTopicPages&) = delete;
    MissingTopicPages& operator=(const MissingTopicPages&) = delete;

    // The URL of a new page saying that the topic `name` (its page relative to the help folder)
    // could not be found; empty when the page cannot be written.
    CString Write(std::string_view name);

private:
    std::vector<CString> m_files; // the pages and their title files
};

} // namespace help
