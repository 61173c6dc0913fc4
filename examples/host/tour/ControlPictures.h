// Pictures of what the host shows apart from its menus and dialogs: the rulers along a page, the
// dingbat picker and the launcher's splash screen.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// Two ruler sets side by side: one along the top and left with a mark shown, one along the
// bottom and right with upright labels ("ruler.png").
void TakeRulerPicture(const std::filesystem::path& folder, TourResult& result);

// The Dingbats window over `owner` with an icon clicked in its picker ("dingbats.png").
void TakeDingbatsPicture(const std::filesystem::path& folder, TourResult& result, HWND owner);

// The launcher's splash window as it shows on start ("splash.png").
void TakeSplashPicture(const std::filesystem::path& folder, TourResult& result);

} // namespace host
