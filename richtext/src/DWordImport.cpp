// The flow's import entry points: RTF from a memory block (the clipboard's), and RTF, Write or
// plain-text files.
#include "RtfReader.h"

#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Guards.h>

#include <string_view>

// FIXME: the Write and plain-text readers and the file entry points come with the file
// importers; until then GetText and ImportText with a file name import nothing and answer 0.

unsigned DWord::GetText(const char*, char*, int*)
{
    return 0;
}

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

int DWord::ImportText(const char*, SELECTTEXT*, UNDO_MODE, void**)
{
    return 0;
}
