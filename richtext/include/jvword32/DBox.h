// Boxes: pieces that occupy a rectangle instead of characters, inline, floating or as a block,
// optionally a container level in the tree; DBlockBox, the engine's own block box.
#pragma once

#include <jvword32/DPiece.h>

#include <memory>

class DBoxTracker;

// The tracker belongs to the view: a box holds one while selected, and the view's code, which
// knows its type, deletes it.
struct JVWORD32_API DBoxTrackerDeleter {
    void operator()(DBoxTracker* tracker) const;
};

class JVWORD32_API DBox : public DPiece {
public:
    // Values of BOX_ALIGN.
    static constexpr BOX_ALIGN kUnset = -2;
    static constexpr BOX_ALIGN kInlineBaseline = 18;
    static bool IsKnownAlign(BOX_ALIGN align);

    explicit DBox(int recalcSize = 0, DWord* flow = nullptr);
    DBox(const DBox& other);
    DBox& operator=(const DBox& other);
    ~DBox() override;

    int CanInsert(DPiece* piece) override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    int GetSpecialWidth(HDC dc, int a, int b, DMetrics* metrics) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;

public:
    // Slots 40 to 49.
    virtual BOX_ALIGN GetAlign(int raw);
    virtual void CalcLogSize(HDC dc, int a, int b, SIZE* size) = 0;
    virtual int Edit();
    virtual int InplaceEdit();
    virtual int ReplaceSlot();
    virtual UINT CanTrackRect();
    virtual void UpdateTracking(RECT rect, int final);
    virtual void DeSelect();
    virtual void SetLeftRight(int left, int right);
    virtual void GetLeftRight(int* left, int* right);

    BOX_LEVEL GetLevel() const { return m_level; }
    void SetLevel(BOX_LEVEL level);
    void SetAlign(BOX_ALIGN align);
    void SetOffset(int ascent);
    void SetLocation(POINT location) { m_location = location; }
    POINT& GetLocation() { return m_location; }
    SIZE GetLogSize();
    void SetLogSize(SIZE size, int redrawAll, int allViews);
    void SetLogSize(int cx, int cy, int redrawAll, int allViews);
    int GetIndent() const { return m_indent; }
    void SetIndent(int indent) { m_indent = indent; }
    // Selection: the tracker over the box's rectangle in device coordinates, drawn into dc.
    // 0 when the host's CanTrackRect says the box cannot be selected.
    int Select(HDC dc, const RECT& deviceRect);
    // The same, finding the rectangle from the box's position `where` in its laid-out flow.
    int Select(HDC dc, const DPoint& where);
    // The box's rectangle in the flow's logical coordinates, from its position `where`.
    void GetRect(HDC dc, const DPoint& where, RECT* out);
    int Track(HWND window, POINT point);
    void MoveTrackerRect(POINT point, int follow);
    void CalcTrueRect(RECT* rect);
    int SetCursor(UINT wParam, LONG lParam);
    DBoxTracker* GetTracker() const { return m_tracker.get(); }
    int GetHostValue(int i) const { return m_host[i]; }
    void SetHostValue(int i, int value) { m_host[i] = value; }

protected:
    // The flags of a resize: 0x1000004, plus 0x1000 for a new width and 0x2000 for a new
    // height; 0x80000000 when the box is in no flow.
    unsigned Resize(SIZE size);
    void InitMetrics(SIZE size, DMetrics* metrics);
    // Open's reading of the list "NLST" that the DRIFF stands on, in one pass. Blocks of ids it
    // does not know are added to `passedOver` when it is given.
    int OpenBoxList(DRIFF& riff, std::vector<DWORD>* passedOver);

private:
    int m_recalcSize;
    int m_indent = 0;
    int m_host[6] = { 0, 1, 0, 0, 0, 0 };
    POINT m_location {};
    int m_offsetSet = 0;
    BOX_LEVEL m_level = 0;
    BOX_ALIGN m_align = kInlineBaseline;
    std::unique_ptr<DBoxTracker, DBoxTrackerDeleter> m_tracker; // while the box is selected
};

// The engine's block box: a box of level 1 on a line of its own.
class JVWORD32_API DBlockBox : public DBox {
public:
    DBlockBox();
    DBlockBox(const DBlockBox& other) = default;
    DPiece* Copy() const override;
    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override;
    int CanInsert(DPiece* piece) override;
    void CalcLogSize(HDC dc, int a, int b, SIZE* size) override;

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;
};
