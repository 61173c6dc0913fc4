// Paragraph marks (DHardBreak) with their alignment, list markers and laid-out lines per view
// (DLineInfo of DLine records), and the line break piece DSoftBreak.
#pragma once

#include <jvword32/DPiece.h>

#include <jvword32/DPoint.h>

#include <memory>
#include <optional>
#include <vector>

class DText;

class JVWORD32_API DLine {
public:
    DLine();
    ~DLine();
    DLine(const DLine&) = delete;
    DLine& operator=(const DLine&) = delete;
    DLine(DLine&&) noexcept = default;
    DLine& operator=(DLine&&) noexcept = default;

    void SetFirst(const DPoint& p);
    void SetLast(const DPoint& p);
    void CopyLine(const DLine* other);

    // Held in the record: a long document lays out a line or two per paragraph, and each
    // position on the heap cost more than the position.
    std::optional<DPoint> first;
    std::optional<DPoint> last;
    DMetrics metrics;
    int leftFloatMargin = 0;
    int rightFloatMargin = 0;
    int trailingWidth = 0;
    int justifySpace = 0;
    int widestItem = 0; // the widest word or box placed on the line
};

struct DLinePos {
    int line;
    int offset; // characters from the line's first position
};

// The layout of one paragraph in one view.
class JVWORD32_API DLineInfo {
public:
    DLineInfo();
    DLineInfo(const DLineInfo& other); // lines, clear offset, floats; caches start at 0
    ~DLineInfo();
    DLineInfo& operator=(const DLineInfo&) = delete;

    void CreateLines(int n);
    void DeleteLines();
    void ReplaceFirstPoint(const DPoint& p, int i);
    void ReplaceLastPoint(const DPoint& p, int i);
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    // How far the floats still beside the paragraph reach below it: the taller of their stacks.
    LONG GetFloatDepth() const;
    // The leading and height of the first `count` lines, summed. The running sums are kept as
    // far as they were asked, so that a line found by its height, or the height above it, costs
    // no walk over the lines above: a long paragraph is asked at every caret move.
    int StackedHeight(int count);
    // Forgets the cached sizes of the lines (the four caches and the running sums): the lines
    // are being laid out again.
    void ForgetSizes();

    // The records themselves: a long document lays out a line or two per paragraph. A layout
    // adds and drops records, so a pointer to one holds until the paragraph is laid out again.
    std::vector<DLine> lines;
    int clearOffset = 0;
    std::vector<SIZE> leftFloats; // {width taken, height still to go}
    std::vector<SIZE> rightFloats;
    int widthOfLines = 0; // caches, 0 = not computed
    int heightOfLines = 0;
    int totalWidth = 0;
    int totalHeight = 0;
    int lastLineOffset = 0;
    // What the lines were laid out over, so that a layout after an edit in one run can start
    // among them: the paragraph's pieces with its mark and the next, their text bytes and the
    // wrap width. 0 pieces: the paragraph holds more than text and line breaks.
    int laidPieces = 0;
    int laidTextLength = 0;
    int laidWidth = 0;
    // The tree's change count and the last run change's serial then: with the same tree and
    // one run change since, that change is all that differs.
    long long laidTreeChanges = -1;
    long long laidTextChange = -1;
    // This paragraph's place in the view's paragraph-top index, while `ordinalStamp` equals the
    // stamp of the index's last build.
    int ordinal = 0;
    unsigned ordinalStamp = 0;
    // The line a position was last found on, where the next search starts.
    int lineHint = 0;

private:
    std::vector<int> m_stackedHeights; // [i]: the first i lines' leading and height
};

class JVWORD32_API DHardBreak : public DPiece {
public:
    DHardBreak();
    DHardBreak(const DHardBreak& other);
    DHardBreak& operator=(const DHardBreak& other);
    ~DHardBreak() override;

    int GetType() const override;
    int CanInsert(DPiece* piece) override;

    // Slots 40 to 50.
    virtual int GetHAlign(int raw);
    virtual void UpdateMetrics();
    virtual int GetLeftIndent(int line, int flag) = 0;
    virtual int GetRightIndent() = 0;
    virtual int GetListLevel() = 0;
    virtual int GetSpacing(int before, int between, int after) = 0;
    virtual void ImportIndent(int, int);
    virtual void ImportBullet(int, unsigned long, char*);
    virtual void ImportNumber(int, unsigned long, char*);
    // The list level (0 the outermost) of an imported list paragraph, before its marker.
    virtual void ImportListLevel(int);
    // The space before and after an imported paragraph, in logical units.
    virtual void ImportSpacing(int before, int after);

    void SetHAlign(int align) { m_align = align; }
    // The value a mark takes from the mark before it when it enters a flow: the number of its
    // section, which marks of one section share.
    int GetSectionNumber() const { return m_sectionNumber; }
    void SetSectionNumber(int section) { m_sectionNumber = section; }

    // How the paragraph wraps: the line breaker skips its width test for modes 2 and 3 (the
    // host's choice; new marks hold -2).
    int GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(int mode) { m_wrapMode = mode; }
    // Clearing past floats: the low two bits start the paragraph below the left (1) or right (2)
    // floats that reach into it.
    int GetClear() const { return m_clear; }
    void SetClear(int clear) { m_clear = clear; }

    DBullet* GetBullet() const { return m_bullet.get(); }
    DNumber* GetNumber() const { return m_number.get(); }
    void SetBullet(DBullet* bullet);
    void SetNumber(DNumber* number);

    // Line records per view.
    void GrowLineInfoHolder(int views);
    void AttachLineInfo(int id);
    void DetachLineInfo(int id);
    int GetLineInfoCount() const { return static_cast<int>(m_lineInfo.size()); }
    DLineInfo* GetLineInfo(int id) const;
    // The current view's record, or null.
    DLineInfo* GetCurrentLineInfo() const;

    int GetLinesCount() const;
    int GetLeftAlign() const;
    int GetRightAlign() const;
    int GetClearOffset() const;
    int GetLine(int i, DLine* out) const;
    int GetLineMetrics(int i, DMetrics& out) const;
    int GetLineOffset(int i) const;
    int GetLineJustifySpace(int i) const;
    int GetLeftAlignMargin(int i) const;
    int GetRightAlignMargin(int i) const;
    int GetLineRealWidth(int i) const;
    void IncLineWidth(int i, int n);
    void DecLineWidth(int i, int n);

    int PointToLine(const DPoint& p) const;
    int PointToLinePos(const DPoint& p, DLinePos* pos) const;
    int LinePosToPoint(DPoint& p, const DLinePos* pos) const;

    int GetLineLeading(int i, int withSpacing);
    int GetLineFullHeight(int i, int withSpacing);
    int GetParagraphAlignMargin(int i, int width, int align);
    int GetLineLeftMargin(int i, int width, int align, int withFloat, int withIndent, int withAlign);
    int GetLineRightMargin(int i, int withFloat, int withIndent);
    int GetHeightOfLines(int count);
    // The line that `depth` (below the top of the first line, the clear offset passed) falls
    // in: the last line whose top lies at or above it; -1 without lines.
    int LineAtDepth(int depth);
    // The widest of the first `count` lines (-1: all, cached) with its indents and left float
    // margin, each at least its right float margin; `real` leaves out trailing blanks.
    int GetWidthOfLines(int align, int count, int real);
    // The paragraph's width when it is not wrapped: the widest row of lines between line
    // breaks, block boxes' rows apart from the others, with the indents; cached.
    int GetTotalWidth(int align);
    // The paragraph's height when it is not wrapped: lines up to a line break or a block box
    // count as one row, the tallest line of each row adding; cached apart from GetHeightOfLines.
    int GetTotalHeight();
    // The line's width, plus the width of a line break or mark that ends it when withBreak.
    int GetLineWidth(int i, int withBreak);
    // The tallest ascent plus the deepest descent of the line's pieces, measured one by one.
    int GetLineRealHeight(int i);
    // Whether a point of the wrap rectangle lies on a box of this paragraph; `p` stands on this
    // mark and moves to the box that takes the point. (x, y) is the left edge and top of line 0.
    int IsInsideObject(
        DPoint* p, const POINT& pt, int x, int y, WP_METRICS_MODE mode, int align, const RECT* rect);
    // The first text run of the paragraph, or null.
    DText* GetFirstText();

    // Floating objects beside the lines.
    int AlignStructsAreEqual(int leftCount, int rightCount, const SIZE* left, const SIZE* right) const;
    // Replaces the caller's lists by copies of the stored ones; with reset the sums become the
    // sums of the widths.
    void GetAlignStruct(
        std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum, int* rightSum, int reset) const;
    void SetAlignStruct(const std::vector<SIZE>& left, const std::vector<SIZE>& right);
    static void AddLeftRightAlign(std::vector<SIZE>& list, int width, int height);
    void CheckClear(std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum, int* rightSum,
        CLEARATTRIBUTE clear, int noStore);
    void NextLineAlignStruct(std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum, int* rightSum,
        int leftKeep, int rightKeep, const DMetrics& line, int flag, DHardBreak* mark);

protected:
    DLine* GetLine(int i) const;

private:
    int m_sectionNumber = 0;
    int m_wrapMode = -2; // 2 or 3: lines are not broken to the width
    std::unique_ptr<DBullet> m_bullet;
    std::unique_ptr<DNumber> m_number;
    int m_clear = 0; // the low two bits are a CLEARATTRIBUTE
    int m_align = -2; // -2 unset, 0 left, 2 right, 6 centre, 128 justified
    std::vector<std::unique_ptr<DLineInfo>> m_lineInfo; // by view id
};

// A line break inside a paragraph.
class JVWORD32_API DSoftBreak : public DPiece {
public:
    using DPiece::DPiece;
    int GetType() const override;
};
