// The flow's file import entry points: RTF, Write or plain-text files (in UTF-16, UTF-8 or the
// code page), told apart by how they start, and the plain text of a Write or text file.
#include "FileImport.h"
#include "PlainTextEncoding.h"
#include "RtfReader.h"
#include "WholeFile.h"
#include "WriteDocument.h"

#include <jvword32/DWord.h>
#include <jvword32/ImportReport.h>
#include <jvword32/SelectText.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <strings.h>
#include <utility>

namespace {

constexpr char kRtfStart[] = "{\\rtf";
constexpr size_t kRtfStartLength = sizeof(kRtfStart) - 1;

// The start of a file, enough to tell RTF and Write files from plain text.
constexpr DWORD kKindBytes = 128;
// RTF is handed to the reader in pieces of this size as it asks for them.
constexpr DWORD kRtfChunk = 64 * 1024;

std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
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
    const auto bytes = richtext::ReadWholeFile(fileName);
    if (!bytes || !buffer || !size || *size < 1)
        return 0;
    // The text ends with a zero byte within the buffer; the size returned leaves it out.
    const size_t room = size_t(*size) - 1;
    std::string_view text = *bytes;
    std::string converted;
    unsigned kind = 1;
    if (writefile::HasWriteHeader(Bytes(*bytes))) {
        const auto doc = writefile::Parse(Bytes(*bytes));
        if (!doc)
            return 0;
        for (const writefile::Paragraph& paragraph : doc->paragraphs)
            if (!paragraph.picture)
                converted += doc->ParagraphText(paragraph);
        text = converted;
        kind = 2;
    } else {
        ImportReport unread; // this form has no way to tell of characters the page lacks
        converted = richtext::TextInAnsi(*bytes, unread);
        text = converted;
    }
    const size_t length = std::min(room, text.size());
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    *size = int(length);
    return kind;
}

int DWord::ImportText(const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out)
{
    ImportReport unread;
    return ImportTextReporting(*this, fileName, part, mode, out, unread);
}

int ImportTextReporting(
    DWord& flow, const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out, ImportReport& report)
{
    report = ImportReport {};
    const richtext::FileHandle file = richtext::OpenForReading(fileName);
    if (!file || !part)
        return 0;
    std::string bytes;
    richtext::ReadMore(file, bytes, kKindBytes);
    EventsSuppressed quiet(flow);
    if (IsRtf(bytes)) {
        // The reader asks for the rest of the file piece by piece.
        auto more = [&file](std::string& input) { return richtext::ReadMore(file, input, kRtfChunk); };
        return richtext::ImportRtf(flow, bytes, more, mode, out, &report);
    }
    while (richtext::ReadMore(file, bytes, kRtfChunk)) { }
    fileimport::FlowWriter writer(flow, mode, out);
    if (writefile::HasWriteHeader(Bytes(bytes))) {
        const auto doc = writefile::Parse(Bytes(bytes));
        return doc ? fileimport::ImportWrite(*doc, *part, writer) : 0;
    }
    // Text in UTF-16 or UTF-8 goes into the ANSI page the flow holds; other text is in it already.
    bytes = richtext::TextInAnsi(std::move(bytes), report);
    return fileimport::ImportPlainText(Bytes(bytes), *part, writer);
}
