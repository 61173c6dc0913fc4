// Word objects: cells attached to the flow's views, hit tests for cells and edges, border sizes,
// the current cell the caret reaches, and the attribute block read back unchanged.
#include "FlowDoc.h"

#include <jvword32/DWordObject.h>

#include <chunkio32/DRIFF.h>
#include <testkit/FileBytes.h>
#include <testkit/PixelCanvas.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A word object holding one row of cells, `width` by `height` each, side by side from its left
// edge with the cell spacing between them.
class Row : public DWordObject {
public:
    Row() = default;
    Row(const Row& other)
        : DWordObject(other)
    {
    }
    ~Row() override
    {
        for (DWord* cell : cells)
            DeleteCell(cell);
    }
    DPiece* Copy() const override { return new Row(*this); }
    void CalcLogSize(HDC, int, int, SIZE* size) override { *size = GetLogSize(); }

    class Walk : public DWordObjectIterator {
    public:
        explicit Walk(Row* row)
            : DWordObjectIterator(row)
            , m_row(row)
        {
        }
        void Restart() override { m_at = 0; }
        void SetCurrent(DWordObjectIterator& other) override { m_at = static_cast<Walk&>(other).m_at; }
        DWord* Current(int* more) override
        {
            if (m_at >= m_row->cells.size())
                return DWordObjectIterator::Current(more);
            if (more)
                *more = 1;
            return m_row->cells[m_at];
        }
        DWord* Right(int* more) override
        {
            ++m_at;
            return Current(more);
        }

    private:
        Row* m_row;
        size_t m_at = 0;
    };
    DWordObjectIterator* CreateIterator() override { return new Walk(this); }

    // `count` cells placed from (left, top).
    void Build(int count, POINT at, SIZE cell)
    {
        SIZE spacing;
        GetBorderSizes(nullptr, &spacing, nullptr);
        for (int i = 0; i < count; ++i) {
            cells.push_back(CreateCell(1));
            RECT r { at.x + i * (cell.cx + spacing.cx), at.y, 0, at.y + cell.cy };
            r.right = r.left + cell.cx;
            cells.back()->Resize(&r, 0);
        }
    }
    using DWordObject::GetBorderSizes;

    std::vector<DWord*> cells;
};

struct RowDoc : testhost::Doc {
    RowDoc()
        : Doc("ab")
    {
        row = static_cast<Row*>(flow.Append(new Row));
    }
    Row* row;
};

} // namespace

TEST(WordObject, CellsTakeTheFlowsViewsAndLinks)
{
    RowDoc doc;
    doc.row->Build(2, { 100, 10 }, { 100, 40 });
    for (DWord* cell : doc.row->cells) {
        EXPECT_EQ(cell->GetProcessorCount(), 1);
        EXPECT_EQ(cell->GetParentWord(), &doc.flow);
        EXPECT_EQ(cell->GetCaller(), &doc.flow);
        EXPECT_EQ(cell->GetBorderType(), BORDER_DOTTED);
    }
    EXPECT_EQ(doc.row->FindWordObject(doc.row->cells[1]), doc.row);
    EXPECT_EQ(doc.row->FindWordObject(&doc.flow), nullptr);

    // Leaving the view unlinks every cell: each stands alone again.
    doc.row->GetPointer(0); // makes the current-cell iterator, which unlinks them
    doc.row->DetachProcessor(nullptr);
    for (DWord* cell : doc.row->cells) {
        EXPECT_EQ(cell->GetProcessorCount(), 0);
        EXPECT_EQ(cell->GetParentWord(), nullptr);
        EXPECT_EQ(cell->GetCaller(), cell);
    }
}

TEST(WordObject, BorderPaddingAndSpacingSizes)
{
    struct Case {
        int border, padding, spacing;
        LONG wantBorder, wantPadding, wantSpacing;
    };
    const Case cases[] = {
        { 2, 0, 3, 2, 1, 3 }, // a border adds a pixel of padding
        { 0, 0, 0, 0, 0, 0 },
        { 0, 4, 0, 0, 4, 0 },
        { 1, 2, 5, 1, 3, 5 },
        // Stored sizes past what is laid out are laid out at it, whatever their sign.
        { 16711680, -16711680, 1001, 1000, 1001, 1000 },
    };
    RowDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.border << "/" << c.padding << "/" << c.spacing);
        doc.row->SetBorder(c.border);
        doc.row->SetCellPadding(c.padding);
        doc.row->SetCellSpacing(c.spacing);
        SIZE border, padding, spacing;
        doc.row->GetBorderSizes(&padding, &spacing, &border);
        EXPECT_EQ(border.cx, c.wantBorder);
        EXPECT_EQ(border.cy, c.wantBorder);
        EXPECT_EQ(padding.cx, c.wantPadding);
        EXPECT_EQ(padding.cy, c.wantPadding);
        EXPECT_EQ(spacing.cx, c.wantSpacing);
        doc.row->GetBorderSizes(nullptr, nullptr, nullptr); // null outputs are skipped
    }

    // The spacing separates the cells the row places.
    doc.row->SetBorder(0);
    doc.row->SetCellSpacing(6);
    doc.row->Build(2, { 0, 0 }, { 50, 20 });
    RECT first, second;
    doc.row->cells[0]->GetBorderRect(&first, 1);
    doc.row->cells[1]->GetBorderRect(&second, 1);
    EXPECT_EQ(second.left - first.right, 6);
}

TEST(WordObject, EdgesNearThePointSnapItOntoThem)
{
    RowDoc doc;
    doc.row->Build(1, { 100, 10 }, { 100, 40 }); // x 100..200, y 10..50
    DWord* cell = doc.row->cells[0];
    struct Case {
        POINT p;
        int strict;
        SELECT want;
        POINT snapped;
    };
    const Case cases[] = {
        { { 102, 30 }, 0, SELECT_LEFT, { 100, 30 } }, { { 104, 30 }, 0, SELECT_LEFT, { 100, 30 } },
        { { 105, 30 }, 0, SELECT_NONE, { 105, 30 } },
        { { 100, 30 }, 0, SELECT_NONE, { 100, 30 } }, // on the edge itself: no hit
        { { 197, 30 }, 0, SELECT_RIGHT, { 200, 30 } }, { { 200, 30 }, 0, SELECT_NONE, { 200, 30 } },
        { { 150, 12 }, 0, SELECT_TOP, { 150, 10 } }, { { 150, 48 }, 0, SELECT_BOTTOM, { 150, 50 } },
        { { 150, 30 }, 0, SELECT_NONE, { 150, 30 } },
        { { 102, 5 }, 0, SELECT_LEFT, { 100, 5 } }, // above the cell, lax
        { { 102, 5 }, 1, SELECT_NONE, { 102, 5 } }, // above the cell, strict
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " strict " << c.strict);
        POINT p = c.p;
        EXPECT_EQ(doc.row->GetSelect(cell, 0, &p, c.strict), c.want);
        EXPECT_EQ(p.x, c.snapped.x);
        EXPECT_EQ(p.y, c.snapped.y);
    }
    POINT p { 150, 30 };
    EXPECT_EQ(doc.row->GetSelect(nullptr, 0, &p, 0), SELECT_NONE);
}

TEST(WordObject, TheMouseFindsTheCellUnderItWithinTheTolerance)
{
    RowDoc doc;
    doc.row->SetCellSpacing(20);
    doc.row->Build(2, { 100, 10 }, { 100, 40 }); // x 100..200 and 220..320, y 10..50
    struct Case {
        POINT p;
        SIZE tolerance;
        int cell; // -1: the flow around the object
    };
    const Case cases[] = {
        { { 150, 30 }, { 0, 0 }, 0 },
        { { 200, 50 }, { 0, 0 }, 0 }, // edges belong to the cell
        { { 210, 30 }, { 0, 0 }, -1 }, // between the cells
        { { 210, 30 }, { 10, 0 }, 0 }, // the first within the tolerance wins
        { { 216, 30 }, { 4, 0 }, 1 },
        { { 150, 55 }, { 0, 4 }, -1 },
        { { 150, 54 }, { 0, 4 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        DWord* want
            = c.cell < 0 ? static_cast<DWord*>(&doc.flow) : doc.row->cells[static_cast<size_t>(c.cell)];
        EXPECT_EQ(doc.row->MousePointed(c.tolerance, c.p, 0), want);
        EXPECT_EQ(doc.row->IsHeare(doc.row->cells[0], c.tolerance, nullptr, nullptr, c.p), c.cell == 0);
    }
    // A cell holding the point wins over one before it that the tolerance reaches, also when the
    // current cell is that one.
    for (const POINT p : { POINT { 221, 30 }, POINT { 230, 30 } }) {
        EXPECT_EQ(doc.row->MousePointed({ 30, 0 }, { 150, 30 }, 1), doc.row->cells[0]);
        EXPECT_EQ(doc.row->MousePointed({ 30, 0 }, p, 1), doc.row->cells[1]);
        EXPECT_EQ(doc.row->GetPointer(1), doc.row->cells[1]);
    }
    // Given top and bottom replace the cell's own.
    int top = 0;
    int bottom = 5;
    EXPECT_EQ(doc.row->IsHeare(doc.row->cells[0], { 0, 0 }, &top, &bottom, { 150, 3 }), 1);
    EXPECT_EQ(doc.row->IsHeare(doc.row->cells[0], { 0, 0 }, &top, &bottom, { 150, 30 }), 0);
    EXPECT_EQ(doc.row->IsHeare(nullptr, { 0, 0 }, nullptr, nullptr, { 150, 30 }), 0);
}

TEST(WordObject, TheCaretEntersTheCellAClickMakesCurrent)
{
    RowDoc doc;
    doc.row->SetCellSpacing(20);
    doc.row->Build(2, { 100, 10 }, { 100, 40 });
    DPoint onRow = doc.Head();
    while (onRow.GetPiece() != doc.row)
        ASSERT_TRUE(onRow.NextPieceHome(0));
    doc.flow.SetCaretPosition(onRow);

    // Before any click the current cell is the first.
    EXPECT_EQ(doc.flow.GetPointer(), doc.row->cells[0]);
    EXPECT_EQ(doc.row->MousePointed({ 0, 0 }, { 250, 30 }, 1), doc.row->cells[1]);
    EXPECT_EQ(doc.row->GetPointer(0), doc.row->cells[1]);
    EXPECT_EQ(doc.flow.GetPointer(), doc.row->cells[1]);
    // A click beside every cell leaves the caret in the flow around the object.
    EXPECT_EQ(doc.row->MousePointed({ 0, 0 }, { 210, 30 }, 1), &doc.flow);
    EXPECT_EQ(doc.row->GetPointer(1), doc.row->cells[0]); // a fresh walk starts at the first
    doc.row->GetIterator()->GoOutside();
    EXPECT_EQ(doc.row->GetPointer(0), &doc.flow);
    EXPECT_EQ(doc.flow.GetPointer(), &doc.flow);
}

TEST(WordObject, TheFrameIsNestedLinesLightAboveAndDarkBelow)
{
    Row row;
    row.SetBorder(2);
    testkit::PixelCanvas canvas(40, 30);
    row.DrawExternalBorder(canvas.dc(), { 0, 0, 40, 30 }, { 4, 2 }); // two pixels apart across
    const uint32_t light = 0xE0E0E0;
    const uint32_t dark = 0x606060;
    const uint32_t white = 0xFFFFFF;
    struct Case {
        int x, y;
        uint32_t want;
    };
    const Case cases[] = {
        { 0, 15, light }, { 2, 15, light }, { 1, 15, white }, { 4, 15, white }, // left, sx 2
        { 20, 0, light }, { 20, 1, light }, { 20, 2, white }, // top, sy 1
        { 39, 15, dark }, { 37, 15, dark }, { 38, 15, white }, // right
        { 20, 29, dark }, { 20, 28, dark }, { 20, 27, white }, // bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(canvas.Pixel(c.x, c.y), c.want);
    }
}

// However many pixels a stored border holds, the frame is drawn as the largest laid out.
TEST(WordObject, AFrameOfAnyStoredWidthDrawsAtMostTheLargestLaidOut)
{
    Row row;
    row.SetBorder(16711680);
    const int side = 2 * DWordObject::kMaxEdgePixels + 20;
    testkit::PixelCanvas canvas(side, side);
    row.DrawExternalBorder(
        canvas.dc(), { 0, 0, side, side }, { DWordObject::kMaxEdgePixels, DWordObject::kMaxEdgePixels });
    EXPECT_EQ(canvas.Pixel(DWordObject::kMaxEdgePixels - 1, side / 2), 0xE0E0E0u);
    EXPECT_EQ(canvas.Pixel(DWordObject::kMaxEdgePixels, side / 2), 0xFFFFFFu);
}

class WordObjectBlocks : public testkit::TempFolderTest {
protected:
    template <class Write>
    void WriteDocument(const std::string& path, Write write)
    {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
        DRIFF riff { 0, file };
        riff.OpenNewBlock("TEST", MMIO_CREATERIFF);
        write(riff);
        riff.CloseBlock();
        BIO_CloseFile(file);
    }
    int Read(const std::string& path, DWordObject& into)
    {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
        DRIFF riff { 0, file };
        DWORD size = 0;
        riff.FindBlock("TEST", &size);
        const int result = into.Open(riff);
        EXPECT_EQ(riff.ExitFromBlock(), 0u);
        BIO_CloseFile(file);
        return result;
    }
};

TEST_F(WordObjectBlocks, AttributesReadBackByteIdentical)
{
    Row saved;
    saved.SetLevel(3);
    saved.SetBorder(2);
    saved.SetCellPadding(-1); // stored as written, sign and all
    saved.SetCellSpacing(7);
    const std::string first = Posix("first.riff");
    WriteDocument(first, [&](DRIFF& riff) { EXPECT_EQ(saved.Save(riff, 0), 1); });
    EXPECT_NE(
        testkit::ReadWhole(first).find(std::string("WAtr\x0c\0\0\0\x02\0\0\0\xff\xff\xff\xff\x07\0\0\0", 20)),
        std::string::npos);

    Row read;
    EXPECT_EQ(Read(first, read), 1);
    EXPECT_EQ(read.GetBorder(), 2);
    EXPECT_EQ(read.GetCellPadding(), -1);
    EXPECT_EQ(read.GetCellSpacing(), 7);
    EXPECT_EQ(read.GetLevel(), 3);
    const std::string second = Posix("second.riff");
    WriteDocument(second, [&](DRIFF& riff) { EXPECT_EQ(read.Save(riff, 0), 1); });
    EXPECT_EQ(testkit::ReadWhole(second), testkit::ReadWhole(first));
}

TEST_F(WordObjectBlocks, AMissingOrShortAttributeBlockFailsButKeepsTheBox)
{
    const std::string path = Posix("bare.riff");
    // The box's own blocks without the object's attributes.
    Row box;
    box.SetLevel(5);
    WriteDocument(path, [&](DRIFF& riff) {
        riff.OpenNewBlock("NLST", MMIO_CREATELIST);
        box.DBox::Save(riff, 0);
        riff.CloseBlock();
    });
    Row read;
    read.SetBorder(9);
    EXPECT_EQ(Read(path, read), 0);
    EXPECT_EQ(read.GetLevel(), 5);
    EXPECT_EQ(read.GetBorder(), 9); // nothing read, nothing changed

    const std::string shortPath = Posix("short.riff");
    WriteDocument(shortPath, [&](DRIFF& riff) {
        riff.OpenNewBlock("NLST", MMIO_CREATELIST);
        box.DBox::Save(riff, 0);
        const char eight[8] = { 1, 0, 0, 0, 2, 0, 0, 0 };
        riff.MakeBlock("WAtr", eight, sizeof eight);
        riff.CloseBlock();
    });
    EXPECT_EQ(Read(shortPath, read), 0);
    EXPECT_EQ(read.GetBorder(), 0);
    EXPECT_EQ(read.GetCellSpacing(), 0);
}
