// Opening, making and closing dictionary files.
#include "Operations.h"

#include "Engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace spell {

namespace {

constexpr DWORD kMaxName = 260;

// The fixed title of a made dictionary: a 22-character line and a 41-character notice, each
// ended by CR LF, then its NUL at byte 65.
constexpr char kTitleLine[] = "User Dictionary     \r\n";
constexpr char kNoticeLine[] = "Words this user added while checking text\r\n";
static_assert(sizeof(kTitleLine) - 1 == 22 && sizeof(kNoticeLine) - 1 == 43);

DWORD ShareModeFor(int cached)
{
    return (cached && (GetVersion() >> 24) >= 3) ? FILE_SHARE_READ : 0;
}

HANDLE OpenExisting(const std::string& name, DWORD access, DWORD share)
{
    return CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

// True when some group is the child of more than one node, as after an optimisation.
bool HasSharedGroups(const Dictionary& dict)
{
    const int32_t last = std::clamp<int32_t>(dict.Last(), 0, 0xFFFF);
    std::vector<uint8_t> bytes(static_cast<size_t>(last) * kNodeSize);
    if (last == 0 || !dict.ReadNodes(1, bytes))
        return true; // unreadable: assume the worst and copy on write
    std::vector<uint8_t> parents(static_cast<size_t>(last) + 1, 0);
    for (int32_t n = 0; n < last; ++n) {
        const DictNode node = DecodeNode(&bytes[static_cast<size_t>(n) * kNodeSize]);
        if (dict.LinkValid(node.child) && parents[node.child]++ > 0)
            return true;
    }
    return false;
}

} // namespace

int Open(std::string_view fileName, int cached)
{
    if (fileName.empty())
        return 0;
    auto dict = std::make_unique<Dictionary>();
    dict->name = std::string(fileName.substr(0, kMaxName));
    const DWORD share = ShareModeFor(cached);

    HANDLE probe = OpenExisting(dict->name, GENERIC_READ, share);
    if (probe == INVALID_HANDLE_VALUE)
        return 0;
    std::array<uint8_t, kHeaderSize> bytes {};
    const bool headerRead = ReadAt(probe, 0, bytes);
    CloseHandle(probe);
    if (!headerRead || bytes[68] != kTitleMark)
        return 0;
    dict->header = DictHeader::Parse(bytes);

    const DWORD access = cached ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    dict->file = OpenExisting(dict->name, access, share);
    if (dict->file == INVALID_HANDLE_VALUE)
        return 0;
    dict->open = true;
    dict->cached = cached != 0;
    Engine& engine = TheEngine();
    dict->serial = engine.NextSerial();
    if (!dict->cached)
        dict->mayShare = dict->header.optimized != 0 || HasSharedGroups(*dict);
    engine.PushFront(std::move(dict));
    return 1;
}

void Make(std::string_view fileName, int nodeCount)
{
    if (fileName.empty())
        return;
    // Node numbers are 16 bits, so more nodes than that could never be reached.
    nodeCount = std::clamp(nodeCount, 0, 0xFFFF);
    const std::string name(fileName.substr(0, kMaxName));
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;

    DictHeader header;
    std::memcpy(header.title.data(), kTitleLine, 22);
    std::memcpy(header.title.data() + 22, kNoticeLine, 43);
    header.last = 1;
    header.allocated = nodeCount;
    header.words = 1;

    // The header, node 1 (the word A, alone in the root group) and the free nodes after it.
    const auto headerBytes = header.Serialize();
    const int32_t written = std::max(nodeCount, 1);
    std::vector<uint8_t> bytes(kHeaderSize + static_cast<size_t>(written) * kNodeSize);
    std::copy(headerBytes.begin(), headerBytes.end(), bytes.begin());
    EncodeNode(DictNode { 0, static_cast<uint8_t>(0 | kLastInGroup | kWordEnd) }, &bytes[kHeaderSize]);
    for (int32_t n = 2; n <= written; ++n)
        EncodeNode(DictNode { kFreeChild, kLastInGroup | kWordEnd },
            &bytes[kHeaderSize + static_cast<size_t>(n - 1) * kNodeSize]);
    const bool ok = WriteAt(file, 0, bytes);
    CloseHandle(file);
    if (!ok)
        return;

    auto dict = std::make_unique<Dictionary>();
    dict->file = OpenExisting(name, GENERIC_READ | GENERIC_WRITE, 0);
    if (dict->file == INVALID_HANDLE_VALUE)
        return;
    dict->open = true;
    dict->header = header;
    dict->name = name;
    Engine& engine = TheEngine();
    dict->serial = engine.NextSerial();
    dict->bulkClean = true;
    engine.PushFront(std::move(dict));
}

} // namespace spell
