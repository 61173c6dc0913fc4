// The host's other pieces: line breaks, boxes of a fixed size, tabs and tables.
#pragma once

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DTable.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace wordhost {

class LineBreak : public DSoftBreak {
public:
    using DSoftBreak::DSoftBreak;
    DPiece* Copy() const override { return new LineBreak(*this); }
    void Draw(DPaint*, int, int) override { }
    void* GetAttr() override { return nullptr; }
    void FreeAttr(void*) override { }
    void SetAttr(void*, UNDO_MODE, void**) override { }
    int Open(DRIFF& riff) override;

protected:
    void SetMetrics(HDC, int, int, DMetrics* metrics) override { *metrics = DMetrics {}; }
};

// A picture-like box of a fixed logical size, which may show a Windows metafile (an imported
// picture) stretched over it.
class Box : public DBox {
public:
    explicit Box(SIZE size = { 100, 50 });
    DPiece* Copy() const override { return new Box(*this); }
    // The metafile stretched over the box's size, else a grey frame filling it.
    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override { return PIECE_BOX; }
    void CalcLogSize(HDC, int, int, SIZE* size) override { *size = m_size; }
    UINT CanTrackRect() override { return m_trackMask; }
    CAN_CHANGE CanChange() override { return 8; } // the placeholder mode may change
    void SetTrackMask(UINT mask) { m_trackMask = mask; }
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    SIZE Size() const { return m_size; }
    // Shows the metafile whose bytes (without a placeable header) are given; false, the box
    // unchanged, when they are not a Windows metafile.
    bool SetMetafile(std::vector<uint8_t> bytes);
    // The metafile's bytes; empty for a box without one.
    std::span<const uint8_t> Metafile() const;
    // Whether the metafile draws anything on white, played over a small square. Some writers'
    // stand-ins for pictures they hold in another form have no extent and draw nothing.
    bool MetafileShows() const;

private:
    SIZE m_size;
    UINT m_trackMask = 0x1FE;
    std::shared_ptr<const std::vector<uint8_t>> m_metafile; // copies of the box share it
};

// A tab: an inline box of a fixed width that draws nothing.
class Tab : public Box {
public:
    Tab()
        : Box({ 8, 10 })
    {
    }
    DPiece* Copy() const override { return new Tab(*this); }
    void Draw(DPaint*, int, int) override { }
    int GetType() const override { return PIECE_TAB; }
};

// The host's table: it copies itself, and a caller fills it with empty cells.
class Table : public DTable {
public:
    explicit Table(DWord* flow = nullptr)
        : DTable(flow)
    {
    }
    DPiece* Copy() const override { return new Table(*this); }
    int Open(DRIFF& riff) override;
    // rows x columns empty cells attached to the flow's views; no caption, no spans.
    void Fill(int rows, int columns);
    // Header and footer rows counted from the top and the bottom.
    void SetSections(int headerRows, int footerRows);
    // An empty caption above (DTable::kCaptionAbove) or below (another value), or the one there
    // moved; null when no cell could be made.
    DWord* AddCaption(int align);
    // The cell at (row, column), 1-based, spans `columnSpan` more columns and `rowSpan` more rows;
    // the cells it comes to cover are deleted. False (nothing changed) when the area leaves the
    // table or reaches into another cell's span.
    bool Span(int row, int column, int columnSpan, int rowSpan);
};

} // namespace wordhost
