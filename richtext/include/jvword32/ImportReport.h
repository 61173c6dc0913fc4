// What an import met that it could not read or keep whole: each piece of damage with its kind and
// where in the input it lies, the characters the flow's code page lacks, and the pictures and
// texts (footnotes, headers...) left out, so that a caller can tell its user instead of passing
// over it. The import still puts in everything it could read.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class DWord;
struct SELECTTEXT;

struct ImportDamage {
    enum class Kind {
        BinaryCutShort, // \binN announces more bytes than the input holds; `count` are missing
        GroupsUnclosed, // the input ends with `count` groups still open
        TableCellsRefused, // `count` cells a table could not hold were read into the text after it
        BinaryLengthNegative, // \binN with N negative (`count` is -N): no data taken, read on as RTF
        GroupsTooDeep, // `count` groups past the depth the reader keeps began a destination: their
                       // content, and that of the groups inside them, was left out
        NotUtf8, // `count` bytes in a row that are no UTF-8 in text read as UTF-8, each stored as "?"
        MoreNotUtf8, // `count` more such bytes from here on, after those named one run at a time
        NotUtf16, // `count` bytes in a row that are no character in text read as UTF-16 (surrogates
                  // without their other half, or a last byte without its pair), a "?" for each unit
        MoreNotUtf16, // `count` more such bytes from here on, after those named one run at a time
        Utf8InCodePage, // `count` bytes in a row of well-formed UTF-8 in text read in the code page
                        // (its bad bytes outweigh them), each read as the page's character
        MoreUtf8InCodePage, // `count` more such bytes from here on, after those named a run at a time
        BytesWithoutCharacter, // `count` bytes, the first here, that make no character of their code
                               // page (a lead byte without its trail byte, a byte that begins no
                               // UTF-8 character), left out
    };
    Kind kind = Kind::GroupsUnclosed;
    uint64_t offset = 0; // bytes from the start of the input to where the damage was met
    uint64_t count = 0;

    bool operator==(const ImportDamage&) const = default;
};

// The kinds of picture an import can meet; a host keeps some of them.
enum class ImportPictureKind {
    Metafile,
    Bitmap,
    Png,
    Jpeg,
    EnhancedMetafile,
    DeviceIndependentBitmap,
    Other
};

// The texts of a document besides its body that an import leaves out, and the parts of the body
// it cannot keep as they are. An endnote counts as a footnote, and each of a section's headers
// (first page, left, right) as a header; a drawing is a shape or drawing object that gave neither
// text nor a picture, an embedded object one without a result to show; a nested table is one
// nested deeper than the import nests tables, read as text of the cell around it.
enum class ImportTextKind { Footnote, Header, Footer, Annotation, Drawing, EmbeddedObject, NestedTable };

// Formatting an import reads that the engine does not keep from it: a table's header rows (read
// as body rows), a paragraph's right indent or line spacing, a run's hidden text (shown), its
// highlight or background colour, its capitals or small capitals.
enum class ImportFormatKind { HeaderRow, RightIndent, LineSpacing, HiddenText, Highlight, Capitals };

// How many things of one kind an import left out.
template <class Kind>
struct LeftOutCount {
    Kind kind {};
    uint64_t count = 0;

    bool operator==(const LeftOutCount&) const = default;
};
using PicturesLeftOut = LeftOutCount<ImportPictureKind>;
using TextsLeftOut = LeftOutCount<ImportTextKind>;
using FormatsLeftOut = LeftOutCount<ImportFormatKind>;

struct ImportReport {
    // The characters named in `lackingCharacters` at most; the count goes on past them.
    static constexpr size_t kNamedCharacters = 16;

    std::vector<ImportDamage> damage; // in the order the reader met it
    // Characters the flow's ANSI code page lacks, each stored as "?" or as the stand-in the
    // document gave for it: how many, and the first distinct ones as Unicode code points.
    uint64_t charactersLacking = 0;
    std::vector<uint32_t> lackingCharacters;
    bool moreLacking = false; // other characters than those named
    // Pictures neither the import nor the host could keep, a count per kind in the order met; a
    // picture given in two forms counts once, as the kind of its first form.
    std::vector<PicturesLeftOut> picturesLeftOut;
    // Texts outside the body that the import does not read, a count per kind in the order met.
    std::vector<TextsLeftOut> textsLeftOut;
    // Formatting not kept, a count per kind in the order met: rows, paragraphs or runs that had it.
    std::vector<FormatsLeftOut> formatsLeftOut;

    bool IsDamaged() const { return !damage.empty(); }
    // Nothing damaged, lacking or left out.
    bool IsWhole() const
    {
        return damage.empty() && charactersLacking == 0 && picturesLeftOut.empty() && textsLeftOut.empty()
            && formatsLeftOut.empty();
    }
    // Counts a character the code page lacks.
    void AddLacking(uint32_t character)
    {
        ++charactersLacking;
        if (std::find(lackingCharacters.begin(), lackingCharacters.end(), character)
            != lackingCharacters.end())
            return;
        if (lackingCharacters.size() < kNamedCharacters)
            lackingCharacters.push_back(character);
        else
            moreLacking = true;
    }
    void AddPictureLeftOut(ImportPictureKind kind) { AddLeftOut(picturesLeftOut, kind); }
    void AddTextLeftOut(ImportTextKind kind) { AddLeftOut(textsLeftOut, kind); }
    void AddFormatLeftOut(ImportFormatKind kind) { AddLeftOut(formatsLeftOut, kind); }

private:
    template <class Kind>
    static void AddLeftOut(std::vector<LeftOutCount<Kind>>& counts, Kind kind)
    {
        auto entry = std::find_if(
            counts.begin(), counts.end(), [kind](const LeftOutCount<Kind>& c) { return c.kind == kind; });
        if (entry == counts.end())
            entry = counts.insert(entry, LeftOutCount<Kind> { kind, 0 });
        ++entry->count;
    }
};

// One line for a message, saying what was damaged and where ("byte 120: ...").
JVWORD32_API std::string DescribeImportDamage(const ImportDamage& damage);

// One line for a message about what the import could not keep: the characters the code page
// lacks ("3 characters the code page lacks, stored as \"?\": U+65E5 U+672C"), each kind of
// picture left out ("2 PNG pictures left out"), of text ("1 footnote left out", "1 nested
// table read as text") and of formatting ("2 header rows read as body rows"); none when it kept
// everything.
JVWORD32_API std::vector<std::string> DescribeImportLoss(const ImportReport& report);

// DWord::ImportText of a file or a memory block, answering the same, with what the import met
// damaged in `report` (emptied first).
JVWORD32_API int ImportTextReporting(
    DWord& flow, const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out, ImportReport& report);
JVWORD32_API int ImportTextReporting(
    DWord& flow, HGLOBAL memory, UNDO_MODE mode, void** out, ImportReport& report);
