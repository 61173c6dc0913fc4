// The sample page: what the host shows in its main window's client area.
#pragma once

#include <windows.h>

namespace host {

// Where the rich-text pane starts below the drawn part of the page, from the client area's top.
constexpr int kRichTextTop = 482;

// Draws the page into `rc` of the device context. Each component adds its part of the page here.
void DrawSamplePage(HDC hdc, const RECT& rc);

} // namespace host
