/*
 * Lays a tree of storages and streams out as a compound file and sends it to a sink from front to
 * back. WriteCompoundFile flattens the tree into records, assigns the sector numbers and builds
 * the FAT and mini FAT in memory before it calls Begin, because the size and the header depend on
 * all of them. Placement and the later writing loops walk the same records in the same order, so a
 * stream lands on its assigned sectors only while those loops pick streams alike.
 * LargeStreamsInPlace repeats the placement rule for large streams and must change together with
 * it.
 */
#include "storage/CompoundWriter.h"

#include "storage/CompoundFormat.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteWriter.h>

#include <bit>
#include <limits>

namespace ole {
namespace {

using namespace cfb;

// One directory entry to write and where its stream lies.
struct DirectoryRecord {
    // Borrowed from the tree, which has to outlive the records; null marks a slot that only fills
    // up the directory's last sector.
    const CompoundEntry* entry = nullptr;
    // The three links are indices into the record vector, which are also the entry numbers in the
    // written directory.
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    EntryColor color = EntryColor::Black;
    // A regular sector for a large stream, a mini sector for a small one; an empty stream keeps
    // the end mark.
    uint32_t startSector = kEndOfChain;
    uint32_t size = 0;
};

// A run of consecutive sectors chained in order.
struct Chain {
    uint32_t start = 0;
    uint32_t count = 0;
};

// Rounds up: 513 bytes in 512-byte sectors take 2, and 0 bytes take none. Also used to count table
// sectors, with ids or entries in place of bytes.
uint64_t SectorsFor(uint64_t bytes, uint64_t sectorSize)
{
    return (bytes + sectorSize - 1) / sectorSize;
}

// Links records [lo, hi), already in name order, into a balanced tree and answers its root.
// Every path from the root down has as many black entries when the deepest level is coloured
// red, and that level is the only one that can be short.
uint32_t LinkSiblings(
    std::vector<DirectoryRecord>& records, uint32_t lo, uint32_t hi, int depth, int height, bool full)
{
    if (lo == hi)
        return kNoEntry;
    // With 4 records the root is 2, its children are 1 and 3, and 0 hangs below 1 on the third
    // level. Only 0 becomes red, so each path still meets two black entries.
    const uint32_t mid = lo + (hi - lo) / 2;
    records[mid].left = LinkSiblings(records, lo, mid, depth + 1, height, full);
    records[mid].right = LinkSiblings(records, mid + 1, hi, depth + 1, height, full);
    records[mid].color = depth == height && !full ? EntryColor::Red : EntryColor::Black;
    return mid;
}

// The root first, then each storage's children together in name order.
std::vector<DirectoryRecord> FlattenDirectory(const CompoundEntry& root)
{
    std::vector<DirectoryRecord> records { DirectoryRecord { &root } };
    // Goes by index because the loop appends to the vector it walks; storages found on the way get
    // their own turn later.
    for (size_t i = 0; i < records.size(); ++i) {
        // Refers to the tree's entry and not to the record, so it stays valid when push_back moves
        // the records.
        const CompoundEntry& storage = *records[i].entry;
        if (!storage.IsStorage() || storage.children.empty())
            continue;
        const auto first = static_cast<uint32_t>(records.size());
        for (const auto& [name, child] : storage.children)
            records.push_back(DirectoryRecord { child.get() });
        const auto count = static_cast<uint32_t>(storage.children.size());
        // The number of levels: 5 children need 3, and as 5 is not 7 the last level is short and
        // coloured red. 3 children fill 2 levels, so all stay black.
        const int height = std::bit_width(count);
        const bool full = count == (uint64_t { 1 } << height) - 1;
        records[i].child = LinkSiblings(records, first, first + count, 1, height, full);
    }
    return records;
}

void WriteClsid(kernel::ByteWriter& out, const CLSID& clsid)
{
    out.WriteU32LE(clsid.Data1);
    out.WriteU16LE(clsid.Data2);
    out.WriteU16LE(clsid.Data3);
    out.WriteBytes(clsid.Data4);
}

// Both branches must come to exactly kEntrySize bytes, since readers find an entry by its number
// times that size.
void WriteEntry(kernel::ByteWriter& out, const DirectoryRecord& record)
{
    if (!record.entry) { // an unused slot
        // The 4 bytes after the name are its length, the type and the colour.
        out.WriteBytes(std::vector<uint8_t>(entry::kNameBytes + 4, 0));
        for (int i = 0; i < 3; ++i)
            out.WriteU32LE(kNoEntry);
        out.WriteBytes(std::vector<uint8_t>(kEntrySize - entry::kClsid, 0));
        return;
    }
    const CompoundEntry& e = *record.entry;
    for (char16_t unit : e.name)
        out.WriteU16LE(static_cast<uint16_t>(unit));
    // The name must leave room for its terminator within kNameBytes, or this subtraction would
    // wrap.
    out.WriteBytes(std::vector<uint8_t>(entry::kNameBytes - 2 * e.name.size(), 0));
    // Counted in bytes with the terminator: a name of 10 units gives 22.
    out.WriteU16LE(static_cast<uint16_t>(2 * (e.name.size() + 1)));
    out.WriteU8(static_cast<uint8_t>(e.type));
    out.WriteU8(static_cast<uint8_t>(record.color));
    out.WriteU32LE(record.left);
    out.WriteU32LE(record.right);
    out.WriteU32LE(record.child);
    WriteClsid(out, e.clsid);
    out.WriteU32LE(e.stateBits);
    out.WriteU64LE(0); // creation time
    out.WriteU64LE(0); // modification time
    // The root's record carries the mini stream's start and length, so those are written as for a
    // stream; other storages get zeros.
    const bool hasStream = e.type != EntryType::Storage;
    out.WriteU32LE(hasStream ? record.startSector : 0);
    out.WriteU64LE(hasStream ? record.size : 0);
}

void WriteTable(kernel::ByteWriter& out, const std::vector<uint32_t>& table)
{
    for (uint32_t next : table)
        out.WriteU32LE(next);
}

// A chain of 3 from sector 5 sets entry 5 to 6, entry 6 to 7 and entry 7 to the end mark. An empty
// chain changes nothing, so callers need not test for one.
void LinkChain(std::vector<uint32_t>& table, Chain chain)
{
    for (uint32_t i = 0; i < chain.count; ++i)
        table[chain.start + i] = i + 1 < chain.count ? chain.start + i + 1 : kEndOfChain;
}

// Streams at or past the cutoff go in sectors of their own, the others in the mini stream.
bool IsLargeStream(const CompoundEntry& e)
{
    return e.type == EntryType::Stream && e.Size() >= kMiniStreamCutoff;
}

} // namespace

// Copies through one block of at most 256 KB: a 600 KB stream goes out as 256, 256 and 88. On
// failure the blocks already appended stay in the sink.
bool CompoundFileSink::AppendStored(const StoredBytes& bytes)
{
    constexpr size_t kBlockBytes = 256u << 10;
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(kBlockBytes, bytes.size)));
    for (uint64_t done = 0; done < bytes.size;) {
        const auto count = static_cast<size_t>(std::min<uint64_t>(block.size(), bytes.size - done));
        if (!bytes.Read(done, std::span(block).first(count)) || !Append(std::span(block).first(count)))
            return false;
        done += count;
    }
    return true;
}

bool LargeStreamsInPlace(const CompoundEntry& root, const BackingFile& file)
{
    // Sector 0 follows the header directly. After a stream of 5000 bytes, which fills 10 sectors,
    // the next one is expected at 512 + 5120 = 5632.
    uint64_t offset = kHeaderSize;
    uint64_t total = 0;
    for (const DirectoryRecord& record : FlattenDirectory(root)) {
        const CompoundEntry& e = *record.entry;
        if (!IsLargeStream(e))
            continue;
        if (!e.stored || e.stored->file.get() != &file || e.stored->runs.size() != 1
            || e.stored->runs[0].offset != offset || e.stored->runs[0].length != e.Size())
            return false;
        offset += SectorsFor(e.Size(), kSectorSize) * kSectorSize;
        total += e.Size();
    }
    // The matched runs do not overlap, so equal totals leave no room for other appended data. A
    // tree without large streams answers false.
    return total > 0 && total == file.AppendedBytes();
}

// A false from before Begin leaves the sink untouched; after it the sink may hold part of a file.
bool WriteCompoundFile(const CompoundEntry& root, CompoundFileSink& sink)
{
    std::vector<DirectoryRecord> records = FlattenDirectory(root);

    // Place the streams: large ones in sectors from 0, small ones in the mini stream.
    uint64_t sectors = 0;
    uint64_t miniSectors = 0;
    std::vector<Chain> chains;
    std::vector<Chain> miniChains;
    for (DirectoryRecord& record : records) {
        const CompoundEntry& e = *record.entry;
        // Empty streams take no sector at all and keep the record's defaults, size 0 and the end
        // mark.
        if (e.type != EntryType::Stream || e.Size() == 0)
            continue;
        if (e.Size() > std::numeric_limits<uint32_t>::max())
            return false;
        record.size = static_cast<uint32_t>(e.Size());
        if (record.size < kMiniStreamCutoff) {
            record.startSector = static_cast<uint32_t>(miniSectors);
            miniChains.push_back(
                { record.startSector, static_cast<uint32_t>(SectorsFor(record.size, kMiniSectorSize)) });
            miniSectors += miniChains.back().count;
        } else {
            // The sum is kept in 64 bits and tested before it is narrowed to a sector number.
            if (sectors > kMaxRegularSector)
                return false;
            record.startSector = static_cast<uint32_t>(sectors);
            chains.push_back(
                { record.startSector, static_cast<uint32_t>(SectorsFor(record.size, kSectorSize)) });
            sectors += chains.back().count;
        }
    }
    // Each small stream starts on a mini sector of its own: streams of 100 and 65 bytes take 2
    // each, 256 bytes together, which fit one regular sector.
    const uint64_t miniStreamBytes = miniSectors * kMiniSectorSize;
    const Chain miniStream { static_cast<uint32_t>(sectors),
        static_cast<uint32_t>(SectorsFor(miniStreamBytes, kSectorSize)) };
    sectors += miniStream.count;
    const Chain miniFat { static_cast<uint32_t>(sectors),
        static_cast<uint32_t>(SectorsFor(miniSectors, kIdsPerSector)) };
    sectors += miniFat.count;
    const Chain directory { static_cast<uint32_t>(sectors),
        static_cast<uint32_t>(SectorsFor(records.size(), kEntriesPerSector)) };
    sectors += directory.count;
    // The FAT covers every sector, its own and the DIFAT's included.
    uint64_t fatCount = SectorsFor(sectors, kIdsPerSector);
    uint64_t difatCount = 0;
    // Each FAT sector added also needs an entry, and past kHeaderDifatCount perhaps a DIFAT sector
    // too. With 128 ids to a sector and 128 sectors placed, one FAT sector falls short by its own
    // entry, so the loop settles on two.
    for (;;) {
        difatCount = fatCount <= kHeaderDifatCount
            ? 0
            : SectorsFor(fatCount - kHeaderDifatCount, kIdsPerDifatSector);
        if (fatCount * kIdsPerSector >= sectors + fatCount + difatCount)
            break;
        ++fatCount;
    }
    const Chain fat { static_cast<uint32_t>(sectors), static_cast<uint32_t>(fatCount) };
    const Chain difat { static_cast<uint32_t>(sectors + fatCount), static_cast<uint32_t>(difatCount) };
    sectors += fatCount + difatCount;
    if (sectors > kMaxRegularSector)
        return false;

    // The root's entry is how a reader finds the mini stream, whose place is known only now.
    records[0].startSector = miniStream.count ? miniStream.start : kEndOfChain;
    records[0].size = static_cast<uint32_t>(miniStreamBytes);

    // Starts out all free, so the entries past the file's last sector in the last FAT sector need
    // no further step.
    std::vector<uint32_t> fatTable(fatCount * kIdsPerSector, kFreeSector);
    for (Chain chain : chains)
        LinkChain(fatTable, chain);
    for (Chain chain : { miniStream, miniFat, directory })
        LinkChain(fatTable, chain);
    // FAT and DIFAT sectors are marked by kind and not chained; the header and the DIFAT list
    // where the FAT lies.
    for (uint32_t i = 0; i < fat.count; ++i)
        fatTable[fat.start + i] = kFatSector;
    for (uint32_t i = 0; i < difat.count; ++i)
        fatTable[difat.start + i] = kDifatSector;
    std::vector<uint32_t> miniFatTable(miniFat.count * kIdsPerSector, kFreeSector);
    for (Chain chain : miniChains)
        LinkChain(miniFatTable, chain);

    // The size is exact: everything appended from here on must add up to it.
    if (!sink.Begin(kHeaderSize + sectors * kSectorSize))
        return false;
    kernel::ByteWriter out;
    out.WriteBytes(kSignature);
    WriteClsid(out, CLSID {});
    out.WriteU16LE(kMinorVersion);
    out.WriteU16LE(kMajorVersion);
    out.WriteU16LE(kByteOrderMark);
    out.WriteU16LE(kSectorShift);
    out.WriteU16LE(kMiniSectorShift);
    out.WriteBytes(std::array<uint8_t, 6> {});
    out.WriteU32LE(0); // directory sectors: always 0 in version 3
    out.WriteU32LE(fat.count);
    out.WriteU32LE(directory.start);
    out.WriteU32LE(0); // transactions are not signed
    out.WriteU32LE(kMiniStreamCutoff);
    out.WriteU32LE(miniFat.count ? miniFat.start : kEndOfChain);
    out.WriteU32LE(miniFat.count);
    out.WriteU32LE(difat.count ? difat.start : kEndOfChain);
    out.WriteU32LE(difat.count);
    // Lists the first FAT sectors in the header itself; those that do not fit go to the DIFAT
    // sectors written last.
    for (uint32_t i = 0; i < kHeaderDifatCount; ++i)
        out.WriteU32LE(i < fat.count ? fat.start + i : kFreeSector);
    if (!sink.Append(out.Take()))
        return false;

    static constexpr std::array<uint8_t, kSectorSize> kZeros {};
    for (const DirectoryRecord& record : records) {
        const CompoundEntry& e = *record.entry;
        if (IsLargeStream(e)) {
            // A stream of 5000 bytes gets 120 zeros; one that ends on a sector boundary gets an
            // empty span.
            const size_t padding = SectorsFor(e.Size(), kSectorSize) * kSectorSize - e.Size();
            if (!(e.stored ? sink.AppendStored(*e.stored) : sink.Append(e.data))
                || !sink.Append(std::span(kZeros).first(padding)))
                return false;
        }
    }
    // The header's 512 bytes keep sector alignment counted from the writer's start.
    out = kernel::ByteWriter();
    out.WriteBytes(kZeros);
    for (const DirectoryRecord& record : records) {
        const CompoundEntry& e = *record.entry;
        if (e.type == EntryType::Stream && e.Size() > 0 && !IsLargeStream(e)) {
            if (e.stored) {
                std::vector<uint8_t> bytes(e.stored->size);
                if (!e.stored->Read(0, bytes))
                    return false;
                out.WriteBytes(bytes);
            } else {
                out.WriteBytes(e.data);
            }
            // Placement counted whole mini sectors, so without this padding the next stream would
            // begin before its recorded start.
            out.AlignTo(kMiniSectorSize);
        }
    }
    out.AlignTo(kSectorSize);
    // The mini FAT and then the directory follow the mini stream, in the order their sector
    // numbers were given out.
    WriteTable(out, miniFatTable);
    for (const DirectoryRecord& record : records)
        WriteEntry(out, record);
    // With 4 entries to a sector, 5 records take 2 sectors and leave 3 unused slots.
    for (size_t i = records.size(); i < directory.count * kEntriesPerSector; ++i)
        WriteEntry(out, DirectoryRecord {});
    // Leaves out the leading zeros, which served only the alignment; the real header is in the
    // sink already.
    if (!sink.Append(std::span(out.Bytes()).subspan(kSectorSize)))
        return false;
    // The FAT, the largest table (a 50 MB file's is 400 KB), goes out from where it was built.
    for (uint32_t& next : fatTable)
        kernel::StoreLE(reinterpret_cast<uint8_t*>(&next), next);
    // The table is now in the file's byte order, so its entries can no longer be used as numbers.
    if (!sink.Append(std::span(reinterpret_cast<const uint8_t*>(fatTable.data()), fatTable.size() * 4)))
        return false;
    out = kernel::ByteWriter();
    for (uint32_t d = 0; d < difat.count; ++d) {
        for (size_t i = 0; i < kIdsPerDifatSector; ++i) {
            // The header holds the first 109, so with 127 to a sector the second DIFAT sector
            // begins with FAT sector 109 + 127 = 236, counted from 0.
            const uint64_t listed = kHeaderDifatCount + d * kIdsPerDifatSector + i;
            out.WriteU32LE(listed < fat.count ? static_cast<uint32_t>(fat.start + listed) : kFreeSector);
        }
        // The last id of a DIFAT sector names the next one, which is why it lists one fewer than a
        // FAT sector holds.
        out.WriteU32LE(d + 1 < difat.count ? difat.start + d + 1 : kEndOfChain);
    }
    // Appends an empty span when there are no DIFAT sectors, so a sink has to accept one.
    return sink.Append(out.Bytes());
}

std::optional<std::vector<uint8_t>> WriteCompoundFile(const CompoundEntry& root)
{
    class VectorSink final : public CompoundFileSink {
    public:
        bool Begin(uint64_t fileSize) override
        {
            // The announced size is the final one, so the appends that follow need not move the
            // bytes.
            bytes.reserve(fileSize);
            return true;
        }
        bool Append(std::span<const uint8_t> more) override
        {
            bytes.insert(bytes.end(), more.begin(), more.end());
            return true;
        }
        std::vector<uint8_t> bytes;
    };
    VectorSink sink;
    if (!WriteCompoundFile(root, sink))
        return std::nullopt;
    // The move is needed: a member of a local object would otherwise be copied into the result.
    return std::move(sink.bytes);
}

} // namespace ole
