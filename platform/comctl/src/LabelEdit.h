// The edit control the list and tree views put over a label: Enter keeps the text, Escape drops
// it, and the focus leaving keeps it; each end reaches the owner as kEndLabelEdit.
#pragma once

#include <win32/Window.h>

#include <string>

namespace comctl {

// Sent to the owning view; WPARAM is the LabelEditEnd.
constexpr UINT kEndLabelEdit = 0x7FFF;
enum class LabelEditEnd : WPARAM { Keep, Drop };

// An edit child of `owner` over `rc` holding `text`, all selected and focused; null on failure.
HWND CreateLabelEdit(HWND owner, RECT rc, const std::string& text, HFONT font);

} // namespace comctl
