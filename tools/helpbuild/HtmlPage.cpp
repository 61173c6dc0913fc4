// Reading one help page with libxml2's HTML parser.
#include "HtmlPage.h"

#include <windows.h>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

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

bool IsWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

void AddWords(const std::string& ansi, std::set<std::string>& words)
{
    size_t i = 0;
    while (i < ansi.size()) {
        while (i < ansi.size() && !IsWordByte(static_cast<unsigned char>(ansi[i])))
            ++i;
        const size_t start = i;
        while (i < ansi.size() && IsWordByte(static_cast<unsigned char>(ansi[i])))
            ++i;
        if (i > start) {
            std::string word = ansi.substr(start, i - start);
            CharLowerBuffA(word.data(), static_cast<DWORD>(word.size()));
            words.insert(std::move(word));
        }
    }
}

void AddKeywords(const std::string& content, std::vector<std::string>& keywords)
{
    size_t start = 0;
    while (start <= content.size()) {
        const size_t comma = std::min(content.find(',', start), content.size());
        std::string keyword = CollapseSpace(std::string_view(content).substr(start, comma - start));
        if (!keyword.empty())
            keywords.push_back(std::move(keyword));
        start = comma + 1;
    }
}

class PageWalker {
public:
    PageWalker(const std::string& relativePath, HtmlPage& page)
        : m_relativePath(relativePath)
        , m_page(page)
    {
    }

    void Walk(xmlNode* node)
    {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                AddWords(Utf8ToAnsi(reinterpret_cast<const char*>(node->content)), m_page.words);
                continue;
            }
            if (node->type != XML_ELEMENT_NODE || IsElement(node, "script") || IsElement(node, "style"))
                continue;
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
            Walk(node->children);
        }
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
        m_page.seeAlso.push_back({ Utf8ToAnsi(topic), caption.empty() ? Utf8ToAnsi(topic) : caption });
    }

    const std::string& m_relativePath;
    HtmlPage& m_page;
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

std::string Utf8ToAnsi(const std::string& utf8)
{
    if (utf8.empty())
        return std::string();
    std::u16string units;
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0
            : (lead >> 5) == 0x6      ? 1
            : (lead >> 4) == 0xE      ? 2
            : (lead >> 3) == 0x1E     ? 3
                                      : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!valid) {
            units += u'?';
            ++i;
            continue;
        }
        i += 1 + extra;
        if (code >= 0x10000) {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    const int size = WideCharToMultiByte(
        CP_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(
            CP_ACP, 0, units.data(), static_cast<int>(units.size()), ansi.data(), size, nullptr, nullptr);
    return ansi;
}

bool ReadHtmlPage(const std::string& path, const std::string& relativePath, HtmlPage& page)
{
    page = HtmlPage();
    std::unique_ptr<xmlDoc, DocFree> doc(htmlReadFile(path.c_str(), nullptr,
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc)
        return false;
    PageWalker(relativePath, page).Walk(xmlDocGetRootElement(doc.get()));
    return true;
}

} // namespace helpbuild
