// The host's flow: the pieces it makes, imported text, and its content as blocks ("SAtr", a
// table cell's special attributes, then one LIST "PIEC" per piece).
#include <wordhost/Flow.h>

#include "Blocks.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>

#include <chunkio32/DRIFF.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace wordhost {

void Flow::DrawBackground(HDC dc, int, RECT* rect)
{
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(background));
    FillRect(dc, rect, brush.Get());
}

void Flow::SetUndoFrame(DUndoFrame* frame, void**)
{
    frames.emplace_back(frame);
}

void Flow::InsertFormattedText(
    char* text, int length, LOGFONTA* format, COLORREF colour, UNDO_MODE mode, void** out)
{
    const std::string run(text, static_cast<size_t>(std::max(length, 0)));
    // Plain text comes without a format: it takes the default one.
    auto* piece = new Text(run.c_str(), this, format ? TextFormat { *format, colour } : DefaultFormat());
    if (!InsertPiece(piece, mode, out))
        delete piece;
}

DPiece* Flow::NewPiece(int type, void* data, int)
{
    switch (type) {
    case PIECE_TEXT:
        return new Text(nullptr, this);
    case PIECE_LINE_BREAK:
        return new LineBreak(this);
    case PIECE_PARAGRAPH: {
        // A new paragraph takes the format of the one it was split from.
        auto* mark = new Mark;
        mark->SetAttr(data, UNDO_NONE, nullptr);
        return mark;
    }
    case PIECE_BOX:
        return new Box;
    case PIECE_TAB:
        return new Tab;
    case PIECE_TABLE:
        return new Table(this);
    default:
        return nullptr;
    }
}

DPiece* Flow::Append(DPiece* piece)
{
    DPoint at = GetCaretPosition();
    at.GoToTail();
    if (!at.InsertPiece(piece)) {
        delete piece;
        return nullptr;
    }
    return piece;
}

Mark* Flow::AddParagraph(const char* text)
{
    auto* mark = static_cast<Mark*>(Append(new Mark));
    if (mark && text)
        AddText(text);
    return mark;
}

Text* Flow::AddText(const char* text, const TextFormat& format)
{
    return static_cast<Text*>(Append(new Text(text, this, format)));
}

Box* Flow::AddBox(SIZE size, BOX_ALIGN align)
{
    auto* box = new Box(size);
    box->SetAlign(align);
    return static_cast<Box*>(Append(box));
}

int Flow::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("FLOW", MMIO_CREATELIST) != 0)
        return 0;
    int ok = 1;
    // A table's cell keeps its alignment, header flag and spans here; other flows have none.
    int special[4] = {};
    GetSpecialAttr(&special[0], &special[1], &special[2], &special[3]);
    if (std::any_of(std::begin(special), std::end(special), [](int value) { return value != 0; }))
        ok = WriteInts(riff, "SAtr", { special[0], special[1], special[2], special[3] }) == 0;
    DContext& tree = *GetContext();
    for (POSITION node = tree.GetHeadPosition(); node && ok; node = tree.GetNextInOrder(node)) {
        if (tree.GetKind(node) == NODE_END)
            continue;
        DPiece* piece = tree.GetAt(node);
        if (riff.OpenNewBlock("PIEC", MMIO_CREATELIST) != 0) {
            ok = 0;
            break;
        }
        ok = WriteInts(riff, "Type", { piece->GetType() }) == 0 && piece->Save(riff, flag);
        if (riff.CloseBlock() != 0)
            ok = 0;
    }
    if (riff.CloseBlock() != 0)
        ok = 0;
    return ok;
}

int Flow::Open(DRIFF& riff)
{
    DWORD id = 0;
    DWORD size = 0;
    int ok = 0;
    if (riff.FindBlock("FLOW", &size) == BIO_LIST) {
        ok = 1;
        int special[4] = {};
        if (ReadInts(riff, "SAtr", special, 4))
            SetSpecialAttr(&special[0], &special[1], &special[2], &special[3]);
        for (DWORD result = riff.EnterIntoBlock(&id, &size); result == BIO_LIST || result == BIO_DATA;
             result = riff.NextBlock(&id, &size)) {
            if (result != BIO_LIST || id != riff.GetBlockID("PIEC"))
                continue;
            int type = -1;
            if (!ReadInts(riff, "Type", &type, 1))
                continue;
            if (IsPieceKind(type, PIECE_CLOSING)) {
                DPoint tail = GetCaretPosition();
                tail.GoToTail();
                tail.GetPiece()->Open(riff);
                continue;
            }
            DPiece* piece = NewPiece(type, nullptr, 0);
            if (!piece)
                continue;
            piece->Open(riff);
            // A mark entering the flow takes its neighbour's section; the stored one counts.
            const int section
                = IsPieceKind(type, PIECE_PARAGRAPH) ? static_cast<Mark*>(piece)->GetSectionNumber() : 0;
            if (Append(piece) && IsPieceKind(type, PIECE_PARAGRAPH))
                static_cast<Mark*>(piece)->SetSectionNumber(section);
        }
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
    GetCaretPosition().GoToHead();
    return ok;
}

} // namespace wordhost
