// The record a ruler set keeps in local memory, reached from any of its windows.
#pragma once

#include <rulebar32/rulebar32.h>

namespace rulebar {

// Window memory of the corner and side rulers: the record's handle, then the side code
// (0 for the corner). Handles are pointer-sized here, so the side follows at 8.
inline constexpr int kRecordOffset = 0;
inline constexpr int kSideOffset = sizeof(LONG_PTR);
inline constexpr int kRulerWindowBytes = 2 * sizeof(LONG_PTR);

inline constexpr char kRulerClass[] = "VX_RulerClass";
inline constexpr char kFaceClass[] = "VX_RulerFaceClass";

// The record locked for a scope; empty when the window holds none.
class LockedRecord {
public:
    // `ruler` is a corner or side ruler window.
    explicit LockedRecord(HWND ruler);
    ~LockedRecord();
    LockedRecord(const LockedRecord&) = delete;
    LockedRecord& operator=(const LockedRecord&) = delete;

    explicit operator bool() const { return record_ != nullptr; }
    VX_RULER* operator->() const { return record_; }
    VX_RULER& operator*() const { return *record_; }

private:
    HLOCAL handle_ = nullptr;
    VX_RULER* record_ = nullptr;
};

// The side code a ruler window holds (0 for the corner).
BYTE SideOf(HWND ruler);

// The screen's pixels per inch.
struct RulerDpi;
RulerDpi ScreenDpi();

// Erases the mark at the record's last point and draws it at `point` on both faces.
void MoveMarks(VX_RULER& record, POINT point);

// Fills the record's font from its face name and sizes it for the record's rulers.
void SizeLabelFont(VX_RULER& record);

// Moves the three windows to the record's layout; false when the layout is refused or a move fails.
bool ApplyLayout(VX_RULER& record, BOOL repaint);

} // namespace rulebar
