// The tour's library window part: a raster library window in normal mode and in both strips
// (one with its library menu open), and an item dragged over the main window's page.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Makes two sample raster libraries under the library base, then takes the pictures beside
// `host` into `folder`, each added to `result`.
void TakeLibraryWindowPictures(const std::filesystem::path& folder, TourResult& result, HWND host);

} // namespace host
