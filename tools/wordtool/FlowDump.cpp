// Printing a flow's tree, its texts with their control characters shown as \xNN.
#include "FlowDump.h"

#include "FlowText.h"

#include <wordhost/WordHost.h>

#include <jvword32/DContext.h>
#include <jvword32/DTable.h>
#include <tools/ShownBytes.h>

#include <sstream>

namespace wordtool {

namespace {

const char* AlignName(int align)
{
    switch (align) {
    case -2:
        return "unset";
    case 0:
        return "left";
    case 2:
        return "right";
    case 6:
        return "centre";
    case 128:
        return "justified";
    default:
        return "other";
    }
}

const char* NumberFormatName(int format)
{
    switch (format) {
    case 1:
        return "decimal";
    case 2:
        return "LETTERS";
    case 4:
        return "letters";
    case 8:
        return "ROMAN";
    case 0x10:
        return "roman";
    default:
        return "host";
    }
}

void DescribeMark(std::ostream& out, DHardBreak& mark)
{
    out << " align=" << AlignName(mark.GetHAlign(1)) << " section=" << mark.GetSectionNumber();
    if (auto* host = dynamic_cast<wordhost::Mark*>(&mark)) {
        const wordhost::ParagraphFormat& f = host->Format();
        if (f.leftIndent || f.rightIndent)
            out << " indent=" << f.leftIndent << ',' << f.rightIndent;
        if (f.listLevel)
            out << " level=" << f.listLevel;
    }
    if (DNumber* number = mark.GetNumber()) {
        char text[DNumber::kTextSize] = {};
        number->GetString(text, sizeof text);
        out << " number=" << NumberFormatName(number->GetFormat()) << " \"" << tools::ShownName(text) << '"';
    }
    if (DBullet* bullet = mark.GetBullet())
        out << " bullet=" << bullet->GetShape();
}

void DescribeTable(std::ostream& out, DTable& table, const std::string& indent)
{
    out << "table " << table.GetRows() << 'x' << table.GetColumns() << " header=" << table.GetHeaderRows()
        << " footer=" << table.GetFooterRows();
    if (DWord* caption = table.GetCell(0, 1))
        out << " caption=" << (table.GetCaptionAlign() == DTable::kCaptionAbove ? "above" : "below") << " \""
            << tools::ShownName(CellText(*caption)) << '"';
    for (int r = 1; r <= table.GetRows(); ++r) {
        for (int c = 1; c <= table.GetColumns(); ++c) {
            DWord* cell = table.GetCell(r, c);
            if (!cell)
                continue; // a span covers the position
            int columnSpan = 0;
            int rowSpan = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            out << '\n' << indent << "  cell " << r << ',' << c;
            if (columnSpan || rowSpan)
                out << " spans " << columnSpan + 1 << 'x' << rowSpan + 1;
            out << " \"" << tools::ShownName(CellText(*cell)) << '"';
        }
    }
}

} // namespace

std::string DumpFlow(DWord& flow)
{
    std::ostringstream out;
    DContext& tree = *flow.GetContext();
    for (POSITION node = tree.GetHeadPosition(); node; node = tree.GetNextInOrder(node)) {
        if (tree.GetKind(node) == NODE_END)
            continue;
        DPiece* piece = tree.GetAt(node);
        out << std::string(static_cast<size_t>(tree.GetLevel(node) - 1) * 2, ' ');
        const int type = piece->GetType();
        if (type == PIECE_TEXT) {
            auto* run = static_cast<DText*>(piece);
            out << "text \"" << tools::ShownName(run->GetString() ? run->GetString() : "") << '"';
        } else if (IsPieceKind(type, PIECE_CLOSING)) {
            out << "closing mark";
            DescribeMark(out, *static_cast<DHardBreak*>(piece));
        } else if (IsPieceKind(type, PIECE_PARAGRAPH)) {
            out << "paragraph";
            DescribeMark(out, *static_cast<DHardBreak*>(piece));
        } else if (type == PIECE_LINE_BREAK) {
            out << "line break";
        } else if (type == PIECE_TABLE) {
            DescribeTable(out, *static_cast<DTable*>(piece),
                std::string(static_cast<size_t>(tree.GetLevel(node) - 1) * 2, ' '));
        } else if (type & PIECE_BOX) {
            auto* box = static_cast<DBox*>(piece);
            out << "box";
            if (auto* host = dynamic_cast<wordhost::Box*>(box)) {
                out << ' ' << host->Size().cx << 'x' << host->Size().cy;
                if (!host->Metafile().empty())
                    out << " metafile=" << host->Metafile().size();
            }
            out << " align=" << box->GetAlign(1) << " level=" << box->GetLevel();
        } else {
            out << "piece type=" << type;
        }
        if (piece->IsProtected())
            out << " protected=" << piece->IsProtected();
        if (piece->IsSlot())
            out << " placeholder=" << piece->IsSlot();
        out << '\n';
    }
    return out.str();
}

} // namespace wordtool
