// The tour's library editor part: the editor opened from the File menu over an empty library
// base (the box naming the types it makes), then with a library made, three pictures added and
// both previews showing.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Takes the pictures over `host` into `folder`, each added to `result`.
void TakeLibraryEditorPictures(const std::filesystem::path& folder, TourResult& result, HWND host);

} // namespace host
