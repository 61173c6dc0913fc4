// How the keyboard moves through a menu: the items the arrow keys stop at and the items a
// typed character reaches.
#pragma once

#include "menus/MenuObject.h"

namespace user {

// The item after `from` in the direction of `step` (+1 or -1), wrapping round and passing over
// separators; -1 from the start. -1 when the menu has no item to stop at.
int NextSelectable(const Menu& menu, int from, int step);

// The items whose mnemonic (as dialogs find theirs) is `ch`: how many there are and the first
// after `from` (wrapping).
struct MnemonicMatch {
    int count = 0;
    int next = -1;
};
MnemonicMatch FindMnemonic(const Menu& menu, char ch, int from);

} // namespace user
