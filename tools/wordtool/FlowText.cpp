#include "FlowText.h"

#include "FlowTables.h"

#include <jvword32/DContext.h>
#include <jvword32/DTable.h>
#include <jvword32/DText.h>

namespace wordtool {

namespace {

// The text of a flow's pieces, its paragraphs separated by `paragraphBreak`; nothing after the
// last.
std::string Text(DWord& flow, TextForm form, const std::string& paragraphBreak);

// "[table A | B / C | D]": the cells' texts, row by row.
std::string MarkedTable(const DTable& table)
{
    std::string text = "[table";
    int row = 0;
    for (const CellOfTable& cell : CellsOf(table)) {
        if (cell.row == 0)
            continue; // the dump shows the caption apart
        text += row == 0 ? " " : cell.row != row ? " / " : " | ";
        row = cell.row;
        text += CellText(*cell.flow);
    }
    return text + ']';
}

// The caption's line and a line per row, each ending in a new line.
std::string PlainTable(const DTable& table)
{
    std::string caption;
    std::string rows;
    int row = 0;
    for (const CellOfTable& cell : CellsOf(table)) {
        std::string text = Text(*cell.flow, TextForm::Plain, "\n");
        if (cell.row == 0) {
            caption = text + '\n';
            continue;
        }
        if (row != 0)
            rows += cell.row != row ? '\n' : '\t';
        row = cell.row;
        rows += text;
    }
    if (row != 0)
        rows += '\n';
    return table.GetCaptionAlign() == DTable::kCaptionAbove ? caption + rows : rows + caption;
}

std::string Text(DWord& flow, TextForm form, const std::string& paragraphBreak)
{
    const bool plain = form == TextForm::Plain;
    std::string text;
    bool firstMark = true;
    bool afterTable = false; // a plain table ended the text with its new line
    const DContext& tree = *flow.GetContext();
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        const DPiece* piece = tree.GetKind(node) != NODE_END ? tree.GetAt(node) : nullptr;
        if (!piece)
            continue;
        const int type = piece->GetType();
        if (IsPieceKind(type, PIECE_CLOSING))
            continue;
        if (IsPieceKind(type, PIECE_PARAGRAPH)) {
            if (!firstMark && !afterTable)
                text += paragraphBreak;
            firstMark = false;
            afterTable = false;
            continue;
        }
        afterTable = false;
        if (IsPieceKind(type, PIECE_LINE_BREAK)) {
            text += plain ? "\n" : "[br]";
        } else if (IsPieceKind(type, PIECE_TAB)) {
            text += '\t';
        } else if (type == PIECE_TABLE) {
            const auto& table = *static_cast<const DTable*>(piece);
            if (!plain) {
                text += MarkedTable(table);
                continue;
            }
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            text += PlainTable(table);
            afterTable = true;
        } else if (IsPieceKind(type, PIECE_BOX)) {
            if (!plain)
                text += "[box]";
        } else if (IsPieceKind(type, PIECE_TEXT)) {
            if (const char* run = static_cast<const DText*>(piece)->GetString())
                text += run;
        }
    }
    // A plain table's last row ended the line already.
    if (afterTable && !text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

std::string FlowText(DWord& flow, TextForm form)
{
    return Text(flow, form, "\n") + '\n';
}

std::string CellText(DWord& cell)
{
    return Text(cell, TextForm::Marked, "\\n");
}

} // namespace wordtool
