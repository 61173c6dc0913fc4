// helpbuild's work: pages in, help data files out, through the help library's writers.
#include "HelpBuilder.h"

#include "HtmlPage.h"

#include "HelpIndexFile.h"
#include "PageTitleFile.h"
#include "WordListFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

namespace helpbuild {

namespace {

namespace fs = std::filesystem;

CString ToCString(const std::string& text)
{
    return CString(text.data(), static_cast<int>(text.size()));
}

bool IsPage(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".htm" || extension == ".html";
}

// Relative paths with '/' between folders, sorted, so that the files come out the same from
// the same pages.
std::vector<std::string> FindPages(const fs::path& folder)
{
    std::vector<std::string> pages;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsPage(entry.path()))
            pages.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace

bool BuildHelpFolder(const std::string& folder, std::ostream& log)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        log << "helpbuild: " << folder << " is not a folder\n";
        return false;
    }
    const fs::path root(folder);
    std::vector<help::IndexEntry> index;
    std::map<std::string, std::vector<DWORD>> words;

    for (const std::string& relative : FindPages(root)) {
        const fs::path pagePath = root / relative;
        HtmlPage page;
        if (!ReadHtmlPage(pagePath.string(), relative, page)) {
            log << "helpbuild: cannot read " << pagePath.string() << "\n";
            return false;
        }
        for (const std::string& warning : page.warnings)
            log << "helpbuild: " << relative << ": " << warning << "\n";

        help::PageTitle title { ToCString(page.title), {} };
        for (const SeeAlsoLink& link : page.seeAlso)
            title.seeAlso.push_back({ ToCString(link.topic), ToCString(link.caption) });
        const std::string titlePath = fs::path(pagePath).replace_extension(".tfs").string();
        if (!help::SavePageTitle(titlePath.c_str(), title)) {
            log << "helpbuild: cannot write " << titlePath << "\n";
            return false;
        }

        std::vector<std::string> keywords = page.keywords;
        if (keywords.empty() && !page.title.empty())
            keywords.push_back(page.title);
        std::vector<DWORD> topics;
        for (const std::string& keyword : keywords) {
            topics.push_back(static_cast<DWORD>(index.size()));
            index.push_back({ ToCString(keyword), ToCString(Utf8ToAnsi(relative)) });
        }
        for (const std::string& word : page.words) {
            auto& listed = words[word];
            listed.insert(listed.end(), topics.begin(), topics.end());
        }
    }

    std::vector<help::WordEntry> wordList;
    for (auto& [word, topics] : words) {
        if (!topics.empty())
            wordList.push_back({ ToCString(word), std::move(topics) });
    }
    const std::string indexPath = (root / "Help.idx").string();
    const std::string wordListPath = (root / "Help.wls").string();
    if (!help::SaveHelpIndex(indexPath.c_str(), index)
        || !help::SaveWordList(wordListPath.c_str(), wordList)) {
        log << "helpbuild: cannot write the index or the word list in " << folder << "\n";
        return false;
    }
    return true;
}

} // namespace helpbuild
