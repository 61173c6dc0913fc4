// The tour's scanning part: the acquisition dialogs over the scripted source of the build's
// Windows folder, the source manager's own selection dialog, the busy message and the box of a
// failed transfer.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Takes the pictures over `host` into `folder`, each added to `result`.
void TakeScanningPictures(const std::filesystem::path& folder, TourResult& result, HWND host);

} // namespace host
