// The modeless Spell Check dialog: its controls, the job's ignore and change lists (kept in
// the dialog's hidden list box) and the suggestions for the word it shows.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class DSpellProcess;

namespace richtext {

// Lists every *.dct file of the engine's folder but the main dictionaries in the combo box and
// selects the job's user dictionary (kept wherever it lies) or, when it names none, the first,
// which it then names.
void ListUserDictionaries(HWND combo, DSpellProcess& job);
// The user dictionary chosen in the combo box: the engine's folder and the whole name; empty
// when none is chosen.
std::string ChosenUserDictionary(HWND combo);

// The dialog of a job, owned by the job's owner window; null when it cannot be made.
HWND CreateSpellDialog(DSpellProcess& job);

enum class SpellListing { None, Ignored, ToChange };
// How the lists hold `word` (without regard to case), with its replacement when it is to change.
SpellListing LookUpSpellLists(HWND dialog, const std::string& word, std::string* replacement);

// Runs the Spell Settings dialog over the check's dialog; true when the user confirmed it, the
// job's flags and main dictionaries then changed as chosen.
bool RunSpellSettings(DSpellProcess& job);

// The context pop-up of the spelling dialogs' help file for a WM_HELP request (lParam).
void ShowSpellDialogHelp(LPARAM helpInfo);

// Shows the job's word and fills the change-to list with the suggestions for it.
void ShowMisspeltWord(DSpellProcess& job);

} // namespace richtext
