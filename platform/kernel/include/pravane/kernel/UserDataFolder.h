// The folder of the user's own data, beside the Windows folder: what the user adds to the
// suite's libraries goes there rather than into the program's folder, which may be read-only.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kernel {

// The POSIX path of the folder holding the Windows folder, from the same settings: the parent
// of PRAVANE_WINDIR when it is set, else $XDG_DATA_HOME/pravane, else ~/.local/share/pravane.
// Not made here; whoever writes into it first makes it.
PLATFORM_API std::string UserDataFolder();

} // namespace kernel
