// The test host's pieces, flow and view, and its block document: RIFF "WDOC" holding LIST
// "FLOW" with one LIST "PIEC" per piece in document order ("Type", then the piece's blocks).
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <chunkio32/DRIFF.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace testhost {

namespace {

DWORD WriteInts(DRIFF& riff, const char* name, std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t i = 0;
    for (int v : values)
        kernel::StoreLE<uint32_t>(bytes.data() + 4 * i++, static_cast<uint32_t>(v));
    return riff.MakeBlock(name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Reads a block of exactly `count` int32 values; false (values untouched) otherwise.
bool ReadInts(DRIFF& riff, const char* name, int* values, size_t count)
{
    DWORD size = 0;
    bool read = false;
    std::vector<uint8_t> bytes(count * 4);
    if (riff.FindBlock(name, &size) == BIO_DATA && size == bytes.size()
        && riff.ReadBlock(bytes.data(), size) == 0) {
        for (size_t i = 0; i < count; ++i)
            values[i] = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes.data() + 4 * i));
        read = true;
    }
    riff.ExitFromBlock();
    return read;
}

// A format change of one of the host's pieces: the format before and after, put back through
// `apply`, as a host's pieces record their own attributes.
template <class Format>
class FormatStep : public DUndoStep {
public:
    FormatStep(std::function<void(const Format&)> apply, Format before, Format after, const DPoint* point)
        : DUndoStep(point)
        , m_apply(std::move(apply))
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    int DoUndo() override
    {
        m_apply(m_before);
        return 1;
    }
    int DoRedo() override
    {
        m_apply(m_after);
        return 1;
    }

private:
    std::function<void(const Format&)> m_apply;
    Format m_before;
    Format m_after;
};

// Records `apply(after)` under `mode` as a change from `before`, then makes it.
template <class Format>
void ChangeFormat(DPiece& piece, const Format& before, const Format& after,
    const std::function<void(const Format&)>& apply, UNDO_MODE mode, void** out)
{
    if (before == after)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_FORMATTING).c_str());
    scope.Add(new FormatStep<Format>(apply, before, after, piece.GetCachedLocation()));
    apply(after);
    scope.Exit(piece.GetWord(), 1);
}

} // namespace

bool TextFormat::operator==(const TextFormat& other) const
{
    return font.lfHeight == other.font.lfHeight && font.lfWeight == other.font.lfWeight
        && font.lfItalic == other.font.lfItalic && std::strcmp(font.lfFaceName, other.font.lfFaceName) == 0
        && colour == other.colour;
}

TextFormat DefaultFormat()
{
    TextFormat format;
    format.font.lfHeight = -16;
    format.font.lfWeight = FW_NORMAL;
    std::strcpy(format.font.lfFaceName, "Arial");
    return format;
}

TextFormat UnitFormat()
{
    TextFormat format = DefaultFormat();
    std::strcpy(format.font.lfFaceName, kUnitFace);
    return format;
}

Text::Text(const char* text, DWord* flow, TextFormat format)
    : DText(text, flow)
    , m_format(format)
{
}

DPiece* Text::Copy() const
{
    return new Text(*this);
}

void* Text::GetAttr()
{
    return new TextFormat(m_format);
}

void Text::FreeAttr(void* attributes)
{
    delete static_cast<TextFormat*>(attributes);
}

void Text::SetAttr(void* attributes, UNDO_MODE mode, void** out)
{
    if (attributes)
        ChangeFormat<TextFormat>(
            *this, m_format, *static_cast<TextFormat*>(attributes),
            [this](const TextFormat& f) { Reformat(f); }, mode, out);
}

void Text::Reformat(const TextFormat& format)
{
    m_format = format;
    DeleteSubPieces();
    ResetAllMetrics();
}

void Text::ChangeSize(int step, UNDO_MODE mode, void** out)
{
    TextFormat format = m_format;
    LONG& height = format.font.lfHeight;
    const LONG size = std::max<LONG>(std::abs(height) + step, 1);
    height = height < 0 ? -size : size;
    SetAttr(&format, mode, out);
}

int Text::NeedsFormat(void* format)
{
    return format && !(*static_cast<TextFormat*>(format) == m_format);
}

int Text::IsSameFormat(DText* other)
{
    return m_format == static_cast<Text*>(other)->m_format;
}

int Text::GetColors(COLORREF* text, COLORREF* background)
{
    *text = m_format.colour;
    *background = 0xFFFFFFFF;
    return TRANSPARENT;
}

void Text::GetLogFont(LOGFONTA* font)
{
    *font = m_format.font;
}

bool Text::IsUnit() const
{
    return std::strcmp(m_format.font.lfFaceName, kUnitFace) == 0;
}

int Text::V_TextOut(
    HDC dc, int x, int y, const char* text, int count, LOGFONTA* font, int xReversed, int yReversed)
{
    if (!IsUnit())
        return DText::V_TextOut(dc, x, y, text, count, font, xReversed, yReversed);
    // Each byte but a blank is a bar one unit wide standing on the baseline, as tall as the
    // ascent, in the run's colour.
    gdi::GdiObject<HBRUSH> ink(CreateSolidBrush(m_format.colour));
    const int sx = xReversed ? -1 : 1;
    const int sy = yReversed ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        if (text[i] == ' ')
            continue;
        const int left = x + sx * i;
        RECT bar { std::min(left, left + sx), std::min(y, y - sy * kUnitAscent), std::max(left, left + sx),
            std::max(y, y - sy * kUnitAscent) };
        FillRect(dc, &bar, ink.Get());
    }
    return 1;
}

int Text::V_GetTextExtentPoint(
    HDC dc, const char* text, int count, SIZE* size, LOGFONTA* font, int xReversed, int yReversed)
{
    if (!IsUnit())
        return DText::V_GetTextExtentPoint(dc, text, count, size, font, xReversed, yReversed);
    *size = SIZE { count, kUnitAscent + kUnitDescent };
    return 1;
}

void Text::SetMetrics(HDC dc, int, int, DMetrics* metrics)
{
    if (IsUnit()) {
        *metrics = DMetrics {};
        metrics->width = GetStrLength();
        metrics->height = kUnitAscent + kUnitDescent;
        metrics->ascent = kUnitAscent;
        return;
    }
    gdi::GdiObject<HFONT> font(CreateFontIndirectA(&m_format.font));
    gdi::ScopedSelect select(dc, font);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc, &tm);
    SIZE size {};
    if (GetString())
        GetTextExtentPoint32A(dc, GetString(), GetStrLength(), &size);
    *metrics = DMetrics {};
    metrics->width = size.cx;
    metrics->height = tm.tmHeight;
    metrics->ascent = tm.tmAscent;
    metrics->leading = tm.tmExternalLeading;
}

int Text::Save(DRIFF& riff, int flag)
{
    const LOGFONTA& f = m_format.font;
    return DText::Save(riff, flag) && WriteInts(riff, "Font", { f.lfHeight, f.lfWeight, f.lfItalic }) == 0
        && riff.MakeBlock("Face", f.lfFaceName, static_cast<DWORD>(std::strlen(f.lfFaceName) + 1)) == 0
        && WriteInts(riff, "Colr", { static_cast<int>(m_format.colour) }) == 0;
}

int Text::Open(DRIFF& riff)
{
    int result = DText::Open(riff);
    int font[3] = {};
    if (ReadInts(riff, "Font", font, 3)) {
        m_format.font.lfHeight = font[0];
        m_format.font.lfWeight = font[1];
        m_format.font.lfItalic = static_cast<BYTE>(font[2] != 0);
    }
    DWORD size = 0;
    if (riff.FindBlock("Face", &size) == BIO_DATA) {
        std::string face;
        riff.ReadTextBlock(face, static_cast<int>(size));
        std::strncpy(m_format.font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    }
    riff.ExitFromBlock();
    int colour = 0;
    if (ReadInts(riff, "Colr", &colour, 1))
        m_format.colour = static_cast<COLORREF>(colour);
    return result;
}

DPiece* Mark::Copy() const
{
    return new Mark(*this);
}

void* Mark::GetAttr()
{
    return new ParagraphFormat(m_format);
}

void Mark::FreeAttr(void* attributes)
{
    delete static_cast<ParagraphFormat*>(attributes);
}

void Mark::SetAttr(void* attributes, UNDO_MODE mode, void** out)
{
    if (attributes)
        ChangeFormat<ParagraphFormat>(
            *this, m_format, *static_cast<ParagraphFormat*>(attributes),
            [this](const ParagraphFormat& f) { m_format = f; }, mode, out);
}

void Mark::Draw(DPaint* paint, int from, int to)
{
    // A mark holds no character: drawn up to its own start it shows nothing.
    if (to >= 0 && to <= from)
        return;
    if (GetBullet())
        GetBullet()->Draw(paint);
    else if (GetNumber())
        GetNumber()->Draw(paint);
}

void Mark::SetMetrics(HDC, int, int, DMetrics* metrics)
{
    *metrics = DMetrics {};
    metrics->height = kUnitAscent + kUnitDescent;
    metrics->ascent = kUnitAscent;
}

int Mark::GetLeftIndent(int, int)
{
    return m_format.leftIndent;
}

int Mark::GetRightIndent()
{
    return m_format.rightIndent;
}

int Mark::GetListLevel()
{
    return m_format.listLevel;
}

int Mark::GetSpacing(int before, int between, int after)
{
    return (before ? m_format.spaceBefore : 0) + (between ? m_format.spaceBetween : 0)
        + (after ? m_format.spaceAfter : 0);
}

int Mark::Save(DRIFF& riff, int flag)
{
    const ParagraphFormat& f = m_format;
    if (!DPiece::Save(riff, flag)
        || WriteInts(riff, "PAtr",
               { GetHAlign(1), GetSectionNumber(), f.leftIndent, f.rightIndent, f.spaceBefore, f.spaceBetween,
                   f.spaceAfter, f.listLevel })
            != 0)
        return 0;
    if (DBullet* bullet = GetBullet()) {
        if (WriteInts(riff, "Bull", { bullet->GetShape(), bullet->GetDingbat() }) != 0)
            return 0;
    }
    if (DNumber* number = GetNumber()) {
        if (WriteInts(riff, "Numb",
                { number->GetFormat(), number->GetSuffix(), number->GetStart(), number->GetCounter() })
            != 0)
            return 0;
    }
    return 1;
}

int Mark::Open(DRIFF& riff)
{
    int result = DPiece::Open(riff);
    int values[8] = {};
    if (ReadInts(riff, "PAtr", values, 8)) {
        SetHAlign(values[0]);
        SetSectionNumber(values[1]);
        m_format = ParagraphFormat { values[2], values[3], values[4], values[5], values[6], values[7] };
    }
    int bullet[2] = {};
    if (ReadInts(riff, "Bull", bullet, 2)) {
        auto* b = new Bullet;
        b->SetShape(bullet[0]);
        b->SetDingbat(bullet[1]);
        SetBullet(b);
    }
    int number[4] = {};
    if (ReadInts(riff, "Numb", number, 4)) {
        auto* n = new Number;
        n->SetFormat(number[0]);
        n->SetSuffix(number[1]);
        n->SetStart(number[2]);
        n->SetCounter(number[3]);
        SetNumber(n);
    }
    return result;
}

Box::Box(SIZE size)
    : DBox(0, nullptr)
    , m_size(size)
{
}

int Box::Save(DRIFF& riff, int flag)
{
    return DBox::Save(riff, flag) && WriteInts(riff, "Size", { m_size.cx, m_size.cy }) == 0;
}

void Box::Draw(DPaint* paint, int, int)
{
    gdi::GdiObject<HBRUSH> fill(CreateSolidBrush(RGB(192, 192, 192)));
    gdi::ScopedSelect useBrush(paint->dc, fill.Get());
    gdi::ScopedSelect usePen(paint->dc, GetStockObject(BLACK_PEN));
    const int sx = paint->xReversed ? -1 : 1;
    const int sy = paint->yReversed ? -1 : 1;
    const POINT at = paint->current;
    Rectangle(paint->dc, at.x, at.y, at.x + sx * m_size.cx, at.y + sy * m_size.cy);
}

int Box::Open(DRIFF& riff)
{
    int result = DBox::Open(riff);
    int size[2] = {};
    if (ReadInts(riff, "Size", size, 2) && size[0] >= 0 && size[1] >= 0)
        m_size = SIZE { size[0], size[1] };
    return result;
}

void Number::DrawNumber(DPaint* paint, char* text, UINT)
{
    TextOutA(paint->dc, paint->current.x, paint->current.y, text, static_cast<int>(std::strlen(text)));
}

void Flow::DrawBackground(HDC dc, int, RECT* rect)
{
    erased.push_back(*rect);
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

void Table::Fill(int rows, int columns)
{
    m_nRows = rows;
    m_nColumns = columns;
    m_pCells = AllocMatrix(rows, columns);
    for (int i = 0; m_pCells && i < rows * columns; ++i)
        m_pCells[i] = CreateCell(1);
    FreeVector(m_pColumnWidths);
    FreeVector(m_pRowHeights);
    m_pColumnWidths = AllocVector(columns);
    m_pRowHeights = AllocVector(rows + 1);
    // A table laid out before it was filled solved for other counts.
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    m_pCalcHeights = FreeVector(m_pCalcHeights);
}

void Table::SetSections(int headerRows, int footerRows)
{
    m_nHeaderRows = headerRows;
    m_nFooterRows = footerRows;
}

DWord* Table::AddCaption(int align)
{
    if (!m_pCaption)
        m_pCaption = CreateCell(1);
    m_nCaptionAlign = m_pCaption ? align : kNoCaption;
    const int flags = align == kCaptionAbove ? 0 : 8;
    if (m_pCaption)
        m_pCaption->SetSpecialAttr(&flags, nullptr, nullptr, nullptr);
    return m_pCaption;
}

bool Table::Span(int row, int column, int columnSpan, int rowSpan)
{
    DWord* corner = GetCell(row, column);
    if (!corner || columnSpan < 0 || rowSpan < 0 || row + rowSpan > m_nRows
        || column + columnSpan > m_nColumns)
        return false;
    for (int r = row; r <= row + rowSpan; ++r) {
        for (int c = column; c <= column + columnSpan; ++c) {
            int at[2] = { r - 1, c - 1 };
            if (GetSpanCorner(&at[0], &at[1]) && (at[0] != row - 1 || at[1] != column - 1))
                return false; // another cell's span holds the position
        }
    }
    for (int r = row; r <= row + rowSpan; ++r) {
        for (int c = column; c <= column + columnSpan; ++c) {
            if (r == row && c == column)
                continue;
            DeleteCell(GetCell(r, c));
            SetCell(nullptr, r, c);
        }
    }
    corner->SetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    return true;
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

View::View(HWND window)
    : DProcessor(window)
    , m_dc(window ? nullptr : CreateCompatibleDC(nullptr))
{
}

View::~View()
{
    DisActivate();
    while (GetWordCount())
        DetachWord(GetWord(0));
    if (m_dc)
        DeleteDC(m_dc);
}

int WriteDocument(const std::string& path, DWord& flow)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    int ok = riff.OpenNewBlock("WDOC", MMIO_CREATERIFF) == 0;
    if (ok) {
        ok = flow.SaveContent(riff, 0);
        if (riff.CloseBlock() != 0)
            ok = 0;
    }
    if (BIO_CloseFile(file) != 0)
        ok = 0;
    return ok;
}

int ReadDocument(const std::string& path, DWord& flow)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    DWORD size = 0;
    int ok = 0;
    if (riff.FindBlock("WDOC", &size) == BIO_RIFF)
        ok = flow.OpenContent(riff);
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return ok;
}

} // namespace testhost
