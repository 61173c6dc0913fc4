// RTF handed to a flow as the clipboard hands it over: in a movable block of exactly its size.
#pragma once

#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>
#include <jvword32/ImportReport.h>

#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <cstring>
#include <string_view>

// What the import found damaged goes to `report` when given.
inline int ImportRtfBlock(
    DWord& flow, std::string_view rtf, UNDO_MODE mode = UNDO_ACTION, ImportReport* report = nullptr)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, rtf.size()));
    {
        const kernel::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Get(), rtf.data(), rtf.size());
    }
    return report ? ImportTextReporting(flow, block.Get(), mode, nullptr, *report)
                  : flow.ImportText(block.Get(), mode, nullptr);
}

// Attaches `view` to `flow` and gives the flow a paragraph of its own with the caret inside it,
// where an import lands; answers that paragraph's mark, which the tests leave out of what they
// show.
template <class Flow, class View>
auto OpenParagraphForImport(Flow& flow, View& view)
{
    view.AttachWord(&flow, 0, nullptr);
    auto* mark = flow.AddParagraph();
    DPoint inParagraph = flow.GetCaretPosition();
    inParagraph.GoToHead();
    ++inParagraph;
    flow.SetCaretPosition(inParagraph);
    return mark;
}
