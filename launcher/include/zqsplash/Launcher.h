// The launcher's run: the sibling offer, the splash, the host `zq` started beside the launcher
// with the launcher's arguments and "-02", and the wait until the host closes the splash or
// ends.
#pragma once

#include <win32/User.h>

#include <string>
#include <vector>

namespace zqsplash {

inline constexpr char kHostName[] = "zq";
inline constexpr char kHostSwitch[] = "-02"; // tells the host the launcher's splash is up

// Runs the launcher in `folder` (a POSIX path, the launcher's own) and returns its exit code:
// 0 when the set-up was started or the host closed the splash; non-zero, after saying why,
// when the splash or the host could not be made or the host ended without closing it.
int RunLauncher(HINSTANCE instance, const std::string& folder, const std::vector<std::string>& arguments);

} // namespace zqsplash
