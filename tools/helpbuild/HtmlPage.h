// What helpbuild takes from one help page: its title, see-also links, index keywords and the
// words of its text, in the ANSI code page of the help files.
//
// The markup, plain HTML that any browser shows as it is:
//   <title>Caption strip text</title>
//   <link rel="see-also" href="../dialog/x.htm" title="Menu caption">   (any number, in order)
//   <meta name="keywords" content="first keyword, second keyword">
// A see-also href is relative to the page, like a link, and must stay inside the help folder
// and hold no blank; the caption defaults to the href. The words are the runs of letters and
// digits in the page's text (title and body, not scripts or styles), lower-cased.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace helpbuild {

struct SeeAlsoLink {
    std::string topic; // relative to the help folder, '/' between folders
    std::string caption;
};

struct HtmlPage {
    std::string title;
    std::vector<SeeAlsoLink> seeAlso;
    std::vector<std::string> keywords;
    std::set<std::string> words;
    std::vector<std::string> warnings; // links that were left out, and why
};

// Reads the page at `path`, whose path relative to the help folder is `relativePath` ('/'
// between folders). False when the file cannot be read or parsed at all.
bool ReadHtmlPage(const std::string& path, const std::string& relativePath, HtmlPage& page);

// A path relative to the help folder for an href relative to the page: '.' and '..' folded,
// empty when it leaves the help folder, is absolute, or names another scheme.
std::string ResolveHelpLink(const std::string& pageRelativePath, const std::string& href);

// UTF-8 text in the ANSI code page; characters the page lacks become '?'.
std::string Utf8ToAnsi(const std::string& utf8);

} // namespace helpbuild
