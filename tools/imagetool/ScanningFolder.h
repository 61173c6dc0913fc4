// The Windows folder imagetool's scanning commands take the source manager from.
#pragma once

#include <string>

namespace imagetool {

// The POSIX path of the Windows folder whose source manager imagetool uses, or the one it looked
// in when there is none. That is the user's (PRAVANE_WINDIR, else the default); when
// PRAVANE_WINDIR is not set and the user's folder has no source manager, the folder the build
// lays out beside the program (bin/../windows) is taken when it has one, PRAVANE_WINDIR then
// naming it for the rest of the process, so a fresh build scans with no setting of ours.
std::string FindSourceManagerFolder();

} // namespace imagetool
