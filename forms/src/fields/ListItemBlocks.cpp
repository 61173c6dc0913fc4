// The list fields' item groups.
#include "ListItemBlocks.h"

#include <chunkio32/BlockList.h>
#include <pravane/kernel/ByteOrder.h>

#include <cstdio>
#include <string>

namespace jvcgi32 {

namespace {

void ItemName(char (&name)[12], size_t n)
{
    std::snprintf(name, sizeof name, "%04u", static_cast<unsigned>(n));
}

bool WriteCount(DRIFF& riff, size_t count)
{
    uint8_t bytes[4];
    kernel::StoreLE(bytes, static_cast<uint32_t>(count));
    return riff.MakeBlock("0000", bytes, sizeof bytes) == 0;
}

bool WriteTextGroup(DRIFF& riff, const char* group, const std::vector<CString>& texts)
{
    if (riff.OpenNewBlock(group, MMIO_CREATELIST) != 0)
        return false;
    bool ok = WriteCount(riff, texts.size());
    char name[12];
    for (size_t n = 1; ok && n <= texts.size(); ++n) {
        ItemName(name, n);
        const CString& text = texts[n - 1];
        ok = riff.MakeBlock(name, static_cast<LPCTSTR>(text), static_cast<DWORD>(text.GetLength()) + 1) == 0;
    }
    return riff.CloseBlock() == 0 && ok;
}

bool WriteStateGroup(DRIFF& riff, const std::vector<UINT>& states)
{
    if (riff.OpenNewBlock("ISTA", MMIO_CREATELIST) != 0)
        return false;
    bool ok = WriteCount(riff, states.size());
    char name[12];
    uint8_t bytes[4];
    for (size_t n = 1; ok && n <= states.size(); ++n) {
        ItemName(name, n);
        kernel::StoreLE(bytes, static_cast<uint32_t>(states[n - 1]));
        ok = riff.MakeBlock(name, bytes, sizeof bytes) == 0;
    }
    return riff.CloseBlock() == 0 && ok;
}

// The blocks of the group the DRIFF stands on (it enters and exits it).
size_t CountBlocks(DRIFF& riff)
{
    size_t count = 0;
    chunkio::BlockList blocks(riff);
    while (blocks.Next())
        ++count;
    return count;
}

// Walks the items of the group the reader has entered: "0000" first, then each item from the
// sibling after the one before; a block out of place is looked for from the start as the
// format allows. `readItem(n, size)` reads the current block; false ends the walk, and so does a
// group holding other blocks than the count and its items (a count one off, which would leave
// items unread or take another's).
template <class ReadItem>
bool WalkItems(DRIFF& riff, size_t blocks, ReadItem readItem)
{
    DWORD size = 0;
    DWORD found = riff.FindBlock("0000", &size);
    uint8_t bytes[4] = {};
    bool ok = found == BIO_DATA && riff.ReadBlock(bytes, sizeof bytes) == 0;
    // Names stop at "9999"; a larger count names blocks the walk cannot tell apart.
    uint32_t count = ok ? kernel::LoadLE<uint32_t>(bytes) : 0;
    if (count > DR_ListItems::kMaxItems)
        count = DR_ListItems::kMaxItems;
    char name[12];
    for (uint32_t n = 1; ok && n <= count; ++n) {
        ItemName(name, n);
        DWORD id = 0;
        found = riff.NextBlock(&id, &size);
        if (found != BIO_DATA || id != riff.GetBlockID(name)) {
            riff.ExitFromBlock();
            found = riff.FindBlock(name, &size);
        }
        ok = found == BIO_DATA && readItem(n, size);
    }
    riff.ExitFromBlock();
    return ok && blocks == size_t { count } + 1;
}

bool ReadTextGroup(DRIFF& riff, const char* group, std::vector<CString>& texts)
{
    DWORD size = 0;
    DWORD found = riff.FindBlock(group, &size);
    bool ok = found == BIO_LIST && chunkio::ChildrenWhole(riff);
    if (ok) {
        texts.clear();
        ok = WalkItems(riff, CountBlocks(riff), [&](uint32_t, DWORD itemSize) {
            std::string text;
            if (itemSize > 0x7FFFFFFFu || riff.ReadTextBlock(text, static_cast<int>(itemSize)) != 0)
                return false;
            texts.emplace_back(text.c_str());
            return true;
        });
    }
    riff.ExitFromBlock();
    return ok;
}

bool ReadStateGroup(DRIFF& riff, std::vector<UINT>& states)
{
    DWORD size = 0;
    DWORD found = riff.FindBlock("ISTA", &size);
    bool ok = found == BIO_LIST && chunkio::ChildrenWhole(riff);
    if (ok) {
        states.clear();
        ok = WalkItems(riff, CountBlocks(riff), [&](uint32_t, DWORD) {
            uint8_t bytes[4] = {};
            if (riff.ReadBlock(bytes, sizeof bytes) != 0)
                return false;
            states.push_back(kernel::LoadLE<uint32_t>(bytes));
            return true;
        });
    }
    riff.ExitFromBlock();
    return ok;
}

} // namespace

void SaveListItems(BlockWriter& out, const DR_ListItems& items)
{
    if (!out.Ok())
        return;
    if (items.values.size() > DR_ListItems::kMaxItems || items.labels.size() > DR_ListItems::kMaxItems
        || items.states.size() > DR_ListItems::kMaxItems) {
        out.Fail();
        return;
    }
    DRIFF& riff = out.Riff();
    if (!WriteTextGroup(riff, "IVAL", items.values) || !WriteTextGroup(riff, "ILAB", items.labels)
        || !WriteStateGroup(riff, items.states))
        out.Fail();
}

void LoadListItems(BlockReader& in, DR_ListItems& items)
{
    if (!in.Ok())
        return;
    DRIFF& riff = in.Riff();
    if (!ReadTextGroup(riff, "IVAL", items.values) || !ReadTextGroup(riff, "ILAB", items.labels)
        || !ReadStateGroup(riff, items.states))
        in.Fail();
}

CString ItemText(const std::vector<CString>& texts, int index)
{
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)]
                                                                   : CString();
}

R_ItmStat ItemState(const std::vector<UINT>& states, int index)
{
    return index >= 0 && static_cast<size_t>(index) < states.size()
        ? static_cast<R_ItmStat>(states[static_cast<size_t>(index)])
        : R_ITEM_NONE;
}

} // namespace jvcgi32
