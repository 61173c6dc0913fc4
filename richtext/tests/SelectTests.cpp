// The selection of a flow: its two points and their order, the kinds it takes, keeping off the
// footer, forgetting a piece that leaves, and drawing by inversion line by line.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using testhost::Flow;

namespace {

// A flow laid out in the unit font, `width` wide: a character is 1 x 10.
class SelectDoc {
public:
    explicit SelectDoc(int width = 40)
    {
        m_view.AttachWord(&flow, 0, nullptr);
        RECT rect { 0, 0, width, 1000 };
        flow.Resize(&rect, 0);
    }
    void Paragraph(const char* text)
    {
        flow.AddParagraph();
        flow.AddText(text, testhost::UnitFormat());
    }
    DPoint At(int n)
    {
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        p += n;
        return p;
    }
    void LayOut()
    {
        DPoint p = At(0);
        POINT origin {};
        p.FromXY(&origin, WP_METRICS_LAZY, nullptr, WP_POINT_BEFORE);
    }

    Flow flow;
    testhost::View m_view;
};

// A picture to invert into, white at first.
class Canvas {
public:
    Canvas()
    {
        HDC screen = GetDC(nullptr);
        m_bitmap = gdi::GdiObject<HBITMAP>(CreateCompatibleBitmap(screen, kSize, kSize));
        ReleaseDC(nullptr, screen);
        m_select.emplace(m_dc.Get(), m_bitmap);
        RECT all { 0, 0, kSize, kSize };
        FillRect(m_dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    HDC Get() const { return m_dc.Get(); }
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                out.push_back(GetPixel(m_dc.Get(), x, y));
        return out;
    }
    static constexpr int kSize = 48;

private:
    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_select;
};

class Footer : public testhost::Box {
public:
    int GetType() const override { return PIECE_FOOTER; }
    DPiece* Copy() const override { return new Footer(*this); }
};

} // namespace

TEST(Select, PointsAreOrderedOnDemandAndEqualPointsSelectNothing)
{
    SelectDoc doc;
    doc.Paragraph("abcdef");
    DSelect& select = doc.flow.GetSelect();
    select.SetFirstFixed(doc.At(5));
    select.SetLastFixed(doc.At(2));
    EXPECT_EQ(select.GetType(), WP_SELECT_TEXT);
    EXPECT_EQ(*select.GetFirstPoint(), doc.At(2));
    EXPECT_EQ(*select.GetFirstFixed(), doc.At(5)); // where the drag started
    EXPECT_EQ(*select.GetLastFixed(), doc.At(2));
    select.SetLastFixed(doc.At(5));
    EXPECT_EQ(select.IsSelected(), 0);
    EXPECT_EQ(select.GetType(), WP_SELECT_NONE);
}

TEST(Select, ABoxAloneIsABoxSelection)
{
    SelectDoc doc;
    doc.Paragraph("ab");
    doc.flow.AddBox({ 6, 8 }, 18);
    doc.flow.AddText("cd", testhost::UnitFormat());
    DSelect& select = doc.flow.GetSelect();
    select.SetSelect(doc.At(3), doc.At(4), nullptr);
    EXPECT_EQ(select.GetType(), WP_SELECT_BOX);
    select.SetSelect(doc.At(3), doc.At(5), nullptr);
    EXPECT_EQ(select.GetType(), WP_SELECT_TEXT);
    select.SetSelect(doc.At(3), doc.At(4), new RECT { 1, 1, 3, 3 });
    EXPECT_EQ(select.GetType(), WP_SELECT_BOX_RECT);
    doc.LayOut();
    EXPECT_EQ(select.InOnSelect(&doc.flow, POINT { 4, 4 }), 0); // a rectangle inside a box: no hit
}

TEST(Select, AnEndOnTheFooterMovesBeforeItWithTheCaret)
{
    SelectDoc doc;
    doc.Paragraph("ab");
    doc.flow.Append(new Footer);
    DSelect& select = doc.flow.GetSelect();
    DPoint closing = doc.At(0);
    closing.GoToTail();
    select.SetSelect(doc.At(1), closing, nullptr);
    ASSERT_TRUE(select.IsSelected());
    EXPECT_FALSE(IsPieceKind(select.GetLastFixed()->GetPiece()->GetType(), PIECE_BOX));
    EXPECT_FALSE(IsPieceKind(select.GetLastFixed()->GetPiece()->GetType(), PIECE_CLOSING));
    EXPECT_EQ(doc.flow.GetCaretPosition(), *select.GetLastFixed());
}

TEST(Select, APieceThatLeavesTakesTheSelectionWithIt)
{
    SelectDoc doc;
    doc.Paragraph("ab");
    doc.Paragraph("cd");
    DSelect& select = doc.flow.GetSelect();
    select.SetSelect(doc.At(1), doc.At(3), nullptr);
    DPoint mark = doc.At(3);
    ASSERT_EQ(mark.DeletePiece(0, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(select.GetFirstPoint(), nullptr);
    EXPECT_EQ(select.GetLastPoint(), nullptr);

    select.SetSelect(doc.At(1), doc.At(2), nullptr);
    Flow other;
    doc.flow = other; // the old tree goes, and the selection's ends with it
    EXPECT_EQ(select.IsSelected(), 0);
}

// "abc def" in lines of 4: "abc " at y 0 and "def" at y 10.
TEST(Select, InvertingTwiceRestoresThePixels)
{
    SelectDoc doc(4);
    doc.Paragraph("abc def");
    doc.LayOut();
    Canvas canvas;
    const std::vector<COLORREF> before = canvas.Pixels();
    DSelect& select = doc.flow.GetSelect();
    select.SetSelect(doc.At(2), doc.At(6), nullptr);
    DPaint paint;
    paint.dc = canvas.Get();
    doc.flow.GetWrapRect(&paint.wrapRect);
    select.InverseStruct(&paint);
    const std::vector<COLORREF> once = canvas.Pixels();
    auto at = [&](int x, int y) { return once[static_cast<size_t>(y * Canvas::kSize + x)]; };
    EXPECT_NE(at(2, 3), before[0]); // "bc " on the first line
    EXPECT_EQ(at(0, 3), before[0]); // not "a"
    EXPECT_NE(at(0, 13), before[0]); // "d" on the second line
    EXPECT_EQ(at(2, 13), before[0]); // not "ef"
    select.InverseStruct(&paint);
    EXPECT_EQ(canvas.Pixels(), before);

    POINT inside { 0, 12 };
    POINT outside { 3, 12 };
    RECT wrap {};
    doc.flow.GetWrapRect(&wrap);
    EXPECT_EQ(
        select.InverseSelect(canvas.Get(), *select.GetFirstPoint(), *select.GetLastPoint(), wrap, &inside),
        1);
    EXPECT_EQ(
        select.InverseSelect(canvas.Get(), *select.GetFirstPoint(), *select.GetLastPoint(), wrap, &outside),
        0);
}

// Drawing is called from the repaint; on lines not laid out yet it draws nothing and leaves
// the layout to the repaint that is pending.
TEST(Select, LinesNotLaidOutAreLeftToThePendingLayout)
{
    SelectDoc doc;
    doc.Paragraph("abcdef");
    Canvas canvas;
    const std::vector<COLORREF> before = canvas.Pixels();
    DSelect& select = doc.flow.GetSelect();
    select.SetSelect(doc.At(1), doc.At(4), nullptr);
    RECT wrap {};
    doc.flow.GetWrapRect(&wrap);
    EXPECT_EQ(
        select.InverseSelect(canvas.Get(), *select.GetFirstPoint(), *select.GetLastPoint(), wrap, nullptr),
        0);
    EXPECT_EQ(canvas.Pixels(), before);
}
