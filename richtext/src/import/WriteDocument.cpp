#include "WriteDocument.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>

namespace writefile {

namespace {

constexpr uint16_t kIdentifiers[] = { 0xBE31, 0xBE32 };
constexpr uint16_t kToolWord = 0xAB00;
constexpr uint16_t kDefaultProperties = 0xFFFF;
constexpr uint16_t kFontTableGoesOn = 0xFFFF;
constexpr size_t kRunCountOffset = 127;
constexpr size_t kRunRecordSize = 6;
constexpr size_t kMaxFonts = 512; // font numbers have nine bits

struct Header {
    uint32_t textEnd = 0; // file position after the last character
    uint16_t paragraphPage = 0;
    uint16_t footnotePage = 0;
    uint16_t fontTablePage = 0;
    uint16_t pageCount = 0;
};

uint16_t WordAt(std::span<const uint8_t> bytes, size_t at)
{
    return kernel::LoadLE<uint16_t>(bytes.data() + at);
}

std::optional<Header> ReadHeader(std::span<const uint8_t> bytes)
{
    if (!HasWriteHeader(bytes))
        return kernel::Corrupt("not a Write file");
    Header h;
    h.textEnd = kernel::LoadLE<uint32_t>(bytes.data() + 14);
    h.paragraphPage = WordAt(bytes, 18);
    h.footnotePage = WordAt(bytes, 20);
    h.fontTablePage = WordAt(bytes, 28);
    h.pageCount = WordAt(bytes, 96);
    if (h.textEnd < kPageSize || h.textEnd > bytes.size())
        return kernel::Corrupt("Write text runs past the end of the file");
    return h;
}

std::optional<std::span<const uint8_t>> Page(std::span<const uint8_t> bytes, size_t page)
{
    if (page >= bytes.size() / kPageSize)
        return kernel::Corrupt("Write property page past the end of the file");
    return bytes.subspan(page * kPageSize, kPageSize);
}

// Calls add(begin, end, properties, propertiesSize) for every run of a property page, with file
// positions; the properties are the defaults overlaid with the run's record.
template <class Add>
bool ReadPropertyPage(std::span<const uint8_t> page, const uint8_t* defaults, size_t propsSize, Add&& add)
{
    const size_t runCount = page[kRunCountOffset];
    kernel::ByteReader in(page.first(kRunCountOffset));
    uint32_t first = 0;
    in.ReadU32LE(first);
    if (!in.FitsRecords(runCount, kRunRecordSize))
        return kernel::Corrupt("Write property page holds more runs than fit");
    uint32_t begin = first;
    for (size_t i = 0; i < runCount; ++i) {
        uint32_t limit = 0;
        uint16_t offset = 0;
        in.ReadU32LE(limit);
        in.ReadU16LE(offset);
        uint8_t props[kParaPropsSize];
        std::memcpy(props, defaults, propsSize);
        if (offset != kDefaultProperties) {
            const size_t at = 4 + size_t(offset);
            if (at >= kRunCountOffset || at + 1 + page[at] > kRunCountOffset)
                return kernel::Corrupt("Write property record runs past its page");
            std::memcpy(props, &page[at + 1], std::min<size_t>(page[at], propsSize));
        }
        add(begin, limit, props);
        begin = std::max(begin, limit);
    }
    return true;
}

// Keeps the runs sorted and apart: each starts no earlier than where the one before ended, and
// all lie within the text.
struct RangeCursor {
    uint32_t next = 0;
    uint32_t textLength = 0;

    bool Clip(uint32_t fileBegin, uint32_t fileLimit, uint32_t& begin, uint32_t& end)
    {
        const auto toText = [this](uint32_t position) {
            return std::min(position < kPageSize ? 0 : uint32_t(position - kPageSize), textLength);
        };
        begin = std::max(next, toText(fileBegin));
        end = toText(fileLimit);
        if (end <= begin)
            return false;
        next = end;
        return true;
    }
};

bool ReadCharacterRuns(std::span<const uint8_t> bytes, const Header& h, Document& doc)
{
    const CharRun defaults = Document::DefaultRun();
    RangeCursor cursor { 0, uint32_t(doc.text.size()) };
    for (size_t page = (h.textEnd + kPageSize - 1) / kPageSize; page < h.paragraphPage; ++page) {
        const auto bytesOfPage = Page(bytes, page);
        if (!bytesOfPage)
            return false;
        const bool ok = ReadPropertyPage(*bytesOfPage, defaults.props, kCharPropsSize,
            [&](uint32_t fileBegin, uint32_t fileLimit, const uint8_t* props) {
                CharRun run;
                if (!cursor.Clip(fileBegin, fileLimit, run.begin, run.end))
                    return;
                std::memcpy(run.props, props, kCharPropsSize);
                doc.runs.push_back(run);
            });
        if (!ok)
            return false;
    }
    return true;
}

bool ReadParagraphs(std::span<const uint8_t> bytes, const Header& h, Document& doc)
{
    uint8_t defaults[kParaPropsSize] {};
    defaults[10] = 240;
    RangeCursor cursor { 0, uint32_t(doc.text.size()) };
    for (size_t page = h.paragraphPage; page < h.footnotePage; ++page) {
        const auto bytesOfPage = Page(bytes, page);
        if (!bytesOfPage)
            return false;
        const bool ok = ReadPropertyPage(*bytesOfPage, defaults, kParaPropsSize,
            [&](uint32_t fileBegin, uint32_t fileLimit, const uint8_t* props) {
                Paragraph paragraph;
                if (!cursor.Clip(fileBegin, fileLimit, paragraph.begin, paragraph.end))
                    return;
                const uint8_t flags = props[16];
                paragraph.justification = props[1] & 3;
                paragraph.rightIndent = int16_t(kernel::LoadLE<uint16_t>(props + 4));
                paragraph.leftIndent = int16_t(kernel::LoadLE<uint16_t>(props + 6));
                paragraph.firstIndent = int16_t(kernel::LoadLE<uint16_t>(props + 8));
                paragraph.headerOrFooter = (flags & 6) != 0;
                paragraph.picture = (flags & 0x10) && !paragraph.headerOrFooter && flags != 0xFF;
                doc.paragraphs.push_back(paragraph);
            });
        if (!ok)
            return false;
    }
    return true;
}

// Entries {WORD size; BYTE family; zero-terminated name}; a size of 0xFFFF goes on at the next
// page, which starts with a count of its own.
bool ReadFontTable(std::span<const uint8_t> bytes, const Header& h, Document& doc)
{
    if (h.fontTablePage == h.pageCount)
        return true;
    for (size_t page = h.fontTablePage;; ++page) {
        const auto bytesOfPage = Page(bytes, page);
        if (!bytesOfPage)
            return false;
        kernel::ByteReader in(*bytesOfPage);
        uint16_t count = 0;
        in.ReadU16LE(count);
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t size = 0;
            if (!in.ReadU16LE(size))
                return kernel::Corrupt("Write font table runs past its page");
            if (size == kFontTableGoesOn)
                break;
            kernel::ByteReader entry;
            if (size == 0 || !in.ReadSubReader(size, entry))
                return kernel::Corrupt("Write font entry runs past its page");
            if (doc.fonts.size() == kMaxFonts)
                return kernel::Corrupt("Write font table too long");
            Font font;
            entry.ReadU8(font.family);
            const auto name = entry.Rest();
            const auto* chars = reinterpret_cast<const char*>(name.data());
            font.name.assign(chars, strnlen(chars, name.size()));
            doc.fonts.push_back(std::move(font));
            if (i + 1 == count)
                return true;
        }
        if (count == 0)
            return true;
    }
}

} // namespace

bool HasWriteHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kPageSize)
        return false;
    const uint16_t id = WordAt(bytes, 0);
    return std::ranges::find(kIdentifiers, id) != std::end(kIdentifiers) && WordAt(bytes, 4) == kToolWord;
}

CharRun Document::DefaultRun()
{
    CharRun run;
    run.props[2] = 24;
    return run;
}

CharRun Document::RunAt(uint32_t at) const
{
    auto after = std::ranges::upper_bound(runs, at, {}, &CharRun::begin);
    if (after != runs.begin() && at < std::prev(after)->end)
        return *std::prev(after);
    CharRun run = DefaultRun();
    run.begin = at;
    run.end = after == runs.end() ? uint32_t(text.size()) : after->begin;
    return run;
}

std::string Document::ParagraphText(const Paragraph& paragraph) const
{
    std::string out = text.substr(paragraph.begin, paragraph.end - paragraph.begin);
    if (paragraph.headerOrFooter)
        std::ranges::replace(out, '\x01', ' ');
    return out;
}

std::optional<Document> Parse(std::span<const uint8_t> bytes)
{
    const auto header = ReadHeader(bytes);
    if (!header)
        return std::nullopt;
    Document doc;
    const auto* text = reinterpret_cast<const char*>(bytes.data() + kPageSize);
    doc.text.assign(text, header->textEnd - kPageSize);
    if (!ReadCharacterRuns(bytes, *header, doc) || !ReadParagraphs(bytes, *header, doc)
        || !ReadFontTable(bytes, *header, doc))
        return std::nullopt;
    return doc;
}

} // namespace writefile
