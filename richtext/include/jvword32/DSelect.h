// DSelect: the selection of one flow. A fixed point, where the selection started, and a moving
// point, where it now ends; ordered on demand, classified as text, a whole box or a rectangle
// inside a box, kept off the flow's header and footer, and drawn by inverting line rectangles.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>

typedef int WP_SELECT_TYPE;
enum : WP_SELECT_TYPE {
    WP_SELECT_NONE = 0,
    WP_SELECT_TEXT = 1,
    WP_SELECT_BOX = 2, // the first point on a box, the last one step after it
    WP_SELECT_BOX_RECT = 3, // a rectangle inside the box at the first point
};

class JVWORD32_API DSelect {
public:
    DSelect();
    ~DSelect();
    DSelect(const DSelect&) = delete;
    DSelect& operator=(const DSelect&) = delete;

    // Both points exist and differ; two equal points collapse to nothing.
    int IsSelected();
    WP_SELECT_TYPE GetType();
    int IsBoxSelected();
    // The lower and upper points, ordered only after a normalising call.
    DPoint* GetFirstPoint() const { return m_first.get(); }
    DPoint* GetLastPoint() const { return m_last.get(); }
    // Where the selection started, and where it ends now.
    DPoint* GetFirstFixed() const { return m_swapped ? m_last.get() : m_first.get(); }
    DPoint* GetLastFixed() const { return m_swapped ? m_first.get() : m_last.get(); }
    void SetFirstFixed(const DPoint& p);
    void SetLastFixed(const DPoint& p);
    // Both ends, and a rectangle inside the box at the first point (taken over; may be null).
    void SetSelect(const DPoint& first, const DPoint& last, RECT* boxRect);
    const RECT* GetBoxRect() const { return m_boxRect.get(); }
    // Orders the points; 0 when one is missing.
    int Normalize();
    void DeSelect();
    // Forgets the selection when `piece` holds one of its ends (the piece is leaving the tree).
    int Remove(DPiece* piece);
    // Moves each end on to where its character went when the run under it was split.
    void Correct();

    // Inverts the selection on the paint context's DC; the second call puts the pixels back.
    void Update(DPaint* paint);
    void InverseStruct(DPaint* paint);
    // Whether a point of the flow's wrap rectangle lies on the selection as it is drawn.
    int InOnSelect(DWord* flow, POINT point);
    // Inverts the lines from `from` to `to` that show in the flow's scroll rectangle, or with
    // `hit`, answers whether the point lies on one of them.
    int InverseSelect(HDC dc, DPoint& from, DPoint& to, RECT wrap, POINT* hit);

protected:
    void SkipHeaderFooter(DPoint* p);

private:
    void SetFixed(std::unique_ptr<DPoint>& slot, const DPoint& p);
    void CollapseIfEqual();
    int InverseBox(HDC dc, const DPoint& at, POINT* hit, int* result);

    std::unique_ptr<DPoint> m_first;
    std::unique_ptr<DPoint> m_last;
    int m_normalized = 1;
    int m_swapped = 0;
    std::unique_ptr<RECT> m_boxRect; // relative to the box's top-left corner
    WP_SELECT_TYPE m_type = WP_SELECT_TEXT;
};
