// Reading one help page with libxml2's HTML parser, as the stream of what it meets.
#include "HtmlPage.h"

#include "PageText.h"

#include "HelpWords.h"

#include <win32/CodePages.h>

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>

namespace helpbuild {

namespace {

struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};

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

// What the page's parts are read for: blank text, which holds no word, is left out, and no
// document type is made up.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
    | HTML_PARSE_NONET | HTML_PARSE_NOBLANKS | HTML_PARSE_NODEFDTD;

// libxml2 reports some problems (such as bytes its converter refuses) whatever the options
// say; a page it can read at all is read, and its complaints are not the user's.
void Silent(void*, const char*, ...) { }
void SilentStructured(void*, xmlErrorPtr) { }

// Whether an element is the one named, its prefix left out as the parser's tree leaves it out
// ("x:title" is a title).
bool IsName(const xmlChar* name, const char* expected)
{
    const xmlChar* colon = name[0] == ':' ? nullptr : xmlStrchr(name, ':');
    const xmlChar* local = colon && colon[1] ? colon + 1 : name;
    return xmlStrcasecmp(local, reinterpret_cast<const xmlChar*>(expected)) == 0;
}

// The value of a start tag's attribute from its name-value list; empty when the tag has no
// such attribute or gives it no value.
std::string AttributeOf(const xmlChar** attributes, const char* name)
{
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        if (xmlStrEqual(at[0], reinterpret_cast<const xmlChar*>(name)))
            return at[1] ? std::string(reinterpret_cast<const char*>(at[1])) : std::string();
    }
    return std::string();
}

struct ParserFree {
    void operator()(xmlParserCtxt* parser) const
    {
        if (parser->myDoc)
            xmlFreeDoc(parser->myDoc);
        parser->myDoc = nullptr;
        xmlFreeParserCtxt(parser);
    }
};

using WordSink = std::function<void(std::string_view word)>;

// One page read as the parser's stream of events, without a tree: text that the parser hands
// out between two other events is one run (as it would be one text node), and its words are
// kept for after the parse, since a page may be read a second time in another character set.
// Only the first title is built as a tree, so that its text, blanks included, is what the
// parser's own tree would hold.
class PageReader {
public:
    PageReader(const std::string& relativePath, HtmlPage& page)
        : m_relativePath(relativePath)
        , m_page(page)
    {
    }

    // Reads the bytes in `encoding`, or as they declare when it is null. False when they make
    // no document; `declared` says whether the parser followed a character set the page names.
    bool Read(std::string_view bytes, const char* encoding, bool& declared);

    // Each word of the page's text, in page order.
    void ForEachWord(const WordSink& onWord) const
    {
        size_t start = 0;
        for (const size_t end : m_runEnds) {
            help::ForEachHelpWord(std::string_view(m_text).substr(start, end - start), onWord);
            start = end;
        }
    }

private:
    static PageReader& Of(void* context)
    {
        return *static_cast<PageReader*>(static_cast<xmlParserCtxt*>(context)->_private);
    }
    static void StartElement(void* context, const xmlChar* name, const xmlChar** attributes);
    static void EndElement(void* context, const xmlChar* name);
    static void Characters(void* context, const xmlChar* text, int length);
    static void CdataBlock(void* context, const xmlChar* text, int length);
    static void Comment(void* context, const xmlChar* text);
    static void Instruction(void* context, const xmlChar* target, const xmlChar* data);

    void Clear();
    // Ends the run of text being gathered, in the ANSI code page from there on.
    void EndRun();
    void TakeTitle();
    void AddSeeAlso(const std::string& href, const std::string& title);
    // Names `lacking`, a character the help files' code page cannot hold (as
    // CharacterOutsidePage names it; nothing when empty), in `subject` (the part of the page
    // that holds it), and what becomes of it.
    void NoteLacking(const std::string& subject, const std::string& lacking, std::string_view outcome);

    const std::string& m_relativePath;
    HtmlPage& m_page;
    std::string m_text; // the runs of text one after another, in the ANSI code page
    std::vector<size_t> m_runEnds; // where each run ends in m_text
    size_t m_runStart = 0; // of the run being gathered, in m_text
    std::vector<bool> m_open; // each open element, true for a script or style
    size_t m_hidden = 0; // open scripts and styles: their text holds no words
    bool m_titleSeen = false;
    xmlNode* m_title = nullptr; // the first title while it is open, built as a tree
    size_t m_titleDepth = 0; // elements open in it, itself included
    bool m_textLackingNamed = false; // the body's first character the code page lacks is named
};

void PageReader::Clear()
{
    m_page = HtmlPage();
    m_text.clear();
    m_runEnds.clear();
    m_runStart = 0;
    m_open.clear();
    m_hidden = 0;
    m_titleSeen = false;
    m_title = nullptr;
    m_titleDepth = 0;
    m_textLackingNamed = false;
}

bool PageReader::Read(std::string_view bytes, const char* encoding, bool& declared)
{
    Clear();
    declared = false;
    xmlSetGenericErrorFunc(nullptr, Silent);
    xmlSetStructuredErrorFunc(nullptr, SilentStructured);
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!parser)
        return false;
    // The parser's own handlers, which make the document and the title's tree, and ours for
    // the rest, in the form the HTML parser calls.
    xmlSAXHandler handlers {};
    xmlSAX2InitHtmlDefaultSAXHandler(&handlers);
    handlers.startElement = StartElement;
    handlers.endElement = EndElement;
    handlers.characters = Characters;
    handlers.cdataBlock = CdataBlock;
    handlers.comment = Comment;
    handlers.processingInstruction = Instruction;
    std::memcpy(parser->sax, &handlers, sizeof(xmlSAXHandlerV1));
    parser->_private = this;
    htmlCtxtUseOptions(parser.get(), kParseOptions | (encoding ? HTML_PARSE_IGNORE_ENC : 0));
    parser->html = 1;
    if (encoding) {
        if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding)) {
            xmlSwitchToEncoding(parser.get(), handler);
            xmlFree(const_cast<xmlChar*>(parser->input->encoding));
            parser->input->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(encoding));
        }
    }
    htmlParseDocument(parser.get());
    EndRun();
    if (m_title)
        TakeTitle(); // one the parse left open
    if (!parser->myDoc)
        return false;
    declared = parser->myDoc->encoding != nullptr;
    return true;
}

void PageReader::StartElement(void* context, const xmlChar* name, const xmlChar** attributes)
{
    PageReader& reader = Of(context);
    reader.EndRun();
    // The parser's tree stops the parse at this depth; deeper pages would make its searches
    // of the open elements slow.
    if (reader.m_open.size() > xmlParserMaxDepth) {
        reader.m_page.warnings.push_back("elements nested deeper than " + std::to_string(xmlParserMaxDepth)
            + ": the page's text from there on is left out");
        xmlStopParser(static_cast<xmlParserCtxt*>(context));
        return;
    }
    if (reader.m_titleDepth > 0) {
        xmlSAX2StartElement(context, name, attributes);
        ++reader.m_titleDepth;
    } else if (!reader.m_titleSeen && IsName(name, "title")) {
        reader.m_titleSeen = true;
        xmlSAX2StartElement(context, name, attributes);
        reader.m_title = static_cast<xmlParserCtxt*>(context)->node;
        reader.m_titleDepth = 1;
    }
    const bool hides = IsName(name, "script") || IsName(name, "style");
    reader.m_open.push_back(hides);
    reader.m_hidden += hides ? 1 : 0;
    if (reader.m_hidden > 0)
        return;
    if (IsName(name, "link") && EqualsNoCase(AttributeOf(attributes, "rel"), "see-also"))
        reader.AddSeeAlso(AttributeOf(attributes, "href"), AttributeOf(attributes, "title"));
    else if (IsName(name, "meta") && EqualsNoCase(AttributeOf(attributes, "name"), "keywords")) {
        const std::string content = AttributeOf(attributes, "content");
        reader.NoteLacking("the keywords \"" + CollapseSpace(content) + "\"", CharacterOutsidePage(content),
            "it is stored with \"?\" in its place");
        AddKeywords(Utf8ToAnsi(content), reader.m_page.keywords);
    }
}

void PageReader::EndElement(void* context, const xmlChar* name)
{
    PageReader& reader = Of(context);
    reader.EndRun();
    if (reader.m_titleDepth > 0) {
        xmlSAX2EndElement(context, name);
        if (--reader.m_titleDepth == 0)
            reader.TakeTitle();
    }
    if (reader.m_open.empty())
        return;
    reader.m_hidden -= reader.m_open.back() ? 1 : 0;
    reader.m_open.pop_back();
}

void PageReader::Characters(void* context, const xmlChar* text, int length)
{
    PageReader& reader = Of(context);
    if (reader.m_titleDepth > 0)
        xmlSAX2Characters(context, text, length);
    // Text outside every element has no node to go to.
    if (reader.m_hidden == 0 && !reader.m_open.empty())
        reader.m_text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

void PageReader::CdataBlock(void* context, const xmlChar* text, int length)
{
    PageReader& reader = Of(context);
    reader.EndRun();
    if (reader.m_titleDepth > 0)
        xmlSAX2CDataBlock(context, text, length);
    if (reader.m_hidden == 0 && !reader.m_open.empty()) {
        reader.m_text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
        reader.EndRun();
    }
}

void PageReader::Comment(void* context, const xmlChar* text)
{
    PageReader& reader = Of(context);
    reader.EndRun();
    if (reader.m_titleDepth > 0)
        xmlSAX2Comment(context, text);
}

void PageReader::Instruction(void* context, const xmlChar* target, const xmlChar* data)
{
    PageReader& reader = Of(context);
    reader.EndRun();
    if (reader.m_titleDepth > 0)
        xmlSAX2ProcessingInstruction(context, target, data);
}

void PageReader::EndRun()
{
    if (m_text.size() == m_runStart)
        return;
    const std::string_view run = std::string_view(m_text).substr(m_runStart);
    if (!IsAscii(run)) {
        // A separator the page lacks becomes "?", which separates words as it did: only a
        // character of a word cuts one.
        if (!m_textLackingNamed && m_titleDepth == 0) {
            const std::string lacking = WordCharacterOutsidePage(run);
            NoteLacking("the page's text", lacking, "words holding it are not in the word list");
            m_textLackingNamed = !lacking.empty();
        }
        const std::string ansi = Utf8ToAnsi(run);
        m_text.replace(m_runStart, std::string::npos, ansi);
    }
    m_runEnds.push_back(m_text.size());
    m_runStart = m_text.size();
}

void PageReader::NoteLacking(const std::string& subject, const std::string& lacking, std::string_view outcome)
{
    if (!lacking.empty())
        m_page.warnings.push_back(subject + " holds " + lacking + ", which the help files' code page ("
            + std::to_string(GetACP()) + ") cannot hold: " + std::string(outcome));
}

void PageReader::TakeTitle()
{
    std::unique_ptr<xmlChar, XmlFree> text(xmlNodeGetContent(m_title));
    if (text) {
        const char* utf8 = reinterpret_cast<const char*>(text.get());
        m_page.title = CollapseSpace(Utf8ToAnsi(utf8));
        NoteLacking("the title \"" + CollapseSpace(utf8) + "\"", CharacterOutsidePage(utf8),
            "it is stored with \"?\" in its place");
    }
    xmlUnlinkNode(m_title);
    xmlFreeNode(m_title);
    m_title = nullptr;
    m_titleDepth = 0;
}

void PageReader::AddSeeAlso(const std::string& href, const std::string& title)
{
    const std::string topic = ResolveHelpLink(m_relativePath, href);
    if (topic.empty()) {
        m_page.warnings.push_back("see-also link \"" + href + "\" does not name a page of the help folder");
        return;
    }
    // The viewer keeps topic and caption in one line split at the first blank.
    if (topic.find_first_of(" \t") != std::string::npos) {
        m_page.warnings.push_back("see-also link \"" + href + "\" holds a blank");
        return;
    }
    NoteLacking("the see-also caption \"" + CollapseSpace(title) + "\"", CharacterOutsidePage(title),
        "it is stored with \"?\" in its place");
    std::string caption = CollapseSpace(Utf8ToAnsi(title));
    m_page.seeAlso.push_back({ Utf8ToAnsi(topic), caption.empty() ? Utf8ToAnsi(topic) : caption, topic });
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

// A page that declares no character set is UTF-8 when it is well-formed UTF-8, and in the
// ANSI code page otherwise; libxml2 would take it as Latin-1.
bool ReadPage(PageReader& reader, std::string_view bytes)
{
    bool declared = false;
    if (StartsWithByteOrderMark(bytes))
        return reader.Read(bytes, nullptr, declared);
    // Only libxml2 knows whether the word was a declaration it followed.
    if (MentionsCharset(bytes) && (!reader.Read(bytes, nullptr, declared) || declared))
        return declared;
    if (IsUtf8(bytes))
        return reader.Read(bytes, "UTF-8", declared);
    const std::string utf8 = AnsiToUtf8(bytes);
    return utf8.size() <= INT_MAX && reader.Read(utf8, "UTF-8", declared);
}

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
    PageReader reader(relativePath, page);
    if (!ReadPage(reader, bytes)) {
        page = HtmlPage();
        return false;
    }
    reader.ForEachWord(onWord);
    return true;
}

} // namespace helpbuild
