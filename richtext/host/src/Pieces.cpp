// The host's boxes, line breaks and tables (a table is read in TableReading.cpp). A box stores
// the engine's blocks, then "Size", then "Meta" with the bytes of the metafile it shows, when it
// shows one.
#include <wordhost/Pieces.h>

#include "Blocks.h"
#include "PieceRead.h"

#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <climits>
#include <utility>

namespace wordhost {

Box::Box(SIZE size)
    : DBox(0, nullptr)
    , m_size(size)
{
}

namespace {

constexpr char kMetafileBlock[] = "Meta";

struct DeleteMetafile {
    void operator()(HMETAFILE metafile) const noexcept { DeleteMetaFile(metafile); }
};
using MetafileHandle = kernel::UniqueHandle<HMETAFILE, DeleteMetafile>;

MetafileHandle MetafileOf(std::span<const uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > UINT_MAX)
        return MetafileHandle();
    return MetafileHandle(SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data()));
}

// Plays the metafile into the rectangle (logical units of the DC): its window, which its own
// records set, is mapped onto the rectangle's device pixels.
void PlayInto(HDC dc, HMETAFILE metafile, RECT box)
{
    POINT corners[2] = { { box.left, box.top }, { box.right, box.bottom } };
    LPtoDP(dc, corners, 2);
    const gdi::ScopedSaveDC saved(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, gdi::Width(box), gdi::Height(box), nullptr);
    SetViewportOrgEx(dc, corners[0].x, corners[0].y, nullptr);
    SetViewportExtEx(dc, corners[1].x - corners[0].x, corners[1].y - corners[0].y, nullptr);
    PlayMetaFile(dc, metafile);
}

// Side of the trial picture a metafile is played into to see whether it draws anything.
constexpr int kTrialSide = 64;

} // namespace

bool Box::MetafileShows() const
{
    const MetafileHandle metafile = MetafileOf(Metafile());
    if (!metafile)
        return false;
    gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), kTrialSide, kTrialSide));
    if (!dc || !bitmap)
        return true; // no trial: the picture is taken as it is
    const gdi::ScopedSelect useBitmap(dc.Get(), bitmap.Get());
    const RECT trial { 0, 0, kTrialSide, kTrialSide };
    FillRect(dc.Get(), &trial, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayInto(dc.Get(), metafile.Get(), trial);
    for (int y = 0; y < kTrialSide; ++y) {
        for (int x = 0; x < kTrialSide; ++x) {
            if (GetPixel(dc.Get(), x, y) != RGB(255, 255, 255))
                return true;
        }
    }
    return false;
}

bool Box::SetMetafile(std::vector<uint8_t> bytes)
{
    if (!MetafileOf(bytes))
        return false;
    m_metafile = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return true;
}

std::span<const uint8_t> Box::Metafile() const
{
    return m_metafile ? std::span<const uint8_t>(*m_metafile) : std::span<const uint8_t>();
}

int Box::Save(DRIFF& riff, int flag)
{
    if (!DBox::Save(riff, flag) || WriteInts(riff, "Size", { m_size.cx, m_size.cy }) != 0)
        return 0;
    return !m_metafile
        || riff.MakeBlock(kMetafileBlock, m_metafile->data(), static_cast<DWORD>(m_metafile->size())) == 0;
}

void Box::Draw(DPaint* paint, int, int)
{
    const int sx = paint->xReversed ? -1 : 1;
    const int sy = paint->yReversed ? -1 : 1;
    const POINT at = paint->current;
    const RECT box { at.x, at.y, at.x + sx * m_size.cx, at.y + sy * m_size.cy };
    if (const MetafileHandle metafile = MetafileOf(Metafile())) {
        PlayInto(paint->dc, metafile.Get(), box);
        return;
    }
    gdi::GdiObject<HBRUSH> fill(CreateSolidBrush(RGB(192, 192, 192)));
    gdi::ScopedSelect useBrush(paint->dc, fill.Get());
    gdi::ScopedSelect usePen(paint->dc, GetStockObject(BLACK_PEN));
    Rectangle(paint->dc, box.left, box.top, box.right, box.bottom);
}

int Box::Open(DRIFF& riff)
{
    using chunkio::Form;
    using chunkio::Stored;
    int boxRead = 0;
    const bool whole = chunkio::ReadChildren(riff,
        { kPieceType,
            { "NLST", Form::List, Stored::Always,
                [&](DRIFF& list, DWORD) {
                    boxRead = OpenBoxList(list, PassedOverInPiece());
                    return true;
                } },
            { "Size", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD length) {
                    if (int size[2] = {};
                        chunkio::ReadInts(block, length, size, 2) && size[0] >= 0 && size[1] >= 0)
                        m_size = SIZE { size[0], size[1] };
                    return true;
                } },
            // A stored metafile is outside input: it is kept only when it reads as one.
            { kMetafileBlock, Form::Plain, Stored::Sometimes,
                [&](DRIFF& block, DWORD length) {
                    std::vector<uint8_t> bytes(length);
                    if (length > 0 && block.ReadBlock(bytes.data(), length) == 0)
                        SetMetafile(std::move(bytes));
                    return true;
                } } },
        PassedOverInPiece());
    return whole && boxRead;
}

int LineBreak::Open(DRIFF& riff)
{
    int pieceRead = 0;
    const bool whole = chunkio::ReadChildren(riff,
        { kPieceType,
            { "PLST", chunkio::Form::List, chunkio::Stored::Always,
                [&](DRIFF& list, DWORD) {
                    pieceRead = OpenPieceList(list, PassedOverInPiece());
                    return true;
                } } },
        PassedOverInPiece());
    return whole && pieceRead;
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

} // namespace wordhost
