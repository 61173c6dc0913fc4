// The tour's item list part: the library editor opened again on the library the editor's part
// made, the item list's context menu open over an item with one copied, and the two name
// dialogs as a user reaches them (a new library; a scanned image from the scripted source).
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Takes the pictures over `host` into `folder`, each added to `result`.
void TakeItemListPictures(const std::filesystem::path& folder, TourResult& result, HWND host);

} // namespace host
