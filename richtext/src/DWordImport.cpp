// The flow's import entry points: RTF from a memory block (the clipboard's), and RTF, Write or
// plain-text files.
#include <jvword32/DWord.h>

// FIXME: the readers of RTF, Write and plain-text files come with the importers; until then
// these entry points import nothing and answer 0, the answer for input they cannot read. The
// RTF reader reads a clipboard block within its GlobalSize, as the text paste does: the block
// is another program's and need not end with a zero byte.

unsigned DWord::GetText(const char*, char*, int*)
{
    return 0;
}

int DWord::ImportText(HGLOBAL, UNDO_MODE, void**)
{
    return 0;
}

int DWord::ImportText(const char*, SELECTTEXT*, UNDO_MODE, void**)
{
    return 0;
}
