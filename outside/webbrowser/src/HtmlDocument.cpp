// Parsing a page with libxml2's lenient HTML parser into the browser's block model.
#include "HtmlDocument.h"

#include "Libxml2Library.h"

#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace outside {
namespace {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { Libxml2().xmlFreeDoc(doc); }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// libxml2 hands out UTF-8; the drawing functions take the ANSI code page.
std::string AnsiFromUtf8(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    bool wellFormed = true; // each byte that is no UTF-8 comes in as U+FFFD, which no page holds
    const std::u16string wide = kernel::Utf16FromUtf8(text, wellFormed);
    std::string out(wide.size() * 2, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
        static_cast<int>(out.size()), "?", nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Every run of blanks made one ' ', at the ends too: whether a blank separates this text from
// its neighbours is decided where the text joins them.
std::string CollapseBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!IsBlank(c))
            out += c;
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

bool NameIs(const xmlNode* node, const char* name)
{
    return node->name && Libxml2().xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool NameIsAny(const xmlNode* node, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [node](const char* n) { return NameIs(node, n); });
}

std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = Libxml2().xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    (*Libxml2().xmlFree)(value);
    return text;
}

// Walks the tree without recursion (documents may nest as deep as they like) and builds the
// blocks as it enters and leaves elements.
class Builder {
public:
    HtmlDocument Build(xmlNode* root)
    {
        xmlNode* node = root;
        while (node) {
            const bool descend = Enter(node);
            if (descend && node->children) {
                node = node->children;
                continue;
            }
            // Leave this node, then every ancestor whose children are done.
            while (node) {
                Leave(node);
                if (node == root)
                    return Finish();
                if (node->next) {
                    node = node->next;
                    break;
                }
                node = node->parent;
            }
        }
        return Finish();
    }

private:
    // Returns whether to walk the element's children.
    bool Enter(xmlNode* node)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            AddText(reinterpret_cast<const char*>(node->content));
            return false;
        }
        if (node->type != XML_ELEMENT_NODE)
            return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
        if (NameIs(node, "title")) {
            if (m_doc.title.empty()) {
                xmlChar* text = Libxml2().xmlNodeGetContent(node);
                if (text) {
                    m_doc.title = CollapseBlanks(AnsiFromUtf8(reinterpret_cast<const char*>(text)));
                    (*Libxml2().xmlFree)(text);
                }
                if (m_doc.title.ends_with(' '))
                    m_doc.title.pop_back();
                if (m_doc.title.starts_with(' '))
                    m_doc.title.erase(0, 1);
            }
            return false;
        }
        if (NameIsAny(node, { "script", "style", "noscript", "template" }))
            return false;
        if (NameIsAny(node, { "h1", "h2", "h3", "h4", "h5", "h6" })) {
            const char level = static_cast<char>(node->name[1]);
            StartBlock(level == '1' ? BlockKind::Heading1
                    : level == '2'  ? BlockKind::Heading2
                                    : BlockKind::Heading3);
        } else if (NameIsAny(node, { "ul", "ol", "dl", "menu", "dir" })) {
            ++m_listDepth;
            EndBlock();
        } else if (NameIs(node, "li")) {
            StartBlock(BlockKind::ListItem);
        } else if (IsParagraphBreak(node)) {
            EndBlock();
        } else if (NameIs(node, "br")) {
            CurrentBlock().runs.push_back(HtmlRun { .text = {}, .lineBreak = true });
        } else if (NameIsAny(node, { "b", "strong" })) {
            ++m_bold;
        } else if (NameIsAny(node, { "i", "em", "cite", "var" })) {
            ++m_italic;
        } else if (NameIs(node, "a")
            && Libxml2().xmlHasProp(node, reinterpret_cast<const xmlChar*>("href"))) {
            m_linkStack.push_back(static_cast<int>(m_doc.links.size()));
            m_doc.links.push_back(
                { AnsiFromUtf8(Attribute(node, "href")), AnsiFromUtf8(Attribute(node, "target")) });
        }
        return true;
    }

    void Leave(xmlNode* node)
    {
        if (node->type != XML_ELEMENT_NODE)
            return;
        if (NameIsAny(node, { "script", "style", "noscript", "template", "title" }))
            return;
        if (NameIsAny(node, { "h1", "h2", "h3", "h4", "h5", "h6", "li" }) || IsParagraphBreak(node)) {
            EndBlock();
        } else if (NameIsAny(node, { "ul", "ol", "dl", "menu", "dir" })) {
            m_listDepth = std::max(0, m_listDepth - 1);
            EndBlock();
        } else if (NameIsAny(node, { "b", "strong" })) {
            m_bold = std::max(0, m_bold - 1);
        } else if (NameIsAny(node, { "i", "em", "cite", "var" })) {
            m_italic = std::max(0, m_italic - 1);
        } else if (NameIs(node, "a") && Libxml2().xmlHasProp(node, reinterpret_cast<const xmlChar*>("href"))
            && !m_linkStack.empty()) {
            m_linkStack.pop_back();
        }
    }

    static bool IsParagraphBreak(const xmlNode* node)
    {
        return NameIsAny(node,
            { "p", "div", "blockquote", "pre", "hr", "table", "tr", "address", "center", "dt", "dd", "form",
                "section", "article", "header", "footer", "nav", "body" });
    }

    void AddText(const char* utf8)
    {
        if (!utf8)
            return;
        std::string text = CollapseBlanks(AnsiFromUtf8(utf8));
        if (text.empty() || (text == " " && !m_open))
            return;
        HtmlBlock& block = CurrentBlock();
        // A blank at the start of a block or line, or after another blank, shows nothing.
        if (text.starts_with(' ')
            && (block.runs.empty() || block.runs.back().lineBreak || block.runs.back().text.ends_with(' ')))
            text.erase(0, 1);
        if (text.empty())
            return;
        const int link = m_linkStack.empty() ? -1 : m_linkStack.back();
        const bool bold = m_bold > 0, italic = m_italic > 0;
        if (!block.runs.empty()) {
            HtmlRun& last = block.runs.back();
            if (!last.lineBreak && last.bold == bold && last.italic == italic && last.link == link) {
                last.text += text;
                return;
            }
        }
        block.runs.push_back(
            HtmlRun { .text = std::move(text), .bold = bold, .italic = italic, .link = link });
    }

    HtmlBlock& CurrentBlock()
    {
        if (!m_open)
            StartBlock(m_listDepth > 0 ? BlockKind::ListItem : BlockKind::Paragraph);
        return m_doc.blocks.back();
    }

    void StartBlock(BlockKind kind)
    {
        EndBlock();
        m_doc.blocks.push_back(HtmlBlock { .kind = kind, .listDepth = m_listDepth, .runs = {} });
        m_open = true;
        m_bulleted = kind == BlockKind::ListItem;
    }

    // Closes the open block; one with nothing to show is dropped.
    void EndBlock()
    {
        if (!m_open)
            return;
        m_open = false;
        auto& runs = m_doc.blocks.back().runs;
        const bool empty = std::all_of(runs.begin(), runs.end(),
            [](const HtmlRun& r) { return !r.lineBreak && (r.text.empty() || r.text == " "); });
        if (empty && !m_bulleted)
            m_doc.blocks.pop_back();
    }

    HtmlDocument Finish()
    {
        EndBlock();
        return std::move(m_doc);
    }

    HtmlDocument m_doc;
    std::vector<int> m_linkStack;
    int m_listDepth = 0;
    int m_bold = 0;
    int m_italic = 0;
    bool m_open = false;
    bool m_bulleted = false;
};

} // namespace

std::optional<HtmlDocument> ParseHtml(std::span<const std::byte> bytes)
{
    const Libxml2Calls* xml = LoadLibxml2();
    if (!xml)
        return std::nullopt;
    if (bytes.size() > kMaxPageBytes)
        bytes = bytes.first(kMaxPageBytes);
    xml->xmlInitParser();
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    std::unique_ptr<xmlDoc, XmlDocFree> doc(xml->htmlReadMemory(reinterpret_cast<const char*>(bytes.data()),
        static_cast<int>(bytes.size()), nullptr, nullptr, options));
    if (!doc)
        return HtmlDocument {};
    return Builder().Build(reinterpret_cast<xmlNode*>(doc.get()));
}

} // namespace outside
