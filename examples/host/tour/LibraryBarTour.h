// The tour's library bar part: a sample raster library beside the tour's program, and pictures
// of the bar docked in the main window, of an item dragged from it onto the page and of the bar
// floating.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Writes a "Samples" raster library of the page's two pictures under the library base, when
// the raster images have no library yet; before the main window is made, so its bar lists it.
void WriteSampleLibrary();

// Takes the pictures over `host` into `folder`, each added to `result`; the bar ends docked
// where it started.
void TakeLibraryBarPictures(HWND host, const std::filesystem::path& folder, TourResult& result);

} // namespace host
