// Reading the host's table: the engine's table takes its blocks as far as they go; the host then
// holds the counts against the blocks they size and the cells stored, as its writer keeps them
// together, so that one damaged count or mark is named rather than read as another table.
#include <wordhost/Pieces.h>

#include "PieceRead.h"

#include <chunkio32/BlockList.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wordhost {

namespace {

// What the blocks beside the counts hold.
struct StoredCells {
    DWORD marksSize = 0;
    int present = 0; // marks of 1
    bool marksKnown = true; // every mark 0 or 1, as the writer stores them
    int groups = 0;
    bool onlyGroups = true; // every child of "LisC" a cell's group
    std::optional<DWORD> widthsSize;
    std::optional<DWORD> heightsSize;
    std::optional<int> captionFlag; // as stored, when "Capt" holds one
    bool captionGroup = false;
};

// Counts the marks of a cell and whether each is one the writer stores.
bool ReadMarks(DRIFF& block, DWORD size, StoredCells& stored)
{
    stored.marksSize = size;
    // One of another size is named against the counts; its marks are not needed.
    if (size % 4 != 0 || size / 4 > static_cast<DWORD>(DTable::kMaxCells))
        return true;
    std::vector<uint8_t> bytes(size);
    if (size > 0 && block.ReadBlock(bytes.data(), size) != 0)
        return static_cast<bool>(kernel::Corrupt("the cells' marks cannot be read"));
    for (size_t at = 0; at < size; at += 4) {
        const uint32_t mark = kernel::LoadLE<uint32_t>(bytes.data() + at);
        stored.present += mark == 1;
        stored.marksKnown = stored.marksKnown && mark <= 1;
    }
    return true;
}

// Counts the cells' groups and whether "LisC" holds anything else.
void CountGroups(DRIFF& list, StoredCells& stored)
{
    chunkio::BlockList children(list);
    while (children.Next()) {
        if (children.Kind() == BIO_LIST && children.Id() == list.GetBlockID("Cell"))
            ++stored.groups;
        else
            stored.onlyGroups = false;
    }
}

bool IsEdgeInRange(int pixels)
{
    return pixels >= 0 && pixels <= DWordObject::kMaxEdgePixels;
}

// Whether every position is a cell or lies in a cell's span (the engine's read cuts spans back to
// the table, and so that none reaches another cell or span).
bool EveryPositionHeld(const DTable& table)
{
    const int rows = table.GetRows();
    const int columns = table.GetColumns();
    std::vector<bool> held(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            DWord* cell = table.GetCell(r + 1, c + 1);
            if (!cell)
                continue;
            int columnSpan = 0;
            int rowSpan = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            for (int i = r; i <= std::min(r + rowSpan, rows - 1); ++i) {
                for (int j = c; j <= std::min(c + columnSpan, columns - 1); ++j)
                    held[static_cast<size_t>(i) * columns + j] = true;
            }
        }
    }
    return std::find(held.begin(), held.end(), false) == held.end();
}

// Why the table as read is not what its blocks hold together; null when it is.
const char* StoredMismatch(const DTable& table, const StoredCells& stored)
{
    // Any flag but 0 is a caption; 0 beside the caption's group is the flag damaged.
    if (stored.captionFlag == 0 && stored.captionGroup)
        return "its caption flag is 0 beside its caption's group";
    const int64_t positions = int64_t { table.GetRows() } * table.GetColumns();
    if (stored.marksSize != positions * 4)
        return "its rows and columns do not match its cells' marks";
    if (!stored.marksKnown)
        return "a cell's mark is neither 0 nor 1";
    if (!stored.onlyGroups || stored.groups != stored.present)
        return "its cells' marks do not match the cells stored";
    if (stored.widthsSize && *stored.widthsSize != static_cast<DWORD>(table.GetColumns()) * 4)
        return "its columns do not match its set column widths";
    if (stored.heightsSize && *stored.heightsSize != static_cast<DWORD>(table.GetRows() + 1) * 4)
        return "its rows do not match its set row heights";
    if (!EveryPositionHeld(table))
        return "a position of it is neither a cell nor covered by a cell's span";
    return nullptr;
}

} // namespace

int Table::Open(DRIFF& riff)
{
    using chunkio::Form;
    using chunkio::Stored;
    StoredCells stored;
    const auto marks = [&](DRIFF& block, DWORD size) { return ReadMarks(block, size, stored); };
    const auto groups = [&](DRIFF& list, DWORD) {
        CountGroups(list, stored);
        return true;
    };
    const auto widths = [&](DRIFF&, DWORD size) {
        stored.widthsSize = size;
        return true;
    };
    const auto heights = [&](DRIFF&, DWORD size) {
        stored.heightsSize = size;
        return true;
    };
    const auto captionFlag = [&](DRIFF& block, DWORD size) {
        if (int flag = 0; chunkio::ReadInts(block, size, &flag, 1))
            stored.captionFlag = flag;
        return true;
    };
    const auto captionGroup = [&](DRIFF&, DWORD) {
        stored.captionGroup = true;
        return true;
    };
    // The table reads its own list; this pass checks the ids beside it and in it, names those
    // neither the host nor the engine's table stores, and takes what the counts are held against.
    const auto tableBlocks = [&](DRIFF& list, DWORD) {
        return chunkio::ReadChildren(list,
            { { "NLST", Form::List, Stored::Always }, { "Tabl", Form::Plain, Stored::Always },
                { "Capt", Form::Plain, Stored::Always, captionFlag },
                { "CelC", Form::List, Stored::Sometimes, captionGroup },
                { "Word", Form::Plain, Stored::Always, marks },
                { "LisC", Form::List, Stored::Always, groups }, { "Size", Form::Plain, Stored::Always },
                { "Dimt", Form::Plain, Stored::Always }, { "CWid", Form::Plain, Stored::Sometimes, widths },
                { "RHei", Form::Plain, Stored::Sometimes, heights } },
            PassedOverInPiece());
    };
    if (!chunkio::ReadChildren(
            riff, { kPieceType, { "TLST", Form::List, Stored::Always, tableBlocks } }, PassedOverInPiece())
        || !DTable::Open(riff))
        return 0;
    if (const char* mismatch = StoredMismatch(*this, stored))
        return static_cast<bool>(kernel::Corrupt(mismatch));
    // Kept as stored, and laid out within the bound.
    if (!IsEdgeInRange(GetBorder()) || !IsEdgeInRange(GetCellPadding()) || !IsEdgeInRange(GetCellSpacing()))
        NoteInPiece("its border, padding or spacing lies outside 0 to " + std::to_string(kMaxEdgePixels)
            + " pixels; it is kept, and laid out at most that");
    return 1;
}

} // namespace wordhost
