// The flow's file import entry points: RTF, Write or plain-text files, told apart by how they
// start, and the plain text of a Write or text file.
#include "FileImport.h"
#include "WholeFile.h"
#include "WriteDocument.h"

#include <jvword32/DWord.h>
#include <jvword32/SelectText.h>
#include <pravane/kernel/Guards.h>
#include <win32/Files.h>
#include <win32/Memory.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <strings.h>
#include <vector>

namespace {

constexpr char kRtfStart[] = "{\\rtf";
constexpr size_t kRtfStartLength = sizeof(kRtfStart) - 1;

bool IsRtf(std::span<const uint8_t> bytes)
{
    return bytes.size() >= kRtfStartLength
        && strncasecmp(reinterpret_cast<const char*>(bytes.data()), kRtfStart, kRtfStartLength) == 0;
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

// Hands RTF to the memory-block reader in a block of its own, which ends with a zero byte.
int ImportRtfFile(DWord& flow, std::span<const uint8_t> bytes, UNDO_MODE mode, void** out)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + 1));
    if (!block)
        return 0;
    {
        kernel::GlobalLockGuard lock(block.Get());
        if (!lock)
            return 0;
        std::memcpy(lock.As<uint8_t>(), bytes.data(), bytes.size());
    }
    return flow.ImportText(block.Get(), mode, out) ? 1 : 0;
}

} // namespace

unsigned DWord::GetText(const char* fileName, char* buffer, int* size)
{
    const auto bytes = richtext::ReadWholeFile(fileName);
    if (!bytes || !buffer || !size || *size < 1)
        return 0;
    // The text ends with a zero byte within the buffer; the size returned leaves it out.
    const size_t room = size_t(*size) - 1;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string writeText;
    unsigned kind = 1;
    if (writefile::HasWriteHeader(*bytes)) {
        const auto doc = writefile::Parse(*bytes);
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
    const auto bytes = richtext::ReadWholeFile(fileName);
    if (!bytes || !part)
        return 0;
    EventsSuppressed quiet(*this);
    if (IsRtf(*bytes))
        return ImportRtfFile(*this, *bytes, mode, out);
    fileimport::FlowWriter writer(*this, mode, out);
    if (writefile::HasWriteHeader(*bytes)) {
        const auto doc = writefile::Parse(*bytes);
        return doc ? fileimport::ImportWrite(*doc, *part, writer) : 0;
    }
    return fileimport::ImportPlainText(*bytes, *part, writer);
}
