// The caret of the flow's current view. The view's caret (blinking, placing, scrolling into
// view) belongs to the view's window side; until it is bound these change nothing.
#include <jvword32/DWord.h>

void DWord::ShowCaret() { }

void DWord::HideCaret() { }

void DWord::UpdateCaret(int*, int) { }
