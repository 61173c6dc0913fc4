// The modeless Spell Check dialog: its controls, the job's ignore and change lists (kept in
// the dialog's hidden list box) and the suggestions for the word it shows.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class DSpellProcess;

namespace richtext {

// The dialog of a job, owned by the job's owner window; null when it cannot be made.
HWND CreateSpellDialog(DSpellProcess& job);

enum class SpellListing { None, Ignored, ToChange };
// How the lists hold `word` (without regard to case), with its replacement when it is to change.
SpellListing LookUpSpellLists(HWND dialog, const std::string& word, std::string* replacement);

// Shows the job's word and fills the change-to list with the suggestions for it.
void ShowMisspeltWord(DSpellProcess& job);

} // namespace richtext
