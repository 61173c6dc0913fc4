// The tour's scanning part: the acquisition dialogs over the sources of the build's Windows
// folder (the scripted one, then SANE's test device chosen), the source manager's own selection
// dialog, the SANE source's scan dialog, the busy message and the box of a failed transfer.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Takes the pictures over `host` into `folder`, each added to `result`.
void TakeScanningPictures(const std::filesystem::path& folder, TourResult& result, HWND host);

} // namespace host
