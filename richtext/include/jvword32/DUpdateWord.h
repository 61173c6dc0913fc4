// DUpdateWord: the flow's reflow driver. After an edit it lays the touched paragraphs out again
// in every view (Wrap, the line breaker, and the numbering pass), redraws what changed (one line
// or one character cell when a typed or deleted character moves no word between lines), moves
// the window's pixels below a paragraph whose height changed, and keeps the content size, the
// scroll bars and the flow's resize events in step. DWrap records what the last layout covered;
// DSymbol describes a typed or deleted character.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>
#include <optional>
#include <vector>

class DHardBreak;
class DLineInfo;
class DPoint;

namespace richtext {
class ParagraphIndex;
class WidthTally;
struct RunEdit;
struct NewLines;
}

struct DLinePos;

// A typed or deleted character, as the keyboard handler reports it: its code, and for a deleted
// one its width, the height of the line that held it and where it stood (line and offset within
// the line, taken before the edit).
struct JVWORD32_API DSymbol {
    DSymbol();
    ~DSymbol();
    DSymbol(const DSymbol&) = delete;
    DSymbol& operator=(const DSymbol&) = delete;

    int m_nChar = ' ';
    int m_nWidth = 0;
    int m_nHeight = 0;
    DLinePos* m_pLinePos; // owned
};

// The extent of the last layout.
class JVWORD32_API DWrap {
public:
    DWrap() = default;
    DWrap(const DWrap&) = delete;
    DWrap& operator=(const DWrap&) = delete;
    // Forgets both positions and the counts: the tree they pointed into is gone.
    void Reset();

    std::unique_ptr<DPoint> m_pFirst; // just after the first mark laid out
    std::unique_ptr<DPoint> m_pLast; // the mark at which the layout stopped
    int m_nParagraphs = 0;
    int m_nOldHeight = 0; // lines plus clear offsets of those paragraphs, before
    int m_nNewHeight = 0; // and after
};

class JVWORD32_API DUpdateWord {
public:
    explicit DUpdateWord(DWord* flow);
    ~DUpdateWord();
    DUpdateWord(const DUpdateWord&) = delete;
    DUpdateWord& operator=(const DUpdateWord&) = delete;

    void InvalidateWrap()
    {
        m_bWrapValid = 0;
        ForgetParagraphTops();
    }
    int IsWrapValid() const { return m_bWrapValid; }
    // 1 when the layout is stale, or a view was attached after the last one.
    int NeedToUpdate() const;
    const DWrap& GetWrap() const { return m_wrap; }
    // Forgets the last layout's extent; the flow's tree was replaced.
    void ResetWrap();
    // The paragraph-top indexes of the views hold while this generation lasts; marks coming or
    // going, a layout of the whole flow and line records written by hand start a new one.
    unsigned GetTopGeneration() const { return m_nTopGeneration; }
    void ForgetParagraphTops() { ++m_nTopGeneration; }
    // A plain mark entered the flow at `at`, or `mark` is leaving it: the current view's
    // paragraph tops follow when they hold, the other views' are forgotten.
    void ParagraphTopsGain(const DPoint& at);
    void ParagraphTopsLose(const DHardBreak& mark);
    // The current view's paragraph tops, built again first when they no longer hold.
    richtext::ParagraphIndex& GetParagraphTops();
    // The widths of the paragraphs the current view's content size was measured from (`full`:
    // unwrapped), which the layout keeps in step with the size; views coming and going renumber
    // them, so every view's are forgotten then.
    void KeepWidths(int full, std::unique_ptr<richtext::WidthTally> widths);
    void ForgetWidths();

    // Lays out at least `count` paragraphs of the current view from the one holding `from` (the
    // whole flow when it is null), and on while the floats leaving a paragraph differ from those
    // the next one stored. `paint` gives the DC, the measuring mode and the wrap width.
    void Wrap(ACTION_FLAG flags, DPaint* paint, DPoint* from, int count, int line);
    // Brings every view of the flow up to date after an edit: the other views are laid out
    // whole, the current one from `where` (the whole flow when null) over `count` paragraphs.
    // `paint` may be null; the driver then paints on the view's DC.
    void Update(
        ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count);
    // The same for the current view alone. 0 when the flow handed its size change to the word
    // object that holds it, else 1.
    int UpdateX(ACTION_FLAG flags, int redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count);

    // Tests of the fast paths over line `line` of the paragraph that `mark` heads, in the current
    // view. FirstSpace: no blank precedes `p` on the line. FirstVerticalAligned: only floating
    // boxes precede `p` on the line. EnoughSpace: the first word of line `line` + 1 fits at the
    // end of line `line` in a paint `width` wide.
    int FirstSpace(DLineInfo* info, DHardBreak* mark, DPoint* p, int line);
    int EnoughSpace(DLineInfo* info, DHardBreak* mark, DPoint* p, int line, int width, DPaint* paint);
    int FirstVerticalAligned(DLineInfo* info, DHardBreak* mark, DPoint* p, int line);

    // Numbers the paragraphs of one list level from the `skip`th mark of the flow; counts the
    // paragraphs whose number changed into `changed` (may be null). Returns the index of the
    // paragraph at which the level's run ended.
    int UpdateNumbering(DPoint& from, int skip, int level, int* changed);

private:
    // The current view's paragraph tops when they still hold, else null.
    richtext::ParagraphIndex* HeldParagraphTops() const;
    // What a layout pass saw of the paragraphs it laid out again, before and after.
    struct LaidOutSizes {
        int oldWidth = 0, newWidth = 0; // the widest of their wrapped lines
        int oldFullWidth = 0, newFullWidth = 0; // unwrapped
        int oldAllowance = 0, newAllowance = 0; // the largest last-line offset
        struct Paragraph {
            int width, fullWidth, allowance;
        };
        std::vector<Paragraph> before, after; // each paragraph's
    };
    // The widest paragraph and last-line offset after a layout pass, from the kept widths of the
    // paragraphs when they are in step with the stored size (`width`, `allowance`), else from the
    // paragraphs laid out, which tell only while the widest one did not narrow.
    struct Widest {
        LONG width;
        int allowance;
    };
    std::optional<Widest> WidestAfter(const LaidOutSizes& sizes, int full, LONG width, int allowance);
    // Narrows the extent of a layout of one paragraph to the lines it made anew.
    void NarrowToNewLines(DHardBreak& mark, const richtext::NewLines& made);
    // Brings the view's stored content size in step with a layout pass, from the paragraphs it
    // laid out alone where that settles it, else leaves it to be measured again.
    void KeepContentSize(const LaidOutSizes& sizes, bool settled);
    // Moves the window's pixels below the re-laid-out paragraphs by their change of height, or
    // extends the redraw to the end of the flow where they cannot be moved.
    void MoveBelow(DPaint& paint);
    // A flow that does not scroll tells the host its laid-out size changed, or hands the change
    // to the word object whose cell it is; false when the object took it over.
    bool RaiseResizeEvents(
        ACTION_FLAG flags, SIZE before, SIZE beforeFull, int extraFull, SIZE after, int extra);
    // A scrolling flow keeps its scroll positions within the laid-out content and its margins,
    // and the bars in step.
    void UpdateScrollBars(SIZE laidOut, bool width, bool height);
    // The rectangle of the paragraphs the last layout covered.
    RECT ReLaidOutRegion(DPaint& paint, ACTION_FLAG flags);

    DWord* m_pWord;
    DWrap m_wrap;
    int m_bWrapValid = 0;
    unsigned m_nTopGeneration = 1;
    std::vector<std::unique_ptr<richtext::ParagraphIndex>> m_tops; // by view
    std::vector<std::unique_ptr<richtext::WidthTally>> m_widths; // by view, wrapped then unwrapped
    // The edit inside one run that the current view's layout follows, while UpdateX lays out.
    const richtext::RunEdit* m_edit = nullptr;
};
