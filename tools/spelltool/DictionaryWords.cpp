// Reading a dictionary file whole and walking its trie with the library's own format code.
#include "DictionaryWords.h"

#include "Dictionary.h"
#include "TrieWords.h"

#include <vector>

namespace {

// The whole file, at most as long as a sound dictionary can be.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, DWORD& error)
{
    // Sharing for reading only lets other readers in, but the open fails while another handle
    // holds the file for writing.
    HANDLE file = CreateFileA(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    const DWORD size = GetFileSize(file, nullptr);
    bool read = false;
    if (size == INVALID_FILE_SIZE) {
        error = GetLastError();
    } else if (size > spell::kMaxFileSize) {
        // The limit is tested before the buffer is sized, so an oversized file costs no memory.
        error = ERROR_INVALID_DATA;
    } else {
        bytes.resize(size);
        read = spell::ReadAt(file, 0, bytes);
        // The last error is fetched before the handle is released, since a later call may
        // overwrite it.
        error = read ? ERROR_SUCCESS : GetLastError();
    }
    spell::ReleaseHandle(file);
    return read;
}

} // namespace

bool ListDictionaryWords(
    const std::string& path, const std::function<void(std::string_view)>& onWord, DWORD& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    const std::optional<spell::DictHeader> header = spell::ParseFileHeader(bytes, bytes.size());
    // Header and nodes are both checked before the walk starts, so onWord receives nothing from a
    // file that fails either check.
    if (!header
        || !spell::NodesKeepInside(std::span(bytes).subspan(
            spell::kHeaderSize, static_cast<size_t>(header->last) * spell::kNodeSize))) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    const int32_t last = header->last;
    // Node numbers start at 1 and last is included; any other number yields kUnreadableNode
    // instead of an index outside the bytes. The lambda refers to the local buffer, which must
    // stay alive until Run returns.
    const auto read = [&](int32_t n) {
        return n >= 1 && n <= last ? spell::DecodeNode(&bytes[spell::kNodeBase + spell::kNodeSize * n])
                                   : spell::kUnreadableNode;
    };
    spell::TrieWords words(
        read, last, spell::WalkBudgetFor(last, last), [&](std::string_view word, int32_t) { onWord(word); });
    words.Run();
    return true;
}

bool HoldsNoAddedWord(const std::string& path)
{
    std::vector<uint8_t> bytes;
    DWORD error = ERROR_SUCCESS;
    // The error code is dropped here, as callers learn only true or false.
    if (!ReadFileBytes(path, bytes, error))
        return false;
    const std::optional<spell::DictHeader> header = spell::ParseFileHeader(bytes, bytes.size());
    // Only the header's last node number decides; the nodes themselves are not examined.
    return header && header->last <= 1;
}
