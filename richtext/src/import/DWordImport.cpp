// The flow's import entry point for RTF from a memory block (the clipboard's), and the one RTF
// import action the file import shares; the file forms are in DWordFileImport.cpp.
#include "RtfReader.h"

#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Guards.h>

#include <string_view>
#include <utility>

int DWord::ImportText(HGLOBAL memory, UNDO_MODE mode, void** out)
{
    // The block is another program's: read within its size, never up to a zero it need not have.
    if (!memory)
        return 0;
    const SIZE_T size = GlobalSize(memory);
    const kernel::GlobalLockGuard lock(memory);
    if (!lock)
        return 0;
    return richtext::ImportRtf(*this, std::string_view(lock.As<const char>(), size), {}, mode, out);
}

namespace richtext {

int ImportRtf(DWord& flow, std::string_view text, RtfReader::MoreInputSource more, UNDO_MODE mode, void** out)
{
    DUndoState scope(mode, out, LoadEngineString(IDS_ACTION_IMPORT_TEXT).c_str(), &flow.GetCaretPosition());
    RtfReader reader(flow, scope.GetMode(), scope.GetHolder(), std::move(more));
    const bool read = reader.Read(text) != RtfReader::Result::NotRtf;
    const int inserted = reader.InsertedCount();
    scope.Exit(&flow, inserted, &flow.GetCaretPosition());
    return read && inserted > 0;
}

} // namespace richtext
