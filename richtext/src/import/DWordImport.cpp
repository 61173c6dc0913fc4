// The flow's import entry point for RTF from a memory block (the clipboard's), the one RTF
// import action the file import shares, and the words for what an import found damaged; the
// file forms are in DWordFileImport.cpp.
#include "RtfReader.h"

#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/ImportReport.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Guards.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int DWord::ImportText(HGLOBAL memory, UNDO_MODE mode, void** out)
{
    ImportReport unread;
    return ImportTextReporting(*this, memory, mode, out, unread);
}

int ImportTextReporting(DWord& flow, HGLOBAL memory, UNDO_MODE mode, void** out, ImportReport& report)
{
    report = ImportReport {};
    // The block is another program's: read within its size, never up to a zero it need not have.
    if (!memory)
        return 0;
    const SIZE_T size = GlobalSize(memory);
    const kernel::GlobalLockGuard lock(memory);
    if (!lock)
        return 0;
    return richtext::ImportRtf(flow, std::string_view(lock.As<const char>(), size), {}, mode, out, &report);
}

std::string DescribeImportDamage(const ImportDamage& damage)
{
    const std::string at = "byte " + std::to_string(damage.offset) + ": ";
    const std::string count = std::to_string(damage.count);
    switch (damage.kind) {
    case ImportDamage::Kind::BinaryCutShort:
        return at + "binary data runs " + count + " bytes past the end of the input";
    case ImportDamage::Kind::GroupsUnclosed:
        return at + "the input ends with " + count + (damage.count == 1 ? " group" : " groups")
            + " never closed";
    case ImportDamage::Kind::TableCellsRefused:
        return at + count + (damage.count == 1 ? " table cell" : " table cells") + " past the limit of "
            + std::to_string(DTable::kMaxCells) + " cells per table, read as text after the table";
    case ImportDamage::Kind::BinaryLengthNegative:
        return at + "binary data of a negative length (-" + count + "), read past as RTF";
    case ImportDamage::Kind::GroupsTooDeep:
        return at + count + (damage.count == 1 ? " group" : " groups") + " nested past the limit of "
            + std::to_string(richtext::kMaxRtfGroups) + " left out with the text inside";
    case ImportDamage::Kind::NotUtf8:
        return at + count + (damage.count == 1 ? " byte that is" : " bytes that are")
            + " not UTF-8, stored as \"?\"";
    case ImportDamage::Kind::MoreNotUtf8:
        return at + count
            + (damage.count == 1 ? " more byte from here on that is" : " more bytes from here on that are")
            + " not UTF-8, each stored as \"?\"";
    case ImportDamage::Kind::NotUtf16:
        return at + count + (damage.count == 1 ? " byte that is" : " bytes that are")
            + " not UTF-16 (a surrogate without its other half, or a last byte without its pair), a \"?\" "
              "stored for each unit";
    case ImportDamage::Kind::MoreNotUtf16:
        return at + count
            + (damage.count == 1 ? " more byte from here on that is" : " more bytes from here on that are")
            + " not UTF-16, a \"?\" stored for each unit";
    case ImportDamage::Kind::Utf8InCodePage:
        return at + count + (damage.count == 1 ? " byte" : " bytes")
            + " of UTF-8 in text whose bytes that are not UTF-8 outweigh it, read as the code page's";
    case ImportDamage::Kind::MoreUtf8InCodePage:
        return at + count + (damage.count == 1 ? " more byte" : " more bytes")
            + " of UTF-8 from here on, read as the code page's";
    case ImportDamage::Kind::BytesWithoutCharacter:
        return at + count
            + (damage.count == 1 ? " byte of the document's code page that makes"
                                 : " bytes of the document's code page that make")
            + " no character (a lead byte without its trail byte), left out; the first here";
    }
    return at + "damaged";
}

std::vector<std::string> DescribeImportLoss(const ImportReport& report)
{
    static constexpr const char* kPictureNames[] = { "Windows metafile", "bitmap", "PNG", "JPEG",
        "enhanced metafile", "device-independent bitmap", "other" };
    static constexpr const char* kTextNames[][2] = { { "footnote", "footnotes" }, { "header", "headers" },
        { "footer", "footers" }, { "annotation", "annotations" }, { "drawing", "drawings" },
        { "embedded object", "embedded objects" }, { "nested table", "nested tables" } };
    std::vector<std::string> lines;
    if (report.charactersLacking > 0) {
        std::string line = std::to_string(report.charactersLacking)
            + (report.charactersLacking == 1 ? " character" : " characters")
            + " the code page lacks, stored as \"?\" or the document's stand-in:";
        for (const uint32_t character : report.lackingCharacters) {
            char name[16];
            std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(character));
            line += name;
        }
        if (report.moreLacking)
            line += " ...";
        lines.push_back(std::move(line));
    }
    for (const PicturesLeftOut& pictures : report.picturesLeftOut) {
        lines.push_back(std::to_string(pictures.count) + " " + kPictureNames[static_cast<int>(pictures.kind)]
            + (pictures.count == 1 ? " picture" : " pictures") + " left out");
    }
    for (const TextsLeftOut& texts : report.textsLeftOut) {
        lines.push_back(std::to_string(texts.count) + " "
            + kTextNames[static_cast<int>(texts.kind)][texts.count == 1 ? 0 : 1]
            + (texts.kind == ImportTextKind::NestedTable ? " read as text" : " left out"));
    }
    static constexpr const char* kFormatNames[][2] = { { "header row read as a body row",
                                                           "header rows read as body rows" },
        { "paragraph's right indent left out", "paragraphs' right indents left out" },
        { "paragraph's line spacing left out", "paragraphs' line spacing left out" },
        { "run of hidden text shown", "runs of hidden text shown" },
        { "run's highlight or background colour left out", "runs' highlight or background colour left out" },
        { "run's capitals or small capitals left out", "runs' capitals or small capitals left out" } };
    for (const FormatsLeftOut& formats : report.formatsLeftOut) {
        lines.push_back(std::to_string(formats.count) + " "
            + kFormatNames[static_cast<int>(formats.kind)][formats.count == 1 ? 0 : 1]);
    }
    return lines;
}

namespace richtext {

int ImportRtf(DWord& flow, std::string_view text, RtfReader::MoreInputSource more, UNDO_MODE mode, void** out,
    ImportReport* report)
{
    DUndoState scope(mode, out, LoadEngineString(IDS_ACTION_IMPORT_TEXT).c_str(), &flow.GetCaretPosition());
    RtfReader reader(flow, scope.GetMode(), scope.GetHolder(), std::move(more));
    const bool read = reader.Read(text) != RtfReader::Result::NotRtf;
    const int inserted = reader.InsertedCount();
    scope.Exit(&flow, inserted, &flow.GetCaretPosition());
    if (report)
        reader.Report(*report);
    return read && inserted > 0;
}

} // namespace richtext
