// The flow's import entry point for RTF from a memory block (the clipboard's); the file forms are
// in DWordFileImport.cpp.
#include <jvword32/DWord.h>

// FIXME: the RTF reader comes with its importer; until then this entry point imports nothing and
// answers 0, the answer for input it cannot read. The RTF reader reads a clipboard block within
// its GlobalSize, as the text paste does: the block is another program's and need not end with a
// zero byte.

int DWord::ImportText(HGLOBAL, UNDO_MODE, void**)
{
    return 0;
}
