// The host's flow: the pieces it makes, imported text and pictures, and its content written as
// blocks ("SAtr", a table cell's special attributes, then one LIST "PIEC" per piece).
#include <wordhost/Flow.h>

#include "Blocks.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/ImportObject.h>

#include <chunkio32/DRIFF.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// A picture's sides stay within what drawing coordinates hold.
constexpr int64_t kLargestPicture = 32767;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes the importer's hexadecimal digits spell; empty when a digit is not one.
std::vector<uint8_t> BytesOf(const char* digits)
{
    std::vector<uint8_t> bytes;
    const size_t length = std::strlen(digits);
    bytes.reserve(length / 2);
    for (size_t i = 0; i + 1 < length; i += 2) {
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

// The picture's size in the flow's units: its goal (else its own) size, scaled in per cent.
LONG PictureLength(int goal, LONG own, int scale)
{
    const int64_t length = int64_t(goal > 0 ? goal : own) * (scale > 0 ? scale : 100) / 100;
    return static_cast<LONG>(std::clamp<int64_t>(length, 1, kLargestPicture));
}

} // namespace

void Flow::InsertObject(const IMPORT_OBJECT* object, UNDO_MODE mode, void** out)
{
    if (!object || object->kind != IMPORT_METAFILE || object->binary || !object->data)
        return;
    auto box = std::make_unique<Box>(
        SIZE { PictureLength(object->goalWidth, object->header.biWidth, object->scaleX),
            PictureLength(object->goalHeight, object->header.biHeight, object->scaleY) });
    // A metafile that draws nothing would keep an empty box in the picture's place: it is left
    // out, so that the import says so.
    if (!box->SetMetafile(BytesOf(object->data)) || !box->MetafileShows())
        return;
    box->SetAlign(object->alignment);
    if (InsertPiece(box.get(), mode, out))
        box.release();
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

} // namespace wordhost
