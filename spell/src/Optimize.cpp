// Optimising a user dictionary: the nodes are merged and compacted in memory, written whole to
// a temporary file beside the dictionary, and that file replaces the dictionary only when every
// phase succeeded, so an interrupted or failed run leaves the dictionary as it was.
#include "Operations.h"

#include "Engine.h"
#include "GroupMerger.h"

#include <vector>

namespace spell {

namespace {

bool LoadNodes(const Dictionary& dict, NodeArray& out)
{
    const int32_t last = dict.Last();
    if (last < 1 || last >= kFreeChild)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(last) * kNodeSize);
    if (!dict.ReadNodes(1, bytes))
        return false; // the header promises more nodes than the file holds
    out.nodes.resize(static_cast<size_t>(last) + 1);
    for (int32_t n = 1; n <= last; ++n) {
        const DictNode node = DecodeNode(&bytes[static_cast<size_t>(n - 1) * kNodeSize]);
        out.nodes[n] = MemNode { node.IsFree() ? NodeArray::kFree : node.child, node.letter };
    }
    return true;
}

bool WriteWhole(const std::string& name, const DictHeader& header, const NodeArray& nodes)
{
    const std::vector<uint8_t> bytes = FileImage(header, nodes);
    HANDLE file
        = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = WriteAt(file, 0, bytes) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok)
        DeleteFileA(name.c_str());
    return ok;
}

// Puts the finished file in place of the dictionary; the old file stays until the new one has
// its name.
bool ReplaceFile(const std::string& target, const std::string& finished)
{
    const std::string backup = target + ".old~";
    DeleteFileA(backup.c_str());
    if (!MoveFileA(target.c_str(), backup.c_str()))
        return false;
    if (!MoveFileA(finished.c_str(), target.c_str())) {
        MoveFileA(backup.c_str(), target.c_str());
        return false;
    }
    DeleteFileA(backup.c_str());
    return true;
}

} // namespace

int Optimize(std::string_view fileName, OPTIMIZEPROC proc)
{
    if (fileName.empty())
        return 0;
    Engine& engine = TheEngine();
    Dictionary* dict = nullptr;
    for (auto& d : engine.list) {
        if (!d->cached && d->open && !d->header.optimized && SameFileName(d->name, fileName)) {
            dict = d.get();
            break;
        }
    }
    if (!dict)
        return 1; // nothing to do

    NodeArray nodes;
    if (!LoadNodes(*dict, nodes))
        return 0;
    const ProgressProc progress = [proc](int value) {
        if (proc)
            proc(value);
    };
    if (MergeGroups(nodes, progress) != MergeResult::Done || nodes.Last() >= kFreeChild)
        return 0;

    DictHeader header = dict->header;
    header.last = static_cast<int32_t>(nodes.Last());
    header.allocated = header.last;
    header.optimized = 1;
    header.headerOffset = 0;
    const std::string temporary = dict->name + ".opt~";
    if (!WriteWhole(temporary, header, nodes))
        return 0;

    dict->Close();
    const bool replaced = ReplaceFile(dict->name, temporary);
    if (!replaced)
        DeleteFileA(temporary.c_str());
    dict->file = CreateFileA(dict->name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    dict->open = dict->file != INVALID_HANDLE_VALUE;
    if (!replaced || !dict->open)
        return 0;
    dict->header = header;
    dict->serial = engine.NextSerial();
    dict->mayShare = true;
    dict->bulkClean = false;
    return 1;
}

int OptimizedFlag(std::string_view fileName)
{
    if (fileName.empty())
        return 0;
    for (const auto& d : TheEngine().list)
        if (SameFileName(d->name, fileName))
            return d->header.optimized ? 1 : 0;
    return 0;
}

} // namespace spell
