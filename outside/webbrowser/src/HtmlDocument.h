// A page as the browser shows it: its title and a flat list of blocks (headings, paragraphs,
// list items), each a sequence of styled text runs, some of them links.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace outside {

enum class BlockKind { Paragraph, Heading1, Heading2, Heading3, ListItem };

struct HtmlRun {
    std::string text; // ANSI, blanks collapsed to one ' '; empty for a line break
    bool bold = false;
    bool italic = false;
    bool lineBreak = false;
    int link = -1; // index into HtmlDocument::links, or -1
};

struct HtmlBlock {
    BlockKind kind = BlockKind::Paragraph;
    int listDepth = 0; // nesting of lists around the block; 1 for a top-level list item
    std::vector<HtmlRun> runs;
};

struct HtmlLink {
    std::string href; // as written in the page
    std::string target; // the target frame, empty when none
};

struct HtmlDocument {
    std::string title; // ANSI, blanks collapsed and trimmed
    std::vector<HtmlBlock> blocks;
    std::vector<HtmlLink> links;
};

// Pages past this size are not shown.
inline constexpr size_t kMaxPageBytes = 16u << 20;

// Parses a page leniently: any bytes give a document, damaged markup as much of it as can be
// recovered; nothing when the parser's library cannot be loaded. The parser never opens the
// network. Bytes past kMaxPageBytes are not read.
std::optional<HtmlDocument> ParseHtml(std::span<const std::byte> bytes);

} // namespace outside
