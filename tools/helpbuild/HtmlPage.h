// What helpbuild takes from one help page: its title, see-also links, index keywords and the
// words of its text, in the ANSI code page of the help files.
//
// The markup, plain HTML that any browser shows as it is:
//   <title>Caption strip text</title>
//   <link rel="see-also" href="../dialog/x.htm" title="Menu caption">   (any number, in order)
//   <meta name="keywords" content="first keyword, second keyword">
// A see-also href is relative to the page, like a link, and must stay inside the help folder
// and hold no blank; the caption defaults to the href. The words are those of the page's text
// (title and body, not scripts or styles) as the search cuts them (help::ForEachHelpWord).
//
// A page is read in the character set it declares (a byte-order mark, or a meta element's
// charset); a page that declares none is read as UTF-8 when it is well-formed UTF-8, and in
// the ANSI code page otherwise.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace helpbuild {

struct SeeAlsoLink {
    std::string topic; // relative to the help folder, '/' between folders
    std::string caption;
    std::string path; // the topic as the file system spells it (UTF-8)
};

struct HtmlPage {
    std::string title;
    std::vector<SeeAlsoLink> seeAlso;
    std::vector<std::string> keywords; // in page order, each once
    std::vector<std::string> warnings; // links that were left out, and why
};

// Reads the page from its bytes; `relativePath` is its path relative to the help folder ('/'
// between folders). Each word of the page's text goes to onWord as it is met (a word may come
// more than once). False when the bytes make no document at all.
bool ParseHtmlPage(std::string_view bytes, const std::string& relativePath, HtmlPage& page,
    const std::function<void(std::string_view word)>& onWord);

// A path relative to the help folder for an href relative to the page: '.' and '..' folded,
// empty when it leaves the help folder, is absolute, or names another scheme.
std::string ResolveHelpLink(const std::string& pageRelativePath, const std::string& href);

} // namespace helpbuild
