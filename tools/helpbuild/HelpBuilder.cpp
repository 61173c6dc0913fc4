// helpbuild's work: pages in, help data files out, through the help library's writers.
#include "HelpBuilder.h"

#include "HelpFolder.h"
#include "HtmlPage.h"
#include "Messages.h"
#include "PageText.h"
#include "PendingFiles.h"
#include "WordIndex.h"

#include "HelpIndexFile.h"
#include "PageTitleFile.h"
#include "WordListFile.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace helpbuild {

namespace {

// The name the index gives a page, as the platform spells file names above the file system: in
// the ANSI page when it is UTF-8 the page holds whole, else as the file system holds it, which
// still names the file ('?' for what the page lacks would name none).
std::string TopicName(const std::string& relative)
{
    if (!IsUtf8(relative))
        return relative;
    std::string ansi = Utf8ToAnsi(relative);
    return AnsiToUtf8(ansi) == relative ? ansi : relative;
}

namespace fs = std::filesystem;

// A "#" or a "%" and two hex digits in a page's name, which the viewer takes as a link's
// fragment or an escaped character when it opens the page's topic; empty when there is none.
std::string MarkTheViewerReads(const std::string& relative)
{
    for (size_t i = 0; i < relative.size(); ++i) {
        if (relative[i] == '#')
            return "#";
        if (relative[i] == '%' && i + 2 < relative.size()
            && std::isxdigit(static_cast<unsigned char>(relative[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(relative[i + 2])))
            return relative.substr(i, 3);
    }
    return {};
}

// A page that adds more topic numbers than this to the word list (16 MB of them) is named.
constexpr uint64_t kLargeShareOfWordList = 4'000'000;

CString ToCString(const std::string& text)
{
    return CString(text.data(), static_cast<int>(text.size()));
}

// A see-also link of a page, checked once every page has been written.
struct SeeAlsoTarget {
    std::string page;
    std::string target;
};

class Builder {
public:
    Builder(const std::string& folder, std::ostream& log)
        : m_root(folder)
        , m_messages(log)
    {
    }

    bool Run()
    {
        std::vector<std::string> pages;
        if (!FindPages(m_root, pages, m_messages))
            return false;
        // A page's title file is named by its path with the extension replaced, so "a.htm" and
        // "a.html" would share one: the first page keeps it, and a later one is left out rather
        // than shown with the other's title.
        std::map<std::string, std::string> titleFileOwners;
        for (const std::string& relative : pages) {
            const std::string titleFile = fs::path(relative).replace_extension(".tfs").string();
            const auto [owner, first] = titleFileOwners.emplace(titleFile, relative);
            if (!first) {
                m_messages.Warning(relative,
                    "its title file " + titleFile + " is also " + owner->second
                        + "'s: the page is left out of the index");
                continue;
            }
            if (!AddPage(relative))
                return false;
        }
        CheckSeeAlsoTargets(pages);
        // The index and word list go in place last, once every page's title file is in and its
        // folder synced: a build cut short leaves the old index over the new pages.
        constexpr auto kLast = PendingFiles::Order::Last;
        if (!Write((m_root / "Help.idx").string(), [&](CArchive& ar) { help::WriteHelpIndex(ar, m_index); },
                kLast)
            || !Write((m_root / "Help.wls").string(), [&](CArchive& ar) { m_words.Write(ar); }, kLast))
            return false;
        std::string failedPath;
        std::string reason;
        if (!m_output.PutInPlace(failedPath, reason)) {
            m_messages.Error(failedPath, reason);
            return false;
        }
        return true;
    }

private:
    bool AddPage(const std::string& relative)
    {
        std::string bytes;
        std::string reason;
        if (!ReadWholeFile(m_pageFolder, relative, bytes, reason)) {
            m_messages.Warning(relative, "cannot read the page (" + reason + "); it is left out");
            return true;
        }
        HtmlPage page;
        PageWords& words = m_pageWords;
        words.Clear();
        if (!ParseHtmlPage(bytes, relative, page, [&](std::string_view word) { words.Add(word); })) {
            m_messages.Warning(relative, "holds no HTML; it is left out");
            return true;
        }
        for (const std::string& warning : page.warnings)
            m_messages.Warning(relative, warning);
        if (const std::string mark = MarkTheViewerReads(relative); !mark.empty())
            m_messages.Warning(relative,
                "its name holds \"" + mark
                    + "\", which the viewer reads as part of a link: it cannot open the page from the index");
        if (page.title.empty()) {
            m_messages.Warning(relative,
                page.keywords.empty() ? "no title and no keywords: the index does not list the page"
                                      : "no title: the caption strip stays empty");
        }

        help::PageTitle title { ToCString(page.title), {} };
        for (const SeeAlsoLink& link : page.seeAlso) {
            title.seeAlso.push_back({ ToCString(link.topic), ToCString(link.caption) });
            m_seeAlso.push_back({ relative, link.path });
        }
        if (!Write((m_root / relative).replace_extension(".tfs").string(),
                [&](CArchive& ar) { help::WritePageTitle(ar, title); }))
            return false;

        std::vector<std::string> keywords = std::move(page.keywords);
        if (keywords.empty() && !page.title.empty())
            keywords.push_back(page.title);
        const auto first = static_cast<uint32_t>(m_index.size());
        const CString topic = ToCString(TopicName(relative));
        for (const std::string& keyword : keywords)
            m_index.push_back({ ToCString(keyword), topic });
        if (keywords.size() > WordIndex::kMaxEntriesPerPage) {
            m_messages.Warning(relative,
                std::to_string(keywords.size()) + " keywords: the word list names the page by its first "
                    + std::to_string(WordIndex::kMaxEntriesPerPage));
        }
        const auto entries = static_cast<uint32_t>(keywords.size());
        const size_t different = m_words.AddPage(words, first, entries);
        const uint64_t share = uint64_t { std::min(entries, WordIndex::kMaxEntriesPerPage) } * different;
        if (share > kLargeShareOfWordList) {
            m_messages.Warning(relative,
                std::to_string(different) + " different words make the word list "
                    + std::to_string(share * 4 / 1'000'000) + " MB larger");
        }
        return true;
    }

    // A link to a page that is not there leads to the viewer's page for a missing topic. Most
    // links name one of the pages just read (`pages`, sorted); the others are asked of the file
    // system, which finds them without regard to case.
    void CheckSeeAlsoTargets(const std::vector<std::string>& pages)
    {
        for (const SeeAlsoTarget& link : m_seeAlso) {
            if (std::binary_search(pages.begin(), pages.end(), link.target))
                continue;
            const DWORD attributes = GetFileAttributesA((m_root / link.target).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
                m_messages.Warning(
                    link.page, "see-also link to " + link.target + ", which is not in the help folder");
        }
    }

    bool Write(const std::string& path, const help::ArchiveBody& writeBody,
        PendingFiles::Order order = PendingFiles::Order::WithOthers)
    {
        std::string reason;
        if (m_output.Write(path, writeBody, reason, order))
            return true;
        m_messages.Error(path, "cannot write (" + reason + ")");
        return false;
    }

    const fs::path m_root;
    const OpenFolder m_pageFolder { m_root };
    Messages m_messages;
    PendingFiles m_output;
    std::vector<help::IndexEntry> m_index;
    WordIndex m_words;
    PageWords m_pageWords; // of the page being added, kept for its room
    std::vector<SeeAlsoTarget> m_seeAlso;
};

} // namespace

bool BuildHelpFolder(const std::string& folder, std::ostream& log)
{
    return Builder(folder, log).Run();
}

} // namespace helpbuild
