// The flow's file import entry points: RTF, Write or plain-text files, told apart by how they
// start, and the plain text of a Write or text file.
#include "FileImport.h"
#include "RtfReader.h"
#include "WriteDocument.h"

#include <jvword32/DWord.h>
#include <jvword32/SelectText.h>
#include <pravane/kernel/Guards.h>
#include <win32/Files.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

constexpr char kRtfStart[] = "{\\rtf";
constexpr size_t kRtfStartLength = sizeof(kRtfStart) - 1;

// The start of a file, enough to tell RTF and Write files from plain text.
constexpr DWORD kKindBytes = 128;
// RTF is handed to the reader in pieces of this size as it asks for them.
constexpr DWORD kRtfChunk = 64 * 1024;

struct CloseFile {
    void operator()(HANDLE file) const noexcept { CloseHandle(file); }
};
using FileHandle = kernel::UniqueHandle<HANDLE, CloseFile>;

FileHandle OpenForReading(const char* fileName)
{
    if (!fileName)
        return FileHandle();
    const HANDLE opened = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    return FileHandle(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
}

// Appends up to `count` bytes of the file to `to`; false when none came (the end, or a read
// error, after which a short read imports what was read).
bool ReadMore(const FileHandle& file, std::string& to, DWORD count)
{
    const size_t had = to.size();
    to.resize(had + count);
    DWORD read = 0;
    if (!ReadFile(file.Get(), to.data() + had, count, &read, nullptr))
        read = 0;
    to.resize(had + read);
    return read > 0;
}

void ReadRest(const FileHandle& file, std::string& to)
{
    while (ReadMore(file, to, kRtfChunk)) { }
}

std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const char* fileName)
{
    const FileHandle file = OpenForReading(fileName);
    if (!file)
        return std::nullopt;
    std::string bytes;
    ReadRest(file, bytes);
    return bytes;
}

bool IsRtf(std::string_view bytes)
{
    return bytes.size() >= kRtfStartLength && strncasecmp(bytes.data(), kRtfStart, kRtfStartLength) == 0;
}

// Suppresses the flow's events for an import. Setting 0 first lifts the suppression, which
// makes the flow take the old mask again.
class EventsSuppressed {
public:
    explicit EventsSuppressed(DWord& flow)
        : m_flow(flow)
        , m_old(flow.GetEventMask())
    {
        flow.SetEventMask(m_old | EVENT_SUPPRESSED);
    }
    ~EventsSuppressed()
    {
        m_flow.SetEventMask(0);
        m_flow.SetEventMask(m_old);
    }
    EventsSuppressed(const EventsSuppressed&) = delete;
    EventsSuppressed& operator=(const EventsSuppressed&) = delete;

private:
    DWord& m_flow;
    int m_old;
};

} // namespace

unsigned DWord::GetText(const char* fileName, char* buffer, int* size)
{
    const auto bytes = ReadWholeFile(fileName);
    if (!bytes || !buffer || !size || *size < 1)
        return 0;
    // The text ends with a zero byte within the buffer; the size returned leaves it out.
    const size_t room = size_t(*size) - 1;
    std::string_view text = *bytes;
    std::string writeText;
    unsigned kind = 1;
    if (writefile::HasWriteHeader(Bytes(*bytes))) {
        const auto doc = writefile::Parse(Bytes(*bytes));
        if (!doc)
            return 0;
        for (const writefile::Paragraph& paragraph : doc->paragraphs)
            if (!paragraph.picture)
                writeText += doc->ParagraphText(paragraph);
        text = writeText;
        kind = 2;
    }
    const size_t length = std::min(room, text.size());
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    *size = int(length);
    return kind;
}

int DWord::ImportText(const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out)
{
    const FileHandle file = OpenForReading(fileName);
    if (!file || !part)
        return 0;
    std::string bytes;
    ReadMore(file, bytes, kKindBytes);
    EventsSuppressed quiet(*this);
    if (IsRtf(bytes)) {
        // The reader asks for the rest of the file piece by piece.
        auto more = [&file](std::string& input) { return ReadMore(file, input, kRtfChunk); };
        return richtext::ImportRtf(*this, bytes, more, mode, out);
    }
    ReadRest(file, bytes);
    fileimport::FlowWriter writer(*this, mode, out);
    if (writefile::HasWriteHeader(Bytes(bytes))) {
        const auto doc = writefile::Parse(Bytes(bytes));
        return doc ? fileimport::ImportWrite(*doc, *part, writer) : 0;
    }
    return fileimport::ImportPlainText(Bytes(bytes), *part, writer);
}
