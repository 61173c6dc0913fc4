// Where the help files lie and how a page's file path and its viewer URL map onto each other.
#pragma once

#include <zqhelp/HelpTopic.h>

#include <string_view>

namespace help {

// The folder of the running program's executable, Windows-style with its trailing backslash
// (C:\Apps\Suite\). The bookmarks file lies here, the help folder "Help\" below it.
CString ProgramFolder();
// The help folder below it (with its trailing backslash), which holds the pages, Help.idx and
// Help.wls; and the bookmarks file beside the program.
CString HelpFolder();
CString BookmarksPath();

// The URL of a topic for a program in `programFolder` (with its trailing backslash): the
// algorithm of DHelpTopic::GetTopicPath on a given folder.
CString TopicUrl(std::string_view programFolder, DTopicType type, std::string_view name);
// A topic's page relative to the help folder, as its URL ends: "dialog/chooscol.htm".
CString TopicRelativePath(DTopicType type, std::string_view name);
// The "file://" URL of a Windows-style path: ':' as '|', '\' as '/', percent-encoded.
CString FileUrl(std::string_view path);

// The file path of the page a "file:" URL shows: the scheme goes, a path without a drive is a
// network path (\\server\share\...), '/' becomes '\', '|' becomes ':', and percent escapes are
// decoded. A fragment ("#...") is not part of the path. Other URLs come back as they are.
CString PagePathFromUrl(std::string_view url);

// The page-title file beside a page: everything from the path's last '.' replaced by ".tfs";
// a path without '.' gives ".tfs" alone.
CString PageTitlePath(std::string_view pagePath);

// Percent-encoding of a file-system path for a URL: bytes that would end or change a URL path
// (blank, '#', '%', '?', quotes, brackets, control and non-ASCII bytes) become %XX.
CString PercentEncodePath(std::string_view path);
// The reverse: every %XX with two hex digits becomes its byte; a stray '%' stays.
CString PercentDecode(std::string_view text);

} // namespace help
