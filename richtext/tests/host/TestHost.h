// A small host for the engine, as a program built on it would supply: concrete text runs,
// paragraph marks, line breaks, boxes, list markers, a flow that creates them and stores its
// content, and a view that keeps the undo actions it receives. Tests and wordtool use it.
#pragma once

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DTable.h>
#include <jvword32/DText.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>

#include <win32/GdiText.h>

#include <memory>
#include <string>
#include <vector>

namespace testhost {

// The character format of a run: a font and a colour.
struct TextFormat {
    LOGFONTA font {};
    COLORREF colour = 0;
    bool operator==(const TextFormat& other) const;
};

TextFormat DefaultFormat();

// "Unit", a face the host measures and draws itself: every byte one unit wide, ascent 8 and
// descent 2, whatever the DC, drawn as a bar on the baseline. Layout tests count in characters
// with it.
constexpr char kUnitFace[] = "Unit";
constexpr int kUnitAscent = 8;
constexpr int kUnitDescent = 2;
TextFormat UnitFormat();

class Text : public DText {
public:
    explicit Text(const char* text = nullptr, DWord* flow = nullptr, TextFormat format = DefaultFormat());
    DPiece* Copy() const override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    // Takes the format and records the change under `mode`.
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    // Makes the font one unit taller (step 1) or shorter (step -1), never below one unit.
    void ChangeSize(int step, UNDO_MODE mode, void** out) override;
    int NeedsFormat(void* format) override;
    int IsSameFormat(DText* other) override;
    int GetColors(COLORREF* text, COLORREF* background) override;
    void GetLogFont(LOGFONTA* font) override;
    CAN_CHANGE CanChange() override { return 8; } // the placeholder mode may change
    int PlaceByTop() override { return 0; }
    int PlaceByTopOfLine() override { return 0; }
    int IsTextOutMode() override { return !IsUnit(); }
    // The unit font draws each byte as a bar one unit wide (a blank as nothing) and measures it so.
    int V_TextOut(HDC dc, int x, int y, const char* text, int count, LOGFONTA* font, int xReversed,
        int yReversed) override;
    int V_GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size, LOGFONTA* font, int xReversed,
        int yReversed) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    const TextFormat& Format() const { return m_format; }

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;

private:
    bool IsUnit() const;
    // Takes the format; what was measured in the one before is dropped.
    void Reformat(const TextFormat& format);

    TextFormat m_format;
};

// Paragraph attributes: indents and spacing in logical units, and the list level.
struct ParagraphFormat {
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceBetween = 0;
    int spaceAfter = 0;
    int listLevel = 0;
    bool operator==(const ParagraphFormat&) const = default;
};

class Mark : public DHardBreak {
public:
    Mark() = default;
    DPiece* Copy() const override;
    // Draws the paragraph's bullet or number before its first line.
    void Draw(DPaint* paint, int from, int to) override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    // Takes the format and records the change under `mode`.
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    int GetLeftIndent(int line, int flag) override;
    int GetRightIndent() override;
    int GetListLevel() override;
    int GetSpacing(int before, int between, int after) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    ParagraphFormat& Format() { return m_format; }

protected:
    // The paragraph's own font is the unit font: no width, the unit font's height.
    void SetMetrics(HDC, int, int, DMetrics* metrics) override;

private:
    ParagraphFormat m_format;
};

class LineBreak : public DSoftBreak {
public:
    using DSoftBreak::DSoftBreak;
    DPiece* Copy() const override { return new LineBreak(*this); }
    void Draw(DPaint*, int, int) override { }
    void* GetAttr() override { return nullptr; }
    void FreeAttr(void*) override { }
    void SetAttr(void*, UNDO_MODE, void**) override { }

protected:
    void SetMetrics(HDC, int, int, DMetrics* metrics) override { *metrics = DMetrics {}; }
};

// A picture-like box of a fixed logical size.
class Box : public DBox {
public:
    explicit Box(SIZE size = { 100, 50 });
    DPiece* Copy() const override { return new Box(*this); }
    // A grey frame filling the box's size.
    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override { return PIECE_BOX; }
    void CalcLogSize(HDC, int, int, SIZE* size) override { *size = m_size; }
    UINT CanTrackRect() override { return m_trackMask; }
    CAN_CHANGE CanChange() override { return 8; } // the placeholder mode may change
    void SetTrackMask(UINT mask) { m_trackMask = mask; }
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    SIZE Size() const { return m_size; }

private:
    SIZE m_size;
    UINT m_trackMask = 0x1FE;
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

// The host's table: it copies itself, and a test fills it with empty cells.
class Table : public DTable {
public:
    explicit Table(DWord* flow = nullptr)
        : DTable(flow)
    {
    }
    DPiece* Copy() const override { return new Table(*this); }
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

class Bullet : public DBullet {
public:
    int GetBulletWidth(DWord*) override { return width; }
    int GetBulletHeight(DWord*) override { return height; }
    DBullet* Clone() override { return new Bullet(*this); }
    COLORREF GetColor(DWord*) override { return 0; }
    int width = 8;
    int height = 8;
};

class Number : public DNumber {
public:
    int GetNumberHeight(DWord*) override { return 10; }
    void DrawNumber(DPaint* paint, char* text, UINT) override;
    DNumber* Clone() override { return new Number(*this); }
    void Reserved7() override { }
};

class Flow : public DWord {
public:
    Flow() = default;
    // A copy takes content and settings, not the frames this flow received.
    Flow(const Flow& other)
        : DWord(other)
    {
    }
    Flow& operator=(const Flow& other)
    {
        DWord::operator=(other);
        return *this;
    }
    // Fills the rectangle with the background colour and keeps it in `erased`.
    void DrawBackground(HDC dc, int technology, RECT* rect) override;
    int IsTransparent() override { return 0; }
    void Reserved6() override { }
    int CanBlitScroll() override { return blitScroll; }
    int GetLeftMargin() override { return margins.left; }
    int GetTopMargin() override { return margins.top; }
    int GetRightMargin() override { return margins.right; }
    int GetBottomMargin() override { return margins.bottom; }
    void* GetNewFormat() override { return new TextFormat(DefaultFormat()); }
    void FreeAttr(void* attributes, int) override { delete static_cast<TextFormat*>(attributes); }
    void SetUndoFrame(DUndoFrame* frame, void** out) override;
    using DWord::SetUndoFrame;
    // Imported text: a run of the given format at the caret.
    void InsertFormattedText(
        char* text, int length, LOGFONTA* format, COLORREF colour, UNDO_MODE mode, void** out) override;
    void InsertObject(const IMPORT_OBJECT*, UNDO_MODE, void**) override { }
    DWord* NewWord() override { return new Flow; }
    DWord* CloneWord() override { return new Flow(*this); }
    DPiece* NewPiece(int type, void* data, int reserved) override;
    DPiece* ConvertPiece(DPiece* source, DPoint*, UNDO_MODE, void**) override { return source->Copy(); }

    // Appends at the end of the flow, before the closing mark.
    Mark* AddParagraph(const char* text = nullptr);
    Text* AddText(const char* text, const TextFormat& format = DefaultFormat());
    Box* AddBox(SIZE size, BOX_ALIGN align);
    DPiece* Append(DPiece* piece);

    // Frames handed to the flow's own hook (undo mode 5 without a view).
    std::vector<std::unique_ptr<DUndoFrame>> frames;
    RECT margins {}; // between the flow's rectangle and its wrap rectangle, when it is the main one
    COLORREF background = RGB(255, 255, 255);
    std::vector<RECT> erased; // every rectangle DrawBackground painted
    int blitScroll = 0; // whether the window's pixels may move when the flow scrolls

protected:
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
};

// An event a flow reported: the flow and its mask at the time.
struct Event {
    DWord* flow;
    int mask;
};

// A view keeping the undo actions and events it is given. Without a window it measures and draws
// on a memory DC of its own.
class View : public DProcessor {
public:
    explicit View(HWND window = nullptr);
    ~View() override;
    void SetUndoFrame(DUndoFrame* frame, UNDO_MODE, void**) override { frames.emplace_back(frame); }
    int IsInsertMode() override { return insertMode; }
    int DoEventAction(DWord* flow, DPoint*, UNDO_MODE, void**) override
    {
        events.push_back(Event { flow, flow->GetEventMask() });
        return eventAnswer;
    }
    // The target DC while one is set, else the "window's" DC the test gave, else the memory DC;
    // a view over a window takes the window's.
    HDC GetDC() override { return m_dc && !m_hTargetDC && !m_hWindowDC ? m_dc : DProcessor::GetDC(); }
    // Stands in for the window's DC: drawing without a DC of the caller's lands on it.
    void SetWindowDC(HDC dc) { m_hWindowDC = dc; }
    void SetScrollLine(int step) { m_nScrollLine = step; }
    void SetFocus(int on) { m_bFocusGained = on; }

    std::vector<std::unique_ptr<DUndoFrame>> frames;
    std::vector<Event> events;
    int insertMode = 1;
    int eventAnswer = 1;

private:
    HDC m_dc;
};

// Writes `flow` as the only content of a new block document; 1 on success.
int WriteDocument(const std::string& path, DWord& flow);
// Reads the flow of a block document written by WriteDocument; 1 on success.
int ReadDocument(const std::string& path, DWord& flow);

} // namespace testhost
