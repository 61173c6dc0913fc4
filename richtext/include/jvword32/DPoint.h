// DPoint: a place between characters in one flow's document tree. A plain value: moves by
// character, piece, tree link, paragraph, section, word and line; comparison in document order;
// distances; the attributes and insertion rights at the place.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <classlib/AfxTypes.h>

#include <functional>

class DLocalPoint;
struct DLinePos;
struct DMetrics;

class JVWORD32_API DPoint {
public:
    DPoint(DContext* context, DWord* flow);
    DPoint(const DPoint&) = default;
    DPoint& operator=(const DPoint&) = default;
    ~DPoint() = default;

    DPiece* GetPiece() const { return m_piece; }
    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }
    NODE_KIND GetKind() const { return m_kind; }
    DWord* GetWord() const { return m_flow; }
    void SetWord(DWord* flow) { m_flow = flow; }
    DContext* GetContext() const { return m_context; }
    POSITION GetNode() const { return m_node; }
    int GetLevel() const;
    // Forgets the piece and node, keeping flow and tree (a piece's first context location).
    void ClearPiece();

    int operator==(const DPoint& other) const;
    int operator!=(const DPoint& other) const { return !(*this == other); }
    int operator<(const DPoint& other) const;
    int operator<=(const DPoint& other) const;
    int operator>(const DPoint& other) const;
    int operator>=(const DPoint& other) const;

    int operator++();
    int operator++(int) { return ++*this; }
    int operator--();
    int operator--(int) { return --*this; }
    int operator+=(int n);
    int operator-=(int n);
    void GoToHead();
    void GoToTail();
    void Correct();

    int NextPieceHome(int stopOnEnd);
    int PrevPieceEnd(int stopOnEnd);
    int NextBreak();
    int PrevBreak();
    int Parent();
    int FirstChild();
    int LastChild();
    int NextSibling();
    int PrevSibling();
    int NextOutside();

    DPiece* GetNextPiece(int withEnd) const;
    DPiece* GetPrevPiece(int withEnd) const;
    DPiece* GetParent() const;
    DPiece* GetFirstChild() const;
    DPiece* GetLastChild() const;
    DPiece* GetNextSibling() const;
    DPiece* GetPrevSibling() const;
    DPiece* GetNextOutside() const;
    // The paragraph mark that owns the lines of this position's paragraph; null when no mark
    // lies at or before the position (a flow that opens with a level-1 block box).
    DHardBreak* GetHardBreak() const;

    int StartOfSection();
    int NextSection();
    int PrevSection();
    DPoint GetSectFirstPoint() const;
    DPoint GetSectLastPoint() const;

    int NextWord(char* buffer, int size);
    int PrevWord(char* buffer, int size);
    int NonSeparatorHome(int flag);
    int NonSeparatorEnd(int flag);
    int SeparatorHome(int flag);
    int SeparatorEnd(int flag);

    // Line moves: with keepX, across a line that has width, to the place below or above on the
    // screen; otherwise to the same character offset in the line. 0 at the flow's first or last
    // line.
    int LineUp(int keepX);
    int LineDown(int keepX);
    int StartOfLine();
    int EndOfLine();
    // Page moves: by the view's page height from the place on the screen, or to the top-left
    // (bottom-right) corner of the part of the flow the view shows.
    int PageUp();
    int PageDown();
    int VisualPageUp();
    int VisualPageDown();

    // The width and the merged metrics of the range from here to `end`, which starts `x` units
    // into its line. Without a paint context the flow's DC and text output mode are used.
    int GetWidth(const DPoint& end, int x, WP_METRICS_MODE mode, DPaint* paint) const;
    void GetMetrics(const DPoint& end, int x, DMetrics* out, WP_METRICS_MODE mode, DPaint* paint) const;

    // The point of this position in the flow's wrap rectangle: its line's top (past the leading)
    // and its place along the line. A line-start flag holding 0 asks for a position at the start
    // of a wrapped line to be shown at the end of the line before; otherwise it is set to 1.
    void ToXY(POINT* out, WP_METRICS_MODE mode, int* lineStart) const;
    // Moves to the position under a point of the wrap rectangle, clamped into the laid-out
    // lines; lays the flow out first when it has no lines. Clears the line-start flag when the
    // position ends up after the first character of its line, else sets it. Returns 0, or 1
    // when a box took the point.
    // With `testObjects`, a point on a box puts the position on the box and answers 1.
    int FromXY(
        POINT* point, WP_METRICS_MODE mode, int* lineStart, int testObjects, WP_POINT_CORRECTION correction);
    int FromXY(POINT* point, WP_METRICS_MODE mode, int* lineStart, WP_POINT_CORRECTION correction)
    {
        return FromXY(point, mode, lineStart, 0, correction);
    }

    // Draws the lines from here to `end` into the paint context (one of the flow's own without
    // one), from this position and up to the end's offset, not whole lines. 1.
    int DrawTo(DPoint& end, DPaint* paint);

    int GetDistanceB(const DPoint& other) const;
    int GetDistanceC(const DPoint& other) const;

    void* GetCurrentAttr() const;
    int CanInsert() const;

    // Puts a piece into the tree at this position, without undo: the root box becomes the
    // root, the closing mark goes to the end, a paragraph mark or level-1 box starts a
    // top-level node here (taking the rest of the paragraph), and other pieces join the
    // paragraph at this place. 1 on success, 0 when the place cannot take the piece.
    int InsertPiece(DPiece* piece);

    // Range editing. The last two arguments are the caller's undo mode and out parameter; each
    // call records one action. Ranges run from this position to `end`, which must not lie
    // before it: a reversed range is refused (0) or, for the calls without a result, changes
    // nothing.
    //
    // Inserts a new piece here; the tree owns it on 1 (and on 2, when the branch was split to
    // take it). On 0 nothing was inserted and the piece stays the caller's.
    int InsertPiece(DPiece* piece, UNDO_MODE mode, void** out);
    // Deletes the piece here, keeping its children; the flow's caret follows when `moveCaret`.
    int DeletePiece(int moveCaret, UNDO_MODE mode, void** out);
    // Moves the subtree here to the end of `parent`'s children.
    int MovePiece(DPoint& parent, UNDO_MODE mode, void** out);
    // Types `text` here; `insertMode` (or the flow's mode when null) says insert or overwrite.
    int InsertCurrent(
        const char* text, int length, int forceIntoRun, int* insertMode, UNDO_MODE mode, void** out);
    int DeleteCurrent(UNDO_MODE mode, void** out);
    int SplitCurrent(UNDO_MODE mode, void** out);
    int DeleteTo(DPoint& end, UNDO_MODE mode, void** out);
    // Copies the range flat into `target`, whose root is a copy of this position's parent piece.
    int CopyTo(DPoint& end, DContext* target);
    int MoveTo(DPoint& end, DPoint& parent, UNDO_MODE mode, void** out);
    int SplitTo(DPoint& at, DPiece* piece, UNDO_MODE mode, void** out);
    int MergeTo(DPoint& at, DPiece* piece, UNDO_MODE mode, void** out);
    // A piece belongs to a type mask when all its type bits are in it; bit 2 also takes the
    // paragraph mark that governs the start.
    void FormatTo(DPoint& end, int mask, void* attributes, UNDO_MODE mode, void** out);
    void ParaAlignTo(DPoint& end, int align, UNDO_MODE mode, void** out);
    void GetForEachTo(DPoint& end, int mask, void (*each)(const DPiece*, void*), void* data);
    void SetForEachTo(DPoint& end, int mask, void (*each)(DPiece*, void*, UNDO_MODE, void**), void* data,
        UNDO_MODE mode, void** out);

    // Bookkeeping around a piece entering (leaving) the tree at this position.
    int AttachPiece(UNDO_MODE mode, void** out);
    int DetachPiece(UNDO_MODE mode, void** out);
    // Links a detached subtree back in at the place `where` remembers.
    int InsertPoint(DLocalPoint* where, UNDO_MODE mode, void** out);
    // Deletes the piece here (`pieceOnly`) or its whole subtree. Under mode 1 the detached
    // subtree goes back through `out`, which points to a DPoint.
    int DeletePoint(int pieceOnly, UNDO_MODE mode, void** out);
    int MovePoint(DLocalPoint& destination, UNDO_MODE mode, void** out);
    int MoveChildren(DPoint* start, DPoint& parent, DPoint* before, UNDO_MODE mode, void** out);
    int ThrowChildren(DPoint* start, UNDO_MODE mode, void** out);

protected:
    // Places the paint's current point and the DC's text alignment for the piece here.
    void SetCurrentPosition(DPaint* paint) const;
    // Draws the piece here from this offset to `end` (-1: to its end).
    void Draw(DPaint* paint, int end);
    // Draws lines of one paragraph from line `firstLine` (-1: the first); 1 when the range ended
    // in it, 0 to go on with the next paragraph, whose mark then is in *mark.
    int ParaDrawTo(DPoint& end, DPaint* paint, DPiece** mark, int firstLine);

    void Init(POSITION node);
    int IsLeftOf(DPiece& piece) const;
    int IsChildOf(DPiece& piece) const;

    DPiece* NextPiece(POSITION* node) const;
    DPiece* PrevPiece(POSITION* node) const;
    DPiece* ParentPiece(POSITION* node) const;
    DPiece* FirstChildPiece(POSITION* node) const;
    DPiece* LastChildPiece(POSITION* node) const;
    DPiece* NextSiblingPiece(POSITION* node) const;
    DPiece* PrevSiblingPiece(POSITION* node) const;
    DPiece* NextOutsidePiece(POSITION* node) const;

private:
    void Enter(POSITION node, bool atEnd);
    void AttachNew(DPiece* piece, POSITION node);
    int SectionOf(const DHardBreak* mark) const;
    static int GetCharsNumberForBytes(const DPoint& from, int bytes);
    void ApplyTo(const DPoint& end, int mask, const std::function<bool(DText*)>& splits,
        const std::function<void(DPiece*, bool mark)>& give, UNDO_MODE mode, void** out);
    int ChildrenTarget(const DPoint& child, DPoint& target, int& beforeThis) const;
    int InsertNewRun(const char* text, int length, int insertMode, UNDO_MODE mode, void** out);
    // DetachPiece in two halves: asking the flow, then the bookkeeping.
    int MayDetach(UNDO_MODE mode, void** out);
    void DetachAsked(UNDO_MODE mode, void** out);
    // Draws as Draw does, a text run word by word with `space` after each blank run.
    void DrawSpaced(DPaint* paint, int end, int space);
    int VisualLineUp(DHardBreak* mark, int line);
    int VisualLineDown(DHardBreak* mark, int line);

    DPiece* m_piece = nullptr;
    int m_offset = 0;
    NODE_KIND m_kind = NODE_LEAF;
    DWord* m_flow = nullptr;
    DContext* m_context = nullptr;
    POSITION m_node = nullptr;
};
