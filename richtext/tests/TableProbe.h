// A table whose set widths and heights a test can read, and a flow whose tables are of that kind.
#pragma once

#include "TestHost.h"

#include <vector>

namespace testhost {

// The host's table with its set widths and heights in reach.
class Probe : public testhost::Table {
public:
    using Table::Table;
    DPiece* Copy() const override { return new Probe(*this); }
    std::vector<int> Widths() const
    {
        return { m_pColumnWidths, m_pColumnWidths + (m_pColumnWidths ? m_nColumns : 0) };
    }
    std::vector<int> Heights() const
    {
        return { m_pRowHeights, m_pRowHeights + (m_pRowHeights ? m_nRows + 1 : 0) };
    }
    bool HasCells() const { return m_pCells != nullptr; }
};

// A flow whose new tables are probes, and so are the tables in its cells.
class BuildFlow : public testhost::Flow {
public:
    DWord* NewWord() override { return new BuildFlow; }
    DPiece* NewPiece(int type, void* data, int reserved) override
    {
        if (type == PIECE_TABLE)
            return new Probe(this);
        return Flow::NewPiece(type, data, reserved);
    }
};

} // namespace testhost
