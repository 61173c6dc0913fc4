// Files dropped on a window as a file manager drops them, for tests of WM_DROPFILES handlers.
#pragma once

#include <win32/FileDrop.h>
#include <win32/Window.h>

#include <string>
#include <vector>

namespace testkit {

enum class DropNames { Wide, Narrow };

// The HDROP block a file manager makes: the head, then each path (ANSI text) zero-terminated,
// then an empty name; UTF-16 names unless Narrow is asked. Null when memory runs out.
PLATFORM_API HDROP MakeDropBlock(
    POINT pt, bool nonClient, const std::vector<std::string>& paths, DropNames names = DropNames::Wide);

// Drops `paths` at `pt` (client coordinates of `hwnd`): the block goes, posted with
// WM_DROPFILES, to the window under the point or its nearest ancestor that accepts files, with
// the point in that window's coordinates. Answers the window it went to, or null when no window
// there accepts files (nothing is posted). The test pumps the queue to deliver it.
PLATFORM_API HWND DropFiles(
    HWND hwnd, POINT pt, const std::vector<std::string>& paths, DropNames names = DropNames::Wide);

} // namespace testkit
