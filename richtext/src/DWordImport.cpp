// The flow's import entry point for RTF from a memory block (the clipboard's); the file forms are
// in DWordFileImport.cpp.
#include "RtfReader.h"

#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Guards.h>

#include <string_view>

int DWord::ImportText(HGLOBAL memory, UNDO_MODE mode, void** out)
{
    // The block is another program's: read within its size, never up to a zero it need not have.
    if (!memory)
        return 0;
    const SIZE_T size = GlobalSize(memory);
    const kernel::GlobalLockGuard lock(memory);
    if (!lock)
        return 0;
    const std::string_view text(lock.As<const char>(), size);
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_IMPORT_TEXT).c_str(), m_caret.get());
    richtext::RtfReader reader(*this, scope.GetMode(), scope.GetHolder());
    const bool read = reader.Read(text) != richtext::RtfReader::Result::NotRtf;
    const int inserted = reader.InsertedCount();
    scope.Exit(this, inserted, m_caret.get());
    return read && inserted > 0;
}
