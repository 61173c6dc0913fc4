// The offer to install the sibling product XQV: asked once at start when its key is missing
// from the machine hive and its offer text ships beside the launcher.
#pragma once

#include <string>

namespace zqsplash {

enum class OfferOutcome {
    NotOffered, // the sibling is installed, or no offer text ships
    Declined, // answered No, or the offer text is empty
    SetupStarted, // answered Yes and the set-up program runs: the launcher ends
    SetupFailed, // answered Yes, but the set-up program did not start
};

// The most of the offer file that is read; the text is cut there.
inline constexpr size_t kMaxOfferBytes = 64 * 1024;

// Runs the offer for a launcher in `folder` (a POSIX path): reads "msgxqv.xqv" there, asks
// in a message box, and on Yes starts "XQV/setup.exe" under the folder. `problem` says why the
// set-up did not start.
OfferOutcome RunSiblingOffer(const std::string& folder, std::string& problem);

} // namespace zqsplash
