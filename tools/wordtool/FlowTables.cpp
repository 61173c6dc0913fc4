#include "FlowTables.h"

#include <jvword32/DPoint.h>
#include <jvword32/DTable.h>
#include <jvword32/DText.h>

namespace wordtool {

std::vector<TableInFlow> TablesOf(DWord& flow)
{
    std::vector<TableInFlow> tables;
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    int offset = 0;
    while (DPiece* piece = p.GetPiece()) {
        // The closing side of a bracket pair stands for nothing.
        if (p.GetKind() != NODE_END) {
            const int type = piece->GetType();
            if (IsPieceKind(type, PIECE_TABLE))
                tables.push_back({ offset, static_cast<DTable*>(piece) });
            offset += IsPieceKind(type, PIECE_TEXT) ? static_cast<DText*>(piece)->GetStrLength() : 1;
        }
        if (!p.NextPieceHome(0))
            break;
    }
    return tables;
}

std::vector<CellOfTable> CellsOf(const DTable& table)
{
    std::vector<CellOfTable> cells;
    if (DWord* caption = table.GetCell(0, 1))
        cells.push_back({ 0, 1, caption });
    for (int r = 1; r <= table.GetRows(); ++r) {
        for (int c = 1; c <= table.GetColumns(); ++c) {
            if (DWord* cell = table.GetCell(r, c))
                cells.push_back({ r, c, cell });
        }
    }
    return cells;
}

std::vector<DWord*> FlowsOf(DWord& flow)
{
    std::vector<DWord*> flows { &flow };
    for (const TableInFlow& t : TablesOf(flow)) {
        for (const CellOfTable& cell : CellsOf(*t.table)) {
            const std::vector<DWord*> inner = FlowsOf(*cell.flow);
            flows.insert(flows.end(), inner.begin(), inner.end());
        }
    }
    return flows;
}

} // namespace wordtool
