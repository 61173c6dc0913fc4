// Character formats as a host's commands give them: one property of the format changed on every
// selected run, each run keeping its others, so that a selection of mixed runs stays mixed.
#pragma once

#include <jvword32/DWord.h>

#include <string>

namespace wordhost {

// Bold, italic and underline turn over: on for every run when the first selected run (or the
// run at the caret) lacks it, else off for every run. A face and a height are set.
struct CharacterChange {
    enum class Property { Bold, Italic, Underline, Face, Height };
    Property property;
    std::string face {}; // Face: 1 to 31 characters
    int height = 0; // Height: the characters' height in units of the view, 1 or more
};

// Gives the change to each text run of the flow's selection, or to the run at the caret without
// one, as one "Formatting" action under `mode` and `out`, and lays the flow out again. Nothing
// changes where no text run is selected or at the caret.
void ChangeCharacters(DWord& flow, const CharacterChange& change, UNDO_MODE mode, void** out);

} // namespace wordhost
