// The stand-in pages for missing help topics.
#include "MissingTopicPages.h"

#include "HelpIds.h"
#include "HelpPaths.h"
#include "LibraryModule.h"
#include "PageTitleFile.h"

#include <classlib/File.h>

#include <windows.h>

#include <algorithm>
#include <string>

namespace help {

namespace {

void AppendEscaped(std::string& html, std::string_view ansi)
{
    if (ansi.empty())
        return;
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(std::max(length, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
    for (const char16_t c : wide) {
        if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else if (c == '&')
            html += "&amp;";
        else if (c == '"')
            html += "&quot;";
        else if (c < 0x20 || c >= 0x7F)
            html += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
        else
            html += static_cast<char>(c);
    }
}

// The page in ASCII: markup characters and every character beyond ASCII are written as
// references, so it reads the same whatever character set the browser assumes.
std::string MissingTopicHtml(std::string_view title, std::string_view message)
{
    std::string html = "<html><head><title>";
    AppendEscaped(html, title);
    html += "</title></head><body><h1>";
    AppendEscaped(html, title);
    html += "</h1><p>";
    AppendEscaped(html, message);
    html += "</p></body></html>\n";
    return html;
}

bool WriteWholeFile(LPCSTR path, const std::string& bytes)
{
    try {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

} // namespace

bool PageFileExists(std::string_view url)
{
    const DWORD attributes = GetFileAttributesA(PagePathFromUrl(url));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

MissingTopicPages::~MissingTopicPages()
{
    for (const CString& file : m_files)
        DeleteFileA(file);
}

CString MissingTopicPages::Write(std::string_view name)
{
    char folder[MAX_PATH + 1] = {};
    char page[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "zqh", 0, page))
        return CString();
    m_files.emplace_back(page);
    const CString title = help::g_module.String(IDS_HELP_TOPIC_NOT_FOUND_TITLE);
    const CString topic(name.data(), static_cast<int>(name.size()));
    CString message;
    message.Format(help::g_module.String(IDS_HELP_TOPIC_NOT_FOUND), static_cast<LPCSTR>(topic));
    if (!WriteWholeFile(page,
            MissingTopicHtml(
                std::string_view(title, title.GetLength()), std::string_view(message, message.GetLength()))))
        return CString();
    const CString titlePath = PageTitlePath(page);
    m_files.push_back(titlePath);
    SavePageTitle(titlePath, PageTitle { title, {} });
    return FileUrl(page);
}

} // namespace help
