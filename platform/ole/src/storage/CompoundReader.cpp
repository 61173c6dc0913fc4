#include "storage/CompoundReader.h"

#include "storage/CompoundFormat.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ole {
namespace {

using namespace cfb;

struct Header {
    uint32_t fatSectorCount = 0;
    uint32_t firstDirectorySector = 0;
    uint32_t firstMiniFatSector = 0;
    uint32_t miniFatSectorCount = 0;
    uint32_t firstDifatSector = 0;
    uint32_t difatSectorCount = 0;
    std::array<uint32_t, kHeaderDifatCount> difat {};
};

class CompoundFileReader {
public:
    explicit CompoundFileReader(std::span<const uint8_t> file)
        : m_file(file)
        , m_fileSize(file.size())
    {
    }
    CompoundFileReader(std::shared_ptr<BackingFile> backing, uint64_t size)
        : m_backing(std::move(backing))
        , m_fileSize(size)
    {
    }

    std::optional<std::shared_ptr<CompoundEntry>> Read();

private:
    bool ReadHeader(Header& header);
    bool ReadFat(const Header& header);
    // Visits the sectors of the chain from `start` in order, each claimed for this chain.
    template <class Visit>
    bool WalkChain(uint32_t start, Visit visit);
    bool FollowChain(uint32_t start, std::vector<uint32_t>& chain);
    // The first `size` bytes of the sectors of `chain`, which must hold them.
    bool GatherBytes(const std::vector<uint32_t>& chain, uint64_t size, std::vector<uint8_t>& out);
    bool ReadMiniStream(const Header& header, uint32_t start, uint64_t size);
    // A stream's bytes from its chain, which must end in the sector that holds its last byte.
    bool ReadStreamData(uint32_t start, uint64_t size, std::vector<uint8_t>& out);
    // A large stream of a file on disk, left there: its chain as runs of the file.
    bool ReadStoredStream(uint32_t start, uint64_t size, std::optional<StoredBytes>& out);
    bool ReadMiniStreamData(uint32_t start, uint64_t size, std::vector<uint8_t>& out);
    // Whether an empty stream's start names sectors in use that no other stream holds: its size
    // was lost, not its bytes. Writers mark an empty stream's start as the end of a chain, and some
    // as sector 0, which then belongs to another stream or to none.
    bool StartHoldsLostBytes(uint32_t start) const;
    bool ReadDirectory(CompoundEntry& root);

    // Up to `count` bytes from `at` (fewer at the end of the file, none when a file on disk
    // fails to give them); valid until the next call.
    std::span<const uint8_t> FileBytes(uint64_t at, size_t count);
    std::span<const uint8_t> SectorBytes(uint32_t sector)
    {
        return FileBytes(kHeaderSize + uint64_t { sector } * kSectorSize, kSectorSize);
    }

    std::span<const uint8_t> m_file; // the file in memory, or:
    std::shared_ptr<BackingFile> m_backing; // the file on disk, read a block at a time
    uint64_t m_fileSize = 0;
    std::vector<uint8_t> m_block; // the last block read from disk
    uint64_t m_blockStart = 0;
    uint32_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
    std::vector<bool> m_claimed; // by sector: part of a chain or table already
    std::vector<uint8_t> m_miniStream;
    std::vector<uint32_t> m_miniFat;
    std::vector<bool> m_miniClaimed;
    std::vector<uint8_t> m_directory;
};

std::span<const uint8_t> CompoundFileReader::FileBytes(uint64_t at, size_t count)
{
    if (at >= m_fileSize)
        return {};
    count = static_cast<size_t>(std::min<uint64_t>(count, m_fileSize - at));
    if (!m_backing)
        return m_file.subspan(static_cast<size_t>(at), count);
    if (at < m_blockStart || at + count > m_blockStart + m_block.size()) {
        // Tables and directories lie in runs of sectors: read ahead a block of them.
        constexpr size_t kBlockBytes = 64 * kSectorSize;
        m_block.resize(
            static_cast<size_t>(std::min<uint64_t>(std::max(count, kBlockBytes), m_fileSize - at)));
        m_blockStart = at;
        if (!m_backing->ReadAt(at, m_block)) {
            m_block.clear();
            return {};
        }
    }
    return std::span(m_block).subspan(static_cast<size_t>(at - m_blockStart), count);
}

bool CompoundFileReader::ReadHeader(Header& header)
{
    if (m_fileSize < kHeaderSize + kSectorSize)
        return kernel::Corrupt("compound file shorter than its header and one sector");
    const std::span<const uint8_t> headerBytes = FileBytes(0, kHeaderSize);
    if (headerBytes.size() < kHeaderSize)
        return kernel::Corrupt("compound file header cannot be read");
    if (std::memcmp(headerBytes.data(), kSignature.data(), kSignature.size()) != 0)
        return kernel::Corrupt("no compound file signature");
    uint16_t major = 0, byteOrder = 0, sectorShift = 0, miniShift = 0;
    uint32_t cutoff = 0;
    kernel::ByteReader in(headerBytes);
    bool read = in.Skip(header::kMajorVersion) && in.ReadU16LE(major) && in.ReadU16LE(byteOrder)
        && in.ReadU16LE(sectorShift) && in.ReadU16LE(miniShift)
        && in.Skip(header::kFatSectorCount - header::kMiniSectorShift - 2)
        && in.ReadU32LE(header.fatSectorCount) && in.ReadU32LE(header.firstDirectorySector) && in.Skip(4)
        && in.ReadU32LE(cutoff) && in.ReadU32LE(header.firstMiniFatSector)
        && in.ReadU32LE(header.miniFatSectorCount) && in.ReadU32LE(header.firstDifatSector)
        && in.ReadU32LE(header.difatSectorCount);
    for (uint32_t& sector : header.difat)
        read = read && in.ReadU32LE(sector);
    if (!read)
        return kernel::Corrupt("compound file header cut short");
    if (byteOrder != kByteOrderMark)
        return kernel::Corrupt("compound file byte order mark wrong");
    // Version 4 (4,096-byte sectors) is not read; a version 3 file has 512-byte sectors.
    if (major != kMajorVersion || sectorShift != kSectorShift)
        return kernel::Corrupt("compound file version or sector size not supported");
    if (miniShift != kMiniSectorShift || cutoff != kMiniStreamCutoff)
        return kernel::Corrupt("compound file mini sector size or cutoff wrong");

    const uint64_t sectors = (m_fileSize - kHeaderSize + kSectorSize - 1) / kSectorSize;
    if (sectors > kMaxRegularSector)
        return kernel::Corrupt("compound file past the sector numbers");
    m_sectorCount = static_cast<uint32_t>(sectors);
    if (header.fatSectorCount == 0 || header.fatSectorCount > m_sectorCount)
        return kernel::Corrupt("compound file claims more FAT sectors than it has");
    if (header.difatSectorCount > m_sectorCount || header.miniFatSectorCount > m_sectorCount)
        return kernel::Corrupt("compound file claims more DIFAT or mini FAT sectors than it has");
    return true;
}

bool CompoundFileReader::ReadFat(const Header& header)
{
    m_claimed.assign(m_sectorCount, false);
    const auto claim = [&](uint32_t sector) -> bool {
        if (sector >= m_sectorCount)
            return kernel::Corrupt("compound file table sector out of range");
        if (m_claimed[sector])
            return kernel::Corrupt("compound file table sector listed twice");
        m_claimed[sector] = true;
        return true;
    };

    std::vector<uint32_t> fatSectors;
    fatSectors.reserve(header.fatSectorCount);
    for (uint32_t sector : header.difat) {
        if (fatSectors.size() == header.fatSectorCount)
            break;
        fatSectors.push_back(sector);
    }
    uint32_t difatSector = header.firstDifatSector;
    for (uint32_t i = 0; i < header.difatSectorCount && fatSectors.size() < header.fatSectorCount; ++i) {
        if (!claim(difatSector))
            return false;
        kernel::ByteReader in(SectorBytes(difatSector));
        for (size_t k = 0; k < kIdsPerDifatSector && fatSectors.size() < header.fatSectorCount; ++k) {
            uint32_t sector = 0;
            if (!in.ReadU32LE(sector))
                return kernel::Corrupt("compound file DIFAT sector cut short");
            fatSectors.push_back(sector);
        }
        kernel::ByteReader last(SectorBytes(difatSector));
        if (!last.Skip(kIdsPerDifatSector * 4) || !last.ReadU32LE(difatSector))
            return kernel::Corrupt("compound file DIFAT sector cut short");
    }
    if (fatSectors.size() < header.fatSectorCount)
        return kernel::Corrupt("compound file lists fewer FAT sectors than it claims");

    // A 50 MB file has 100,000 FAT entries: each sector is read whole, not entry by entry.
    m_fat.resize(fatSectors.size() * kIdsPerSector);
    for (size_t i = 0; i < fatSectors.size(); ++i) {
        if (!claim(fatSectors[i]))
            return false;
        const std::span<const uint8_t> bytes = SectorBytes(fatSectors[i]);
        if (bytes.size() < kSectorSize)
            return kernel::Corrupt("compound file FAT sector cut short");
        for (size_t k = 0; k < kIdsPerSector; ++k)
            m_fat[i * kIdsPerSector + k] = kernel::LoadLE<uint32_t>(bytes.data() + 4 * k);
    }
    return true;
}

template <class Visit>
bool CompoundFileReader::WalkChain(uint32_t start, Visit visit)
{
    for (uint32_t sector = start; sector != kEndOfChain; sector = m_fat[sector]) {
        if (sector >= m_sectorCount || sector >= m_fat.size())
            return kernel::Corrupt("compound file chain leaves the file");
        if (m_claimed[sector])
            return kernel::Corrupt("compound file chain loops or joins another");
        m_claimed[sector] = true;
        visit(sector);
    }
    return true;
}

bool CompoundFileReader::FollowChain(uint32_t start, std::vector<uint32_t>& chain)
{
    return WalkChain(start, [&](uint32_t sector) { chain.push_back(sector); });
}

bool CompoundFileReader::GatherBytes(
    const std::vector<uint32_t>& chain, uint64_t size, std::vector<uint8_t>& out)
{
    if (size > uint64_t { chain.size() } * kSectorSize)
        return kernel::Corrupt("compound file stream longer than its chain");
    out.clear();
    out.reserve(size);
    for (uint32_t sector : chain) {
        if (out.size() == size)
            break;
        const size_t count = std::min<uint64_t>(kSectorSize, size - out.size());
        const std::span<const uint8_t> bytes = SectorBytes(sector);
        if (bytes.size() < count)
            return kernel::Corrupt("compound file stream runs past the end of the file");
        out.insert(out.end(), bytes.begin(), bytes.begin() + count);
    }
    return true;
}

// The last sector of a chain may be partly used; a size that leaves a whole sector unused is not
// the size its writer stored.
bool ChainFitsSize(uint64_t sectors, uint64_t size, uint64_t sectorSize)
{
    if (size > sectors * sectorSize)
        return kernel::Corrupt("compound file stream longer than its chain");
    if (sectors * sectorSize - size >= sectorSize)
        return kernel::Corrupt("compound file stream shorter than its chain");
    return true;
}

bool CompoundFileReader::ReadStreamData(uint32_t start, uint64_t size, std::vector<uint8_t>& out)
{
    std::vector<uint32_t> chain;
    return FollowChain(start, chain) && ChainFitsSize(chain.size(), size, kSectorSize)
        && GatherBytes(chain, size, out);
}

bool CompoundFileReader::ReadStoredStream(uint32_t start, uint64_t size, std::optional<StoredBytes>& out)
{
    // Consecutive sectors make one run; the chain's sectors past the size are claimed too.
    StoredBytes stored { m_backing, {}, size };
    uint64_t placed = 0;
    uint64_t sectors = 0;
    bool pastFile = false;
    const bool walked = WalkChain(start, [&](uint32_t sector) {
        ++sectors;
        if (placed == size)
            return;
        const uint64_t count = std::min<uint64_t>(kSectorSize, size - placed);
        const uint64_t at = kHeaderSize + uint64_t { sector } * kSectorSize;
        pastFile = pastFile || at + count > m_fileSize;
        if (!stored.runs.empty() && stored.runs.back().offset + stored.runs.back().length == at)
            stored.runs.back().length += count;
        else
            stored.runs.push_back({ placed, at, count });
        placed += count;
    });
    if (!walked || !ChainFitsSize(sectors, size, kSectorSize))
        return false;
    if (pastFile)
        return kernel::Corrupt("compound file stream runs past the end of the file");
    out = std::move(stored);
    return true;
}

bool CompoundFileReader::ReadMiniStream(const Header& header, uint32_t start, uint64_t size)
{
    if (size == 0)
        return true;
    std::vector<uint32_t> chain;
    if (!FollowChain(start, chain) || !GatherBytes(chain, size, m_miniStream))
        return false;
    chain.clear();
    std::vector<uint8_t> table;
    if (!FollowChain(header.firstMiniFatSector, chain)
        || !GatherBytes(chain, chain.size() * kSectorSize, table))
        return false;
    kernel::ByteReader in(table);
    m_miniFat.resize(table.size() / 4);
    for (uint32_t& next : m_miniFat)
        (void)in.ReadU32LE(next);
    m_miniClaimed.assign(m_miniStream.size() / kMiniSectorSize + 1, false);
    return true;
}

bool CompoundFileReader::ReadMiniStreamData(uint32_t start, uint64_t size, std::vector<uint8_t>& out)
{
    if (size > m_miniStream.size())
        return kernel::Corrupt("compound file small stream longer than the mini stream");
    out.resize(size);
    size_t at = 0;
    uint32_t sector = start;
    for (; at < out.size(); sector = m_miniFat[sector]) {
        const uint64_t offset = uint64_t { sector } * kMiniSectorSize;
        if (sector >= m_miniFat.size() || offset >= m_miniStream.size())
            return kernel::Corrupt("compound file mini chain leaves the mini stream");
        if (m_miniClaimed[sector])
            return kernel::Corrupt("compound file mini chain loops or joins another");
        m_miniClaimed[sector] = true;
        const size_t count
            = std::min({ kMiniSectorSize, out.size() - at, m_miniStream.size() - size_t { offset } });
        std::copy_n(m_miniStream.begin() + offset, count, out.begin() + at);
        at += count;
        if (count < kMiniSectorSize && at < out.size())
            return kernel::Corrupt("compound file small stream runs past the mini stream");
    }
    if (sector != kEndOfChain)
        return kernel::Corrupt("compound file stream shorter than its chain");
    return true;
}

bool CompoundFileReader::StartHoldsLostBytes(uint32_t start) const
{
    const auto inUse = [](uint32_t next) { return next <= kMaxRegularSector || next == kEndOfChain; };
    const bool inMiniStream = start < m_miniFat.size() && start < m_miniClaimed.size()
        && uint64_t { start } * kMiniSectorSize < m_miniStream.size();
    if (inMiniStream && inUse(m_miniFat[start]) && !m_miniClaimed[start])
        return true;
    return start < m_sectorCount && start < m_fat.size() && inUse(m_fat[start]) && !m_claimed[start];
}

// One directory entry's fields.
struct EntryFields {
    std::u16string name;
    uint8_t type = 0;
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    CLSID clsid {};
    uint32_t stateBits = 0;
    uint32_t startSector = 0;
    uint32_t size = 0;
};

bool ReadEntryFields(kernel::ByteReader in, EntryFields& e)
{
    std::u16string nameUnits;
    uint16_t nameLength = 0;
    uint8_t color = 0;
    uint32_t sizeLow = 0;
    const bool read = in.ReadUtf16(entry::kNameBytes / 2, nameUnits) && in.ReadU16LE(nameLength)
        && in.ReadU8(e.type) && in.ReadU8(color) && in.ReadU32LE(e.left) && in.ReadU32LE(e.right)
        && in.ReadU32LE(e.child) && in.ReadU32LE(e.clsid.Data1) && in.ReadU16LE(e.clsid.Data2)
        && in.ReadU16LE(e.clsid.Data3);
    std::span<const std::byte> data4;
    if (!read || !in.ReadBytes(8, data4) || !in.ReadU32LE(e.stateBits) || !in.Skip(16)
        || !in.ReadU32LE(e.startSector) || !in.ReadU32LE(sizeLow))
        return kernel::Corrupt("compound file directory entry cut short");
    std::memcpy(e.clsid.Data4, data4.data(), sizeof e.clsid.Data4);
    // Version 3 sizes are 32 bits; the high half is left over from older writers and ignored.
    e.size = sizeLow;
    if (nameLength % 2 != 0 || nameLength < 2 || nameLength > entry::kNameBytes)
        return kernel::Corrupt("compound file entry name length wrong");
    const size_t units = nameLength / 2 - 1;
    if (nameUnits[units] != 0)
        return kernel::Corrupt("compound file entry name not terminated");
    e.name = nameUnits.substr(0, units);
    return true;
}

bool CompoundFileReader::ReadDirectory(CompoundEntry& root)
{
    const size_t entryCount = m_directory.size() / kEntrySize;
    const auto entryReader = [&](uint32_t id) {
        return kernel::ByteReader(std::span(m_directory).subspan(size_t { id } * kEntrySize, kEntrySize));
    };
    EntryFields rootFields;
    if (entryCount == 0 || !ReadEntryFields(entryReader(0), rootFields))
        return kernel::Corrupt("compound file has no root entry");
    if (rootFields.type != static_cast<uint8_t>(EntryType::Root))
        return kernel::Corrupt("compound file's first entry is no root");
    root.clsid = rootFields.clsid;
    root.stateBits = rootFields.stateBits;

    // Entries still to place: an id and the storage that holds it, with its depth.
    struct Pending {
        uint32_t id;
        CompoundEntry* parent;
        int depth;
    };
    std::vector<bool> visited(entryCount, false);
    visited[0] = true;
    std::vector<uint32_t> emptyStarts; // checked when every stream has claimed its sectors
    std::vector<uint32_t> storageStarts;
    std::vector<Pending> pending { { rootFields.child, &root, 1 } };
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        if (at.id == kNoEntry)
            continue;
        if (at.id >= entryCount)
            return kernel::Corrupt("compound file entry link out of range");
        if (visited[at.id])
            return kernel::Corrupt("compound file directory links an entry twice");
        visited[at.id] = true;
        EntryFields fields;
        if (!ReadEntryFields(entryReader(at.id), fields))
            return false;
        if (fields.type != static_cast<uint8_t>(EntryType::Storage)
            && fields.type != static_cast<uint8_t>(EntryType::Stream))
            return kernel::Corrupt("compound file entry of unknown type in the tree");
        // Names other writers chose are taken as they are, unless empty or cut by a zero unit.
        if (fields.name.empty() || fields.name.find(u'\0') != std::u16string::npos)
            return kernel::Corrupt("compound file entry name empty or broken");
        auto element = std::make_shared<CompoundEntry>();
        element->type = static_cast<EntryType>(fields.type);
        element->name = fields.name;
        element->clsid = fields.clsid;
        element->stateBits = fields.stateBits;
        if (element->type == EntryType::Stream && fields.size > 0) {
            const bool read = fields.size < kMiniStreamCutoff
                ? ReadMiniStreamData(fields.startSector, fields.size, element->data)
                : m_backing ? ReadStoredStream(fields.startSector, fields.size, element->stored)
                            : ReadStreamData(fields.startSector, fields.size, element->data);
            if (!read)
                return false;
        } else if (element->type == EntryType::Stream) {
            emptyStarts.push_back(fields.startSector);
        } else if (fields.size > 0) {
            return kernel::Corrupt("compound file storage entry holds a chain of bytes");
        } else {
            storageStarts.push_back(fields.startSector); // a storage has no chain either
        }
        if (!at.parent->children.emplace(fields.name, element).second)
            return kernel::Corrupt("compound file storage holds a name twice");
        pending.push_back({ fields.left, at.parent, at.depth });
        pending.push_back({ fields.right, at.parent, at.depth });
        if (element->type == EntryType::Storage) {
            if (at.depth >= kMaxStorageDepth)
                return kernel::Corrupt("compound file storages nest too deep");
            pending.push_back({ fields.child, element.get(), at.depth + 1 });
        }
    }
    if (std::any_of(emptyStarts.begin(), emptyStarts.end(),
            [&](uint32_t start) { return StartHoldsLostBytes(start); }))
        return kernel::Corrupt("compound file stream of size 0 holds a chain of bytes");
    if (std::any_of(storageStarts.begin(), storageStarts.end(),
            [&](uint32_t start) { return StartHoldsLostBytes(start); }))
        return kernel::Corrupt("compound file storage entry holds a chain of bytes");
    // A stream or storage no link reaches was cut off from the tree, with its contents; an unused
    // entry has no type.
    for (uint32_t id = 1; id < entryCount; ++id) {
        uint8_t type = 0;
        kernel::ByteReader in = entryReader(id);
        if (!visited[id] && in.Skip(entry::kType) && in.ReadU8(type)
            && (type == static_cast<uint8_t>(EntryType::Storage)
                || type == static_cast<uint8_t>(EntryType::Stream)))
            return kernel::Corrupt("compound file holds an entry no link reaches");
    }
    return true;
}

std::optional<std::shared_ptr<CompoundEntry>> CompoundFileReader::Read()
{
    Header header;
    if (!ReadHeader(header) || !ReadFat(header))
        return std::nullopt;
    std::vector<uint32_t> directoryChain;
    if (!FollowChain(header.firstDirectorySector, directoryChain)
        || !GatherBytes(directoryChain, directoryChain.size() * kSectorSize, m_directory))
        return std::nullopt;
    if (m_directory.size() < kEntrySize)
        return kernel::Corrupt("compound file directory empty");
    EntryFields rootFields;
    if (!ReadEntryFields(kernel::ByteReader(std::span(m_directory).first(kEntrySize)), rootFields))
        return std::nullopt;
    if (!ReadMiniStream(header, rootFields.startSector, rootFields.size))
        return std::nullopt;
    auto root = MakeRootEntry();
    if (!ReadDirectory(*root))
        return std::nullopt;
    return root;
}

} // namespace

std::optional<std::shared_ptr<CompoundEntry>> ReadCompoundFile(std::span<const uint8_t> file)
{
    return CompoundFileReader(file).Read();
}

std::optional<std::shared_ptr<CompoundEntry>> ReadCompoundFile(
    std::shared_ptr<BackingFile> file, uint64_t size)
{
    return CompoundFileReader(std::move(file), size).Read();
}

} // namespace ole
