// Word objects: boxes whose content is a set of nested flows, their cells. DWordObject keeps the
// cells' border, padding and spacing, attaches the cells to the views of the flow around it,
// finds the cell and the cell edge under the mouse, draws the cells with a raised frame and
// stores its attributes. How cells are arranged is a derived class's: the object walks them
// through the DWordObjectIterator its CreateIterator makes.
#pragma once

#include <jvword32/DBox.h>
#include <jvword32/DWord.h>

#include <functional>

class DWordObject;

// Walks the cells of a word object. The base walk knows no cells: every move answers the flow
// that holds the object and reports that no cell follows. A derived iterator answers the cell
// in that direction and sets *more while it found one.
class JVWORD32_API DWordObjectIterator {
public:
    explicit DWordObjectIterator(DWordObject* object);

    // Slots, in their order.
    virtual ~DWordObjectIterator() = default;
    virtual void Restart();
    virtual void SetCurrent(DWordObjectIterator& other);
    virtual DWord* Current(int* more);
    virtual DWord* Left(int* more);
    virtual DWord* Right(int* more);
    virtual DWord* Up(int* more);
    virtual DWord* Down(int* more);

    // The walk stands on the flow that holds the object, outside every cell.
    void GoOutside() { m_bOutside = 1; }
    int IsOutside() const { return m_bOutside; }
    void RestartState();
    void SetCurrentState(DWordObjectIterator& other);
    // Each move links the cell it answers to the flow around the object (parent and caller).
    DWord* GetCurrent(int* more);
    DWord* GetLeft(int* more);
    DWord* GetRight(int* more);
    DWord* GetUp(int* more);
    DWord* GetDown(int* more);
    // Unlinks every cell: no parent, each its own caller.
    void ResetCallers();
    DWord* GetOwner() const { return m_pOwner; }

private:
    DWord* Link(DWord* cell);

    DWord* m_pOwner; // the flow that holds the object
    int m_bOutside = 0;
};

// The edge GetSelect finds.
typedef int SELECT;
enum : SELECT { SELECT_LEFT = 0, SELECT_TOP = 1, SELECT_RIGHT = 2, SELECT_BOTTOM = 3, SELECT_NONE = 4 };

class JVWORD32_API DWordObject : public DBox {
public:
    // The edge tolerance of the last GetSelect and UpdateMetrics, in logical units, kept for
    // hosts that read it; the engine measures its tolerance per view and device.
    static int nSelEps;
    // Kept for hosts; the engine does not read it.
    static int bEraseBkg;

    // The piece as a word object; null for any other piece, also for a host's piece that takes a
    // word object's type code without being one.
    static DWordObject* FromPiece(DPiece* piece);

    explicit DWordObject(DWord* flow = nullptr);
    // Copies take the box and the three values, never the current-cell iterator.
    DWordObject(const DWordObject& other);
    DWordObject& operator=(const DWordObject& other);
    ~DWordObject() override;

    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override { return PIECE_WORD_OBJECT; }
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    int Edit() override { return 0; }
    int InplaceEdit() override { return 0; }

    // Slots 50 to 62.
    virtual DWordObjectIterator* CreateIterator();
    // A cell's content size changed: the object takes a new size. 0 when the cell got exactly
    // the size it wanted (its own driver goes on), else 1 (the object took over).
    virtual int Resize(DWord* cell);
    // Whether p lies in the cell's border rectangle widened by the tolerance; `top` and
    // `bottom`, when given, replace its vertical extent.
    virtual int IsHeare(DWord* cell, SIZE tolerance, int* top, int* bottom, POINT p);
    virtual int CheckVertical(DWord* cell);
    // The cell whose border rectangle holds p, else the first that the tolerance reaches, else
    // the flow around the object; with makeCurrent the cell found becomes the current one.
    virtual DWord* MousePointed(SIZE tolerance, POINT p, int makeCurrent);
    virtual void ShowResizing(POINT p, SELECT edge);
    virtual void ShowSpaning(POINT p, SELECT edge);
    virtual void ChangeSizes(
        DWord* cell, SIZE size, POINT p, SELECT edge, int done, UNDO_MODE mode, void** out);
    virtual void ChangeSpans(DWord* cell, SIZE size, POINT p, SELECT edge, UNDO_MODE mode, void** out);
    // Places the object in the parent rectangle; 0 leaves it unchanged and draws nothing.
    virtual int SetWordObjectRects(RECT parent, RECT* object, int redraw);
    // The cell edge near p, snapping p onto it; strict refuses points above or below the cell.
    virtual SELECT GetSelect(DWord* cell, UINT keys, POINT* p, int strict);
    virtual void DrawExternalBorder(HDC dc, RECT rect, SIZE border);
    virtual int DrawObject(HDC dc, DWord* cell, BORDER_TYPE border);

    void AttachProcessor(DProcessor* view);
    void DetachProcessor(DProcessor* view);
    // This object when one of its cells is `target`, else the word object a cell holds it in.
    DWordObject* FindWordObject(DWord* target);
    int PointWordObject(DWordObject* object);
    // The current cell; innermost goes down to the flow that holds the caret.
    DWord* GetPointer(int innermost);
    // The wrap rectangle of the flow around the object; 0 when the object lies in no flow.
    int GetParentRect(RECT* r);

    // Borders, paddings and spacings are laid out and drawn up to this many pixels: a border is
    // drawn a frame per pixel, and a stored value is kept as read whatever it holds.
    static constexpr int kMaxEdgePixels = 1000;

    int GetBorder() const { return m_nBorder; }
    int GetCellPadding() const { return m_nCellPadding; }
    int GetCellSpacing() const { return m_nCellSpacing; }
    void SetBorder(int pixels) { m_nBorder = pixels; }
    void SetCellPadding(int pixels) { m_nCellPadding = pixels; }
    void SetCellSpacing(int pixels) { m_nCellSpacing = pixels; }
    DWordObjectIterator* GetIterator() const { return m_pIterator; }

    // The view's cell stage: the cells' padding, the tolerance the mouse finds cells
    // and their edges with.
    SIZE GetPaddingSize()
    {
        SIZE padding;
        GetBorderSizes(&padding, nullptr, nullptr);
        return padding;
    }

protected:
    // A flow re-measures the word objects it holds (UpdateMetrics).
    friend class DWord;

    DWord* CreateCell(int attach);
    DWord* DeleteCell(DWord* cell);
    DWord* AttachCell(DWord* cell);
    DWord* DetachCell(DWord* cell);
    // Each a square size; padding counts one more pixel under a border. Null outputs are skipped.
    void GetBorderSizes(SIZE* padding, SIZE* spacing, SIZE* border);
    // Lays a cell out again without events, keeping the caret; UpdateWordObject does every cell.
    void Update(DWord* cell, int redraw);
    void UpdateWordObject(int redraw);
    void MapObjectRect(DWord* cell, SIZE newSize, SIZE oldSize);
    void UpdateMetrics(SIZE size);
    // `pixels` device pixels of the flow around the object in its logical units, at least 1.
    SIZE DeviceToLogical(int pixels);

    // Calls `each` for every cell, in the iterator's order, until it answers true.
    void ForEachCell(const std::function<bool(DWord* cell, DWordObjectIterator& walk)>& each);

    // The default cell unit and a cell's text size.
    // The width of a blank + 1 by the height of a line of the flow's default text, measured in
    // the logical units of the flow's current view and device; (0, 0) without a view.
    void GetDefaultUnits(SIZE* unit);
    // A cell's content size: with `measure` unwrapped, else as laid out. An empty cell is laid
    // out at least one unit high first. `measure` turns a zero width into the unit width; *max
    // (when given) receives the widest single item, at least one unit wide.
    void GetTextSize(DWord* cell, SIZE* size, int measure, int* max);

private:
    DWordObjectIterator* m_pIterator = nullptr; // owned; created on demand
    int m_nBorder = 0;
    int m_nCellPadding = 0;
    int m_nCellSpacing = 0;

    // The last default cell unit and what it was measured for.
    struct UnitKey {
        DWord* flow = nullptr;
        int dpiX = 0;
        int dpiY = 0;
        int scaleX = 0; // a probe of device pixels in logical units: the view's zoom
        int scaleY = 0;
        int textOut = 0;
        bool operator==(const UnitKey&) const = default;
    };
    UnitKey m_unitKey;
    SIZE m_unit {};
};
