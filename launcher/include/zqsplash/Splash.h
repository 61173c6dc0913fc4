// The splash window of the launcher: a borderless, topmost window showing bitmap 101, centred
// on the screen, that the user cannot close. The host closes it with WM_SPLASH_CLOSE, which it
// posts to the window it finds by the class name.
#pragma once

#include <win32/User.h>

namespace zqsplash {

inline constexpr UINT WM_SPLASH_CLOSE = 0x1587;
inline constexpr char kSplashClass[] = "ZQSPLASHSCREEN";
inline constexpr WORD kSplashBitmap = 101;

// Registers the class for the module (once) and makes the window, not yet shown; null when
// the bitmap is missing from the module's resources or the window cannot be made. Destroying
// the window frees its pictures and posts WM_QUIT (0).
HWND CreateSplashWindow(HINSTANCE instance);

// Tells the launcher that the host is up: posts WM_SPLASH_CLOSE to the splash window, in this
// program or in the launcher. False when no splash is up.
bool CloseLauncherSplash();

} // namespace zqsplash
