// Opening and making dictionary files.
#include "Operations.h"

#include "Engine.h"
#include "FileReplace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace spell {

namespace {

// The fixed title of a made dictionary: a 22-character line and a 41-character notice, each
// ended by CR LF, then its NUL at byte 65.
constexpr char kTitleLine[] = "User Dictionary     \r\n";
constexpr char kNoticeLine[] = "Words this user added while checking text\r\n";
static_assert(sizeof(kTitleLine) - 1 == 22 && sizeof(kNoticeLine) - 1 == 43);

DWORD ShareModeFor(int cached)
{
    if (!cached)
        return kWritableShare;
    return (GetVersion() >> 24) >= 3 ? FILE_SHARE_READ : 0;
}

HANDLE OpenExisting(const std::string& name, DWORD access, DWORD share)
{
    return CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

// A name the library would have to cut is refused: the cut name names another file.
bool NameFits(std::string_view fileName)
{
    if (fileName.size() <= kMaxName)
        return true;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

// The nodes in use, 1..L, read through the handle and held against L.
bool NodesKeepInsideLast(HANDLE file, const DictHeader& header)
{
    std::vector<uint8_t> nodes(static_cast<size_t>(header.last) * kNodeSize);
    return ReadAt(file, kHeaderSize, nodes) && NodesKeepInside(nodes);
}

// Reads the header of a file just opened as a dictionary, through the handle that will read
// its nodes (the name may meanwhile hold another file), and checks it against the file's size
// and its nodes. False with the last error set when the file cannot be read or is damaged.
bool ReadHeader(HANDLE file, DictHeader& header)
{
    std::array<uint8_t, kHeaderSize> bytes {};
    DWORD got = 0;
    if (!SeekTo(file, 0) || !ReadFile(file, bytes.data(), kHeaderSize, &got, nullptr))
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    const std::optional<DictHeader> parsed
        = size == INVALID_FILE_SIZE ? std::nullopt : ParseFileHeader(std::span(bytes).first(got), size);
    if (!parsed || !NodesKeepInsideLast(file, *parsed)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    header = *parsed;
    return true;
}

// Opens the dictionary file at name and reads its header; INVALID_HANDLE_VALUE with the last
// error set, and nothing left open, when either fails.
HANDLE OpenWithHeader(const std::string& name, DWORD access, DWORD share, DictHeader& header)
{
    HANDLE file = OpenExisting(name, access, share);
    if (file == INVALID_HANDLE_VALUE || ReadHeader(file, header))
        return file;
    const DWORD error = GetLastError();
    ReleaseHandle(file);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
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
    if (fileName.empty() || !NameFits(fileName))
        return 0;
    auto dict = std::make_unique<Dictionary>();
    dict->name = std::string(fileName);
    const DWORD access = cached ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    dict->file = OpenWithHeader(dict->name, access, ShareModeFor(cached), dict->header);
    if (dict->file == INVALID_HANDLE_VALUE)
        return 0;
    dict->open = true;
    dict->cached = cached != 0;
    if (!dict->cached)
        dict->mayShare = dict->header.optimized != 0 || HasSharedGroups(*dict);
    TheEngine().PushFront(std::move(dict));
    return 1;
}

bool Reopen(Dictionary& dict)
{
    DictHeader header;
    HANDLE file = OpenWithHeader(dict.name, GENERIC_READ | GENERIC_WRITE, kWritableShare, header);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ReleaseHandle(dict.file);
    dict.file = file;
    dict.header = header;
    const bool held = !dict.held.empty();
    dict.held.clear();
    if (held)
        dict.Hold();
    dict.mayShare = header.optimized != 0 || HasSharedGroups(dict);
    return true;
}

void Make(std::string_view fileName, int nodeCount)
{
    if (fileName.empty() || !NameFits(fileName))
        return;
    // Node numbers are 16 bits, so more nodes than that could never be reached.
    nodeCount = std::clamp(nodeCount, 0, 0xFFFF);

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

    auto dict = std::make_unique<Dictionary>();
    dict->name = std::string(fileName);
    dict->file = CreateDictionaryFile(dict->name, bytes);
    if (dict->file == INVALID_HANDLE_VALUE)
        return;
    dict->open = true;
    dict->header = header;
    TheEngine().PushFront(std::move(dict));
}

} // namespace spell
