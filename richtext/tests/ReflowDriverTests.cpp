// The reflow driver after edits: random scripts of typed and deleted characters and new
// paragraphs leave the lines and the picture of a flow updated piece by piece equal to those of
// a copy laid out and drawn whole, with the content size and paragraph positions; a typed letter
// repaints one line; a deletion reported without the character's size is laid out all the same;
// the scroll position stays within the content; a flow that does not scroll reports its new size
// to the host; and a shown selection stays inverted through edits and partial paints.
#include "RectText.h"
#include "TestHost.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/PixelCanvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using testhost::Flow;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 400;

// A flow shown in a view that draws on a canvas of its own.
struct Shown {
    explicit Shown(Flow& shown, int width = kWidth, int scrollMode = 0)
        : flow(shown)
        , canvas(width, kHeight)
        , scrolls(scrollMode)
    {
        view.SetWindowDC(canvas.dc());
        view.AttachWord(&flow, scrollMode, nullptr);
        RECT rect { 0, 0, width, kHeight };
        view.SetScrollRect(rect);
        flow.Resize(&rect, 0);
    }
    ~Shown() { view.DetachWord(&flow); }

    Flow& flow;
    testkit::PixelCanvas canvas;
    int scrolls;
    testhost::View view;
};

// Each line of the flow in the current view: its first and last offsets from the head, width
// and height.
std::string Lines(Flow& flow)
{
    std::string out;
    DPoint head = flow.GetCaretPosition();
    head.GoToHead();
    DPoint p = head;
    if (!IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH))
        p.NextBreak();
    while (!IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING)) {
        auto* mark = static_cast<DHardBreak*>(p.GetPiece());
        for (int i = 0; i < mark->GetLinesCount(); ++i) {
            DLine line;
            if (!mark->GetLine(i, &line)) {
                out += "no line " + std::to_string(i) + "\n";
                continue;
            }
            DMetrics m;
            mark->GetLineMetrics(i, m);
            out += std::to_string(head.GetDistanceC(*line.first)) + "-"
                + std::to_string(head.GetDistanceC(*line.last)) + " " + std::to_string(m.width) + "x"
                + std::to_string(m.height) + "\n";
        }
        if (!p.NextBreak())
            break;
    }
    return out;
}

// The content size (wrapped and unwrapped, with the last-line allowance), where each
// paragraph's first position stands, and what lies under points down the flow (boxes
// included): what the driver keeps in step between layouts.
std::string Geometry(Flow& flow)
{
    SIZE wrapped {};
    SIZE full {};
    int extra = 0;
    flow.GetContentSize(&wrapped, &extra, 0);
    flow.GetContentSize(&full, nullptr, 1);
    std::string out = "content " + std::to_string(wrapped.cx) + "x" + std::to_string(wrapped.cy) + " full "
        + std::to_string(full.cx) + "x" + std::to_string(full.cy) + " allowance " + std::to_string(extra)
        + "\n";
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    do {
        DPoint first = p;
        ++first;
        POINT at {};
        first.ToXY(&at, WP_METRICS_LAZY, nullptr);
        out += std::to_string(at.x) + "," + std::to_string(at.y) + " ";
    } while (p.NextBreak() && !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING));
    out += "\nhits";
    DPoint head = flow.GetCaretPosition();
    head.GoToHead();
    for (int y = -2; y < wrapped.cy + 12; y += 5) {
        for (int x : { 5, kWidth / 2, kWidth - 5 }) {
            DPoint hit = head;
            POINT point { x, y };
            const int onBox = hit.FromXY(&point, WP_METRICS_LAZY, nullptr, 1, WP_POINT_NEAREST);
            out += " " + std::to_string(head.GetDistanceC(hit)) + (onBox ? "b" : "");
        }
    }
    return out;
}

// The box of the pixels in which two pictures differ; empty when they are the same.
RECT DifferingBox(const testkit::PixelCanvas& a, const testkit::PixelCanvas& b)
{
    RECT box { a.Width(), a.Height(), 0, 0 };
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box.left < box.right ? box : RECT {};
}

// The lines and the picture of a copy of the flow laid out and drawn from scratch.
void ExpectSameAsFromScratch(Shown& shown, const std::string& step)
{
    Flow copy(shown.flow);
    Shown fresh(copy, shown.canvas.Width(), shown.scrolls);
    fresh.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(Lines(shown.flow), Lines(fresh.flow)) << step;
    ASSERT_EQ(Geometry(shown.flow), Geometry(fresh.flow)) << step;
    ASSERT_EQ(RectText(DifferingBox(shown.canvas, fresh.canvas)), RectText(RECT {})) << step;
}

// How many steps `p` lies after the head of its flow.
int StepsFromHead(DPoint p)
{
    p.Correct();
    DPoint walk = p;
    walk.GoToHead();
    int steps = 0;
    while (walk != p && ++walk)
        ++steps;
    return steps;
}

DPoint StepsOn(Flow& flow, int steps)
{
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    p += steps;
    return p;
}

// As ExpectSameAsFromScratch, with the shown flow's selection inverted over the copy drawn whole.
void ExpectSelectionSameAsFromScratch(Shown& shown, const std::string& step)
{
    Flow copy(shown.flow);
    Shown fresh(copy, shown.canvas.Width());
    fresh.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    DSelect& shownSelect = shown.flow.GetSelect();
    ASSERT_TRUE(shownSelect.Normalize()) << step;
    DSelect& select = copy.GetSelect();
    select.SetSelect(StepsOn(copy, StepsFromHead(*shownSelect.GetFirstPoint())),
        StepsOn(copy, StepsFromHead(*shownSelect.GetLastPoint())), nullptr);
    DPaint paint;
    paint.dc = fresh.canvas.dc();
    copy.GetWrapRect(&paint.wrapRect, 1);
    select.InverseStruct(&paint);
    ASSERT_EQ(Lines(shown.flow), Lines(fresh.flow)) << step;
    ASSERT_EQ(RectText(DifferingBox(shown.canvas, fresh.canvas)), RectText(RECT {})) << step;
}

// The text runs of the flow, in order.
std::vector<testhost::Text*> Runs(Flow& flow)
{
    std::vector<testhost::Text*> runs;
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    do {
        if (p.GetPiece() && p.GetPiece()->GetType() == PIECE_TEXT)
            runs.push_back(static_cast<testhost::Text*>(p.GetPiece()));
    } while (p.NextPieceHome(0));
    return runs;
}

DPoint PositionIn(testhost::Text* run, int offset)
{
    DPoint p(nullptr, nullptr);
    run->GetContextLocation(p);
    p.SetOffset(offset);
    return p;
}

// Where a position stands in its paragraph's lines, as the keyboard handler reports it.
void Describe(const DPoint& p, DSymbol& symbol)
{
    DHardBreak* mark = p.GetHardBreak();
    ASSERT_TRUE(mark && mark->PointToLinePos(p, symbol.m_pLinePos));
}

class ReflowScript {
public:
    ReflowScript(Shown& shown, unsigned seed)
        : m_shown(shown)
        , m_random(seed)
    {
    }

    // Types one character into a random run and reports it like the keyboard handler.
    std::string Type()
    {
        auto [run, offset] = RandomPlace(0);
        return TypeAt(run, offset, "abcdefghij  "[Pick(12)]);
    }

    std::string TypeAt(testhost::Text* run, int offset, char c)
    {
        DSymbol symbol;
        symbol.m_nChar = c;
        Describe(PositionIn(run, offset), symbol);
        run->Insert(nullptr, 1, 1, offset, &c, 1, UNDO_NONE, nullptr);
        DPoint where = PositionIn(run, offset + 1);
        m_shown.flow.Update(ACTION_CHARACTER | ACTION_INSERT, REDRAW_ALL, nullptr, &where, &symbol, 1);
        return std::string("type '") + c + "' at " + std::to_string(offset);
    }

    // Deletes one character of a run that keeps at least one, with or without its size.
    std::string Delete(bool withSize)
    {
        auto [run, offset] = RandomPlace(1);
        if (offset >= run->GetStrLength())
            --offset;
        DPoint where = PositionIn(run, offset);
        DSymbol symbol;
        symbol.m_nChar = static_cast<int>(run->GetChar(offset));
        Describe(where, symbol);
        if (withSize) {
            DPoint next = where;
            ++next;
            symbol.m_nWidth = where.GetWidth(next, 0, WP_METRICS_LAZY, nullptr);
            DMetrics line;
            where.GetHardBreak()->GetLineMetrics(symbol.m_pLinePos->line, line);
            symbol.m_nHeight = line.height;
        }
        run->Delete(nullptr, 1, offset, 1, UNDO_NONE, nullptr);
        where = PositionIn(run, offset);
        m_shown.flow.Update(ACTION_CHARACTER | ACTION_DELETE, REDRAW_ALL, nullptr, &where, &symbol, 1);
        return "delete at " + std::to_string(offset) + (withSize ? "" : " without size");
    }

    // Splits a paragraph with a new mark.
    std::string Split()
    {
        auto [run, offset] = RandomPlace(0);
        return SplitAt(run, offset);
    }

    std::string SplitAt(testhost::Text* run, int offset)
    {
        DPoint where = PositionIn(run, offset);
        auto* mark = new testhost::Mark;
        if (!where.InsertPiece(mark)) {
            delete mark;
            return "no split";
        }
        mark->GetContextLocation(where);
        ++where; // the caret after a new paragraph
        m_shown.flow.Update(ACTION_BREAK | ACTION_INSERT, REDRAW_ALL, nullptr, &where, nullptr, 2);
        return "split at " + std::to_string(offset);
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    // A run holding more than `keep` characters and an offset in it.
    std::pair<testhost::Text*, int> RandomPlace(int keep)
    {
        std::vector<testhost::Text*> runs;
        for (testhost::Text* run : Runs(m_shown.flow)) {
            if (run->GetStrLength() > keep)
                runs.push_back(run);
        }
        testhost::Text* run = runs[static_cast<size_t>(Pick(static_cast<int>(runs.size())))];
        return { run, Pick(run->GetStrLength() + 1) };
    }

    Shown& m_shown;
    std::mt19937 m_random;
};

void AddParagraphs(Flow& flow, int n, unsigned seed)
{
    std::mt19937 random(seed);
    const char* words[] = { "lorem", "ipsum", "a", "dolor", "sit", "amet", "consectetur", "x" };
    for (int i = 0; i < n; ++i) {
        std::string text;
        const int count = 3 + static_cast<int>(random() % 12);
        for (int w = 0; w < count; ++w)
            text += std::string(w ? " " : "") + words[random() % 8];
        flow.AddParagraph();
        flow.AddText(text.c_str());
    }
}

} // namespace

TEST(ReflowDriver, EditsUpdatedInPlaceMatchAFlowLaidOutFromScratch)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Flow flow;
        AddParagraphs(flow, 3, seed);
        // Text flowing round a floating box on the left and one on the right.
        flow.AddParagraph();
        flow.AddBox(SIZE { 40, 30 }, 0x11);
        flow.AddText("beside the floats the lines are shorter until they pass below");
        flow.AddBox(SIZE { 30, 50 }, 0x21);
        AddParagraphs(flow, 2, seed + 100);
        // Half the flows scroll, so their content size steers the scroll bars, not size events.
        Shown shown(flow, kWidth, static_cast<int>(seed % 2));
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        ExpectSameAsFromScratch(shown, "first layout");
        ReflowScript script(shown, seed);
        for (int step = 0; step < 40; ++step) {
            const int kind = script.Pick(10);
            const std::string what = kind < 6 ? script.Type()
                : kind < 8                    ? script.Delete(true)
                : kind < 9                    ? script.Delete(false)
                                              : script.Split();
            ExpectSameAsFromScratch(
                shown, "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + what);
            if (HasFatalFailure())
                return;
        }
    }
}

// Edits in the last paragraph and new paragraphs keep the content size without measuring the
// flow again; a float reaching below the end and the widest paragraph split in two must still
// give the size a whole layout gives.
TEST(ReflowDriver, TheKeptContentSizeFollowsEditsAtTheEndAndNewParagraphs)
{
    struct Edit {
        const char* what;
        bool split; // else a typed character
        int run; // counted from the last run, 0 the last
        int offset; // from the run's end when negative
    };
    const Edit kEdits[] = {
        { "type at the end", false, 0, -1 },
        { "Enter at the end", true, 0, -1 },
        { "type into the new last paragraph", false, 0, -1 },
        { "Enter in the widest paragraph", true, 2, 12 },
        { "type beside the float reaching below the end", false, 1, 0 },
        { "Enter before the float", true, 1, 0 },
        { "Enter at the start of the last paragraph", true, 0, 0 },
    };
    for (int scrollMode : { 0, 1 }) {
        Flow flow;
        flow.AddParagraph();
        flow.AddText("a paragraph wider than every other one of this flow");
        AddParagraphs(flow, 2, 7);
        flow.AddParagraph();
        flow.AddText("beside");
        flow.AddBox(SIZE { 40, 120 }, 0x11);
        flow.AddParagraph();
        flow.AddText("last");
        Shown shown(flow, kWidth, scrollMode);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        ReflowScript script(shown, 1);
        for (const Edit& edit : kEdits) {
            std::vector<testhost::Text*> runs = Runs(flow);
            testhost::Text* run = runs[runs.size() - 1 - static_cast<size_t>(edit.run)];
            const int offset = edit.offset < 0 ? run->GetStrLength() + 1 + edit.offset : edit.offset;
            const std::string done
                = edit.split ? script.SplitAt(run, offset) : script.TypeAt(run, offset, 'w');
            ExpectSameAsFromScratch(shown, std::string(edit.what) + ": " + done);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(ReflowDriver, ATypedCharacterRepaintsItsLineUnlessWordsMayMove)
{
    struct Case {
        const char* name;
        char typed;
        int offset; // into the paragraph's text
        RECT erased; // the one rectangle painted over
    };
    // In the unit font at width 12 the paragraph breaks as "aaaa bbbb |cccc dddd |eeee", lines 10
    // high; the flow starts with it.
    const Case cases[] = {
        { "a letter in a line with room", 'x', 1, { 0, 0, 12, 10 } },
        // "c ccc dddd " still ends where "cccc dddd " did: the last line is not drawn again.
        { "the first blank of a wrapped line", ' ', 11, { 0, 0, 12, 20 } },
    };
    for (const Case& c : cases) {
        Flow flow;
        flow.AddParagraph();
        testhost::Text* run = flow.AddText("aaaa bbbb cccc dddd eeee", testhost::UnitFormat());
        flow.AddParagraph();
        flow.AddText("ffff", testhost::UnitFormat());
        Shown shown(flow, 12);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        flow.erased.clear();

        DSymbol symbol;
        symbol.m_nChar = c.typed;
        Describe(PositionIn(run, c.offset), symbol);
        run->Insert(nullptr, 1, 1, c.offset, &c.typed, 1, UNDO_NONE, nullptr);
        DPoint where = PositionIn(run, c.offset + 1);
        flow.Update(ACTION_CHARACTER | ACTION_INSERT, REDRAW_ALL, nullptr, &where, &symbol, 1);
        ASSERT_EQ(flow.erased.size(), 1u) << c.name;
        EXPECT_EQ(RectText(flow.erased[0]), RectText(c.erased)) << c.name;
        ExpectSameAsFromScratch(shown, c.name);
    }
}

TEST(ReflowDriver, TheScrollStaysWithinTheContentInWholeSteps)
{
    Flow flow;
    for (int i = 0; i < 95; ++i) {
        flow.AddParagraph();
        flow.AddText("line", testhost::UnitFormat());
    }
    Shown shown(flow, kWidth, 1);
    shown.view.SetScrollLine(16);
    flow.SetXScroll(50);
    flow.SetYScroll(10000);
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    // 950 units of content in a page of 400: 35 steps of 16 reach its end.
    EXPECT_EQ(flow.GetYScroll(), 560);
    EXPECT_EQ(flow.GetXScroll(), 0);
}

TEST(ReflowDriver, AFlowThatDoesNotScrollReportsItsNewSize)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("one", testhost::UnitFormat());
    Shown shown(flow, 100);
    auto grow = [&](ACTION_FLAG extra) {
        flow.AddParagraph();
        flow.AddText("two", testhost::UnitFormat());
        flow.Update(ACTION_FULL_LAYOUT | extra, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    };
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(shown.view.events.size(), 1u);
    EXPECT_EQ(shown.view.events[0].mask, EVENT_WIDTH | EVENT_HEIGHT);
    EXPECT_EQ(flow.GetYResizeValue(), 10);

    // Nothing changed: nothing to report.
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(shown.view.events.size(), 1u);
    // A height change the host has not taken yet is not reported again.
    grow(0);
    EXPECT_EQ(shown.view.events.size(), 1u);
    flow.SetEventMask(0);
    grow(ACTION_QUIET);
    EXPECT_EQ(shown.view.events.size(), 1u);
    grow(0);
    ASSERT_EQ(shown.view.events.size(), 2u);
    EXPECT_EQ(shown.view.events[1].mask, EVENT_HEIGHT);
}

// A selection shown while the flow is edited and while parts of the window are painted again
// stands inverted as over a flow drawn whole: the redraw inverts it again where it draws afresh
// and leaves it alone elsewhere, and no edit takes the path that repaints part of a line alone.
TEST(ReflowDriver, AShownSelectionStaysInvertedThroughEditsAndPartialPaints)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Flow flow;
        AddParagraphs(flow, 6, seed);
        Shown shown(flow);
        shown.view.SetFocus(1);
        ReflowScript script(shown, seed);
        DPoint tail = StepsOn(flow, 0);
        tail.GoToTail();
        const int end = StepsFromHead(tail);
        const int from = script.Pick(end / 2);
        flow.GetSelect().SetSelect(
            StepsOn(flow, from), StepsOn(flow, from + 1 + script.Pick(end / 2)), nullptr);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        ExpectSelectionSameAsFromScratch(shown, "first layout");
        for (int step = 0; step < 30; ++step) {
            const int kind = script.Pick(8);
            std::string what;
            if (kind < 6) {
                what = kind < 3 ? script.Type() : kind < 5 ? script.Delete(true) : script.Split();
            } else {
                const int x = script.Pick(kWidth - 20);
                const int y = script.Pick(kHeight - 40);
                RECT part { x, y, x + 1 + script.Pick(kWidth - x), y + 1 + script.Pick(60) };
                shown.view.DrawWord(shown.canvas.dc(), BORDER_NONE, &part, 1);
                what = "paint " + RectText(part);
            }
            ExpectSelectionSameAsFromScratch(
                shown, "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + what);
            if (HasFatalFailure())
                return;
        }
    }
}
