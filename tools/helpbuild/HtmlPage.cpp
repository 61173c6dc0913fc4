// Reading one help page with libxml2's HTML parser.
#include "HtmlPage.h"

#include "PageText.h"

#include "HelpWords.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

namespace helpbuild {

namespace {

struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
struct DocFree {
    void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
};

std::string Attribute(xmlNode* node, const char* name)
{
    std::unique_ptr<xmlChar, XmlFree> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

bool IsElement(xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE
        && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Runs of white space become one blank; none at either end.
std::string CollapseSpace(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            blank = !out.empty();
        } else {
            if (blank)
                out += ' ';
            out += c;
            blank = false;
        }
    }
    return out;
}

void AddKeywords(const std::string& content, std::vector<std::string>& keywords)
{
    size_t start = 0;
    while (start <= content.size()) {
        const size_t comma = std::min(content.find(',', start), content.size());
        std::string keyword = CollapseSpace(std::string_view(content).substr(start, comma - start));
        if (!keyword.empty() && std::find(keywords.begin(), keywords.end(), keyword) == keywords.end())
            keywords.push_back(std::move(keyword));
        start = comma + 1;
    }
}

// The tree is only read for its words and a few elements: blank text, which holds no word, is
// left out, and no document type is made up.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
    | HTML_PARSE_NONET | HTML_PARSE_NOBLANKS | HTML_PARSE_NODEFDTD;

// libxml2 reports some problems (such as bytes its converter refuses) whatever the options
// say; a page it can read at all is read, and its complaints are not the user's.
void Silent(void*, const char*, ...) { }
void SilentStructured(void*, xmlErrorPtr) { }

std::unique_ptr<xmlDoc, DocFree> Read(std::string_view bytes, const char* encoding)
{
    xmlSetGenericErrorFunc(nullptr, Silent);
    xmlSetStructuredErrorFunc(nullptr, SilentStructured);
    return std::unique_ptr<xmlDoc, DocFree>(htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
        nullptr, encoding, kParseOptions | (encoding ? HTML_PARSE_IGNORE_ENC : 0)));
}

bool StartsWithByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE")
        || bytes.starts_with("\xFE\xFF");
}

bool MentionsCharset(std::string_view bytes)
{
    constexpr std::string_view kCharset = "charset";
    // Every letter of the word is ASCII, so setting the lower-case bit compares without case.
    const auto sameLetter = [](char byte, char letter) { return (byte | 0x20) == letter; };
    return std::search(bytes.begin(), bytes.end(), kCharset.begin(), kCharset.end(), sameLetter)
        != bytes.end();
}

// Without a declared character set libxml2 would take the bytes as Latin-1.
std::unique_ptr<xmlDoc, DocFree> ReadUndeclared(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return Read(bytes, "UTF-8");
    const std::string utf8 = AnsiToUtf8(bytes);
    return utf8.size() > INT_MAX ? nullptr : Read(utf8, "UTF-8");
}

std::unique_ptr<xmlDoc, DocFree> ReadDocument(std::string_view bytes)
{
    if (StartsWithByteOrderMark(bytes))
        return Read(bytes, nullptr);
    if (MentionsCharset(bytes)) {
        // Only libxml2 knows whether the word was a declaration it followed.
        std::unique_ptr<xmlDoc, DocFree> doc = Read(bytes, nullptr);
        if (!doc || doc->encoding)
            return doc;
    }
    return ReadUndeclared(bytes);
}

using WordSink = std::function<void(std::string_view word)>;

class PageWalker {
public:
    PageWalker(const std::string& relativePath, HtmlPage& page, const WordSink& onWord)
        : m_relativePath(relativePath)
        , m_page(page)
        , m_onWord(onWord)
    {
    }

    // In document order, without recursion, however deep the page nests.
    void Walk(xmlDoc* doc)
    {
        for (xmlNode* node = doc->children; node;) {
            if (Visit(node) && node->children) {
                node = node->children;
                continue;
            }
            while (!node->next) {
                node = node->parent;
                if (!node || node == reinterpret_cast<xmlNode*>(doc))
                    return;
            }
            node = node->next;
        }
    }

private:
    // Takes what the node gives; true when its children are to be visited.
    bool Visit(xmlNode* node)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            const std::string_view text = node->content ? reinterpret_cast<const char*>(node->content) : "";
            if (IsAscii(text))
                help::ForEachHelpWord(text, m_onWord);
            else
                help::ForEachHelpWord(Utf8ToAnsi(text), m_onWord);
            return false;
        }
        if (node->type != XML_ELEMENT_NODE || IsElement(node, "script") || IsElement(node, "style"))
            return false;
        if (IsElement(node, "title") && !m_titleSeen) {
            m_titleSeen = true;
            std::unique_ptr<xmlChar, XmlFree> text(xmlNodeGetContent(node));
            if (text)
                m_page.title = CollapseSpace(Utf8ToAnsi(reinterpret_cast<const char*>(text.get())));
        } else if (IsElement(node, "link") && EqualsNoCase(Attribute(node, "rel"), "see-also")) {
            AddSeeAlso(Attribute(node, "href"), Attribute(node, "title"));
        } else if (IsElement(node, "meta") && EqualsNoCase(Attribute(node, "name"), "keywords")) {
            AddKeywords(Utf8ToAnsi(Attribute(node, "content")), m_page.keywords);
        }
        return true;
    }

private:
    void AddSeeAlso(const std::string& href, const std::string& title)
    {
        const std::string topic = ResolveHelpLink(m_relativePath, href);
        if (topic.empty()) {
            m_page.warnings.push_back(
                "see-also link \"" + href + "\" does not name a page of the help folder");
            return;
        }
        // The viewer keeps topic and caption in one line split at the first blank.
        if (topic.find_first_of(" \t") != std::string::npos) {
            m_page.warnings.push_back("see-also link \"" + href + "\" holds a blank");
            return;
        }
        std::string caption = CollapseSpace(Utf8ToAnsi(title));
        m_page.seeAlso.push_back({ Utf8ToAnsi(topic), caption.empty() ? Utf8ToAnsi(topic) : caption, topic });
    }

    const std::string& m_relativePath;
    HtmlPage& m_page;
    const WordSink& m_onWord;
    bool m_titleSeen = false;
};

} // namespace

std::string ResolveHelpLink(const std::string& pageRelativePath, const std::string& href)
{
    if (href.empty() || href[0] == '/' || href[0] == '\\' || href.find(':') != std::string::npos)
        return std::string();
    std::vector<std::string> parts;
    const size_t folderEnd = pageRelativePath.rfind('/');
    std::string joined
        = folderEnd == std::string::npos ? href : pageRelativePath.substr(0, folderEnd + 1) + href;
    size_t start = 0;
    while (start <= joined.size()) {
        const size_t slash = std::min(joined.find_first_of("/\\", start), joined.size());
        const std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty())
                return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string topic;
    for (const std::string& part : parts)
        topic += (topic.empty() ? "" : "/") + part;
    return topic;
}

bool ParseHtmlPage(
    std::string_view bytes, const std::string& relativePath, HtmlPage& page, const WordSink& onWord)
{
    page = HtmlPage();
    if (bytes.size() > INT_MAX)
        return false;
    const std::unique_ptr<xmlDoc, DocFree> doc = ReadDocument(bytes);
    if (!doc)
        return false;
    PageWalker(relativePath, page, onWord).Walk(doc.get());
    return true;
}

} // namespace helpbuild
