// The RTF reader: reads RTF text in one pass and puts what it understands into a flow at its
// caret, as text runs with their character format (through the host's InsertFormattedText),
// line breaks, tabs, paragraph marks with their alignment, indents and list markers, and
// pictures (through the host's InsertObject, RtfPictures.cpp), and tables, nested ones as tables
// in their cells (RtfTables.cpp). The text of a text box or drawing object is read as paragraphs
// where it is anchored, and an embedded object's result where the object stands (RtfShapes.cpp).
// Styles, sections, headers, footers, notes and other destinations are read past without effect;
// the footnotes, headers, footers and annotations of the body, drawings without text and objects
// without a result are counted as left out. Text arrives in the ANSI code page the flow holds,
// whatever page the document names.
//
// RTF comes from outside: the reader works within the bytes it is given, keeps no recursion
// that the input can deepen, and reports damage instead of guessing past it.
#pragma once

#include "RtfCodePage.h"
#include "RtfLists.h"

#include <jvword32/ImportReport.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DHardBreak;
class DWord;
struct LOGFONTA;

namespace richtext {

// ASCII only, whatever the process's locale.
inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct RtfKeyword;
struct RtfTable;

// Deeper groups share their parent's state: real documents stay far below this, and a hostile
// one cannot make the reader's memory grow with its nesting.
inline constexpr size_t kMaxRtfGroups = 256;

class RtfReader {
public:
    enum class Result {
        Imported, // the whole input was read
        NotRtf, // the input does not start with "{\rtf"; nothing was inserted
        Damaged, // the input ends early (an open group, binary data cut short)
    };

    // Appends more input to its argument and answers true, or answers false at the end.
    using MoreInputSource = std::function<bool(std::string&)>;

    // Every insertion goes to `flow` with `mode` and `out`, so that the caller makes the whole
    // import one undo action. `more` (when given) feeds the input after the text given to Read.
    RtfReader(DWord& flow, UNDO_MODE mode, void** out, MoreInputSource more = {});
    virtual ~RtfReader();
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;

    Result Read(std::string_view text);
    // What was damaged and where, in the order it was met; empty unless Result::Damaged.
    const std::vector<ImportDamage>& Damage() const { return m_damage; }
    // The damage, the characters the flow's code page lacks, and the pictures and texts left out.
    void Report(ImportReport& report) const
    {
        report = m_losses;
        report.damage = m_damage;
    }
    // How many runs, marks, breaks, tabs and pictures went into the flow.
    int InsertedCount() const { return m_inserted; }

protected:
    // Asked for more input when the reader has used up what it has: appends it to `more` and
    // answers true, or answers false at the end of the input. The source given at construction
    // answers, when there is one.
    virtual bool MoreInput(std::string& more);

private:
    // Drawing: the group of a shape, drawing object or embedded object, whose properties and data
    // are read past but for the text or result it holds.
    enum class Destination { Body, Skipped, FontTable, ColourTable, Picture, ListText, Drawing };
    // A picture may come in two forms: the one in \shppict, and a stand-in for readers that
    // take no such pictures in the \nonshppict group after it.
    enum class PictureForm { Only, Shape, StandIn };
    enum class ShapeOutcome { None, Kept, LeftOut };
    // A shape (\shp, \shpgrp), drawing object (\do) or embedded object (\object) being read.
    struct Frame {
        size_t group = 0; // the index in m_groups of its own group
        bool object = false; // an embedded object; a shape or drawing object otherwise
        size_t textGroup = 0; // the group of its text while read, 0 when none
        bool textRead = false; // its \shptxt or \dptxbxtext: a \shprslt after it is a copy
        int insertedAt = 0; // m_inserted when it began
        uint64_t picturesAt = 0; // pictures left out when it began
    };

    // What a group carries and gives back when it closes.
    struct State {
        Destination destination = Destination::Body;
        bool bold = false, italic = false, underline = false, strike = false;
        int font = -1; // the \f number, -1 when none
        int halfPoints = 0; // \fs; 0 when none
        int colour = 0; // \cf; 0 is the automatic colour
        int skipAfterUnicode = 1; // \uc
        int align = 0, firstIndent = 0, leftIndent = 0; // twips for the indents
        PictureForm pictureForm = PictureForm::Only; // of a picture in the group
        int listLevel = 0; // \ilvl, which counts only for a paragraph in a list
        bool inList = false; // \ls: the paragraph belongs to a list
        int spaceBefore = 0, spaceAfter = 0; // \sb, \sa in twips
        // Read to be named as not kept: hidden text (\v), capitals (\caps, \scaps), highlight and
        // background colours and shading (\chcbpat, \chshdng); a paragraph's right indent (\ri)
        // and line spacing (\sl).
        bool hidden = false, capitals = false, smallCapitals = false;
        int highlight = 0, background = 0, shadingColour = 0, shading = 0;
        int rightIndent = 0, lineSpacing = 0;
        bool lineSpacingMultiple = false; // \slmult1: \sl in 240ths of a single line
        // The paragraph's table depth: 1 for \intbl, N for \itapN, 0 outside tables. A group
        // gives it back as it closes.
        int tableDepth = 0;
        // What \pard resets it to: in a text box's, drawing's, object's or field's text, the
        // depth where that text stands.
        int tableDepthOutside = 0;
        // The depth a text box's or drawing object's text stands at, which its own tables count
        // from (their \intbl is a table in the cell holding the box); 0 elsewhere.
        int tableBase = 0;
        // A \upr group, which gives its text twice: in the ANSI page, and in its \ud group as
        // Unicode. Where its text goes, whichever form is read.
        bool unicodePair = false;
        Destination pairFrom = Destination::Body;
    };
    struct Font {
        int number = 0;
        int family = 0;
        bool symbol = false;
        UINT codePage = 0; // of its character set, else its \cpg; 0: the document's
        UINT ownPage = 0; // its \cpg, which counts where its set names no page
        std::string name;
    };
    struct Picture {
        int kind = -1; // an IMPORT_KIND, -1 while unknown or unsupported
        ImportPictureKind named = ImportPictureKind::Other; // what it is, for the report
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 0, scaleY = 0;
        int planes = 0, bitsPerPixel = 0;
        std::string objectClass;
        std::string digits; // hexadecimal
    };

    // Appends more of the input to m_input: the text given to Read, then what MoreInput gives;
    // false at the end.
    bool Feed();
    bool AtEnd();
    char Next();
    // Where the reader stands, in bytes from the start of the whole input.
    uint64_t Offset() const { return m_dropped + m_position - std::min(m_replayed, m_dropped + m_position); }
    void ReadControl();
    void ReadControlWord();
    void ReadControlSymbol(char symbol);
    void Act(const RtfKeyword& word, std::string_view name, bool hasNumber, int number);
    void ActOnWord(const RtfKeyword& word, std::string_view name, bool hasNumber, int number);
    // A group past the depth kept that begins a destination is read past with the groups in it.
    void SkipDeepGroup();
    // The steps of Act for body text, each answering whether the word was its own.
    bool EnterDestination(const RtfKeyword& word, State& state);
    // Counts a footnote, header, footer or annotation of the body the reader reads past.
    void CountTextLeftOut(int id);
    // Whether a \* before the word asks to skip what this reader reads.
    bool ReadsStarred(int id) const;
    bool SetCharacterFormat(int id, bool on, int number, State& state);
    bool SetParagraphFormat(int id, int number, State& state);
    bool InsertSpecial(int id, bool body, int number, State& state);
    // The font and colour tables (RtfFormats.cpp).
    void ActInFontTable(int id, bool hasNumber, int number);
    void ActInColourTable(int id, int number);
    void AddFontTableText(char c);
    void AddColourTableText(char c);
    void ActInPicture(int id, int number);
    bool ReadBinary(long long count);
    void OpenGroup();
    void CloseGroup();
    void AddText(char c);
    // The characters (RtfCharacters.cpp). A byte of the document's code page: \'xx, a plain
    // byte past ASCII, or the second byte of a pair.
    void AddDocumentByte(unsigned char byte);
    // Names the bytes that wait for the rest of their character, when what comes is no byte of
    // text (a control word, a group, the end).
    void SettleWaitingBytes();
    void NoteBrokenBytes(int count, uint64_t at);
    void InsertUnicode(int number, const State& state);
    // \upr, and the \ud inside it: the Unicode form is read where it is given, else the ANSI one.
    void EnterUnicodePair(State& state);
    void EnterUnicodeForm(State& state);
    bool UnicodeFormAhead();
    void FlushRun();
    // Names the formatting of the run just inserted, or of the paragraph just formatted, that the
    // engine does not keep.
    void CountRunFormatLeftOut();
    void CountParagraphFormatLeftOut();
    void EndFontEntry();
    void EndParagraph();
    // Gives the open paragraph its format, or the plain one when its format waits.
    void FormatOpenParagraph();
    // The open paragraph's list level: \ilvl of a paragraph in a list (by \ls or its marker's
    // text), 0 for others (a writer gives headings an outline level there too).
    int ParagraphListLevel() const;
    // The first paragraph's format goes to the mark of the paragraph the caret stood in, as
    // steps of the import's undo action.
    void FormatCaretParagraph(const State& paragraph);
    // Inserts the mark a \par left waiting for content (so that a closing \par adds no empty
    // paragraph).
    void InsertWaitingMark();
    void InsertLineBreak();
    void InsertTab();
    void InsertPicture();
    // Inserts the picture read through the host; false when it was left out.
    bool KeepPicture();
    // \shppict and \nonshppict: a stand-in right after a picture that was kept is skipped.
    void EnterPictureForm(int id, State& state);
    // Counts a \shppict picture left out that no stand-in kept.
    void SettleShapePicture();
    // A \u character the code page lacks; the two halves of a surrogate pair count once. True
    // for the second half of a pair.
    bool NoteLackingUnit(int unit);
    void SettleHighSurrogate();
    // Whether the open paragraph holds anything the import put in.
    bool ParagraphHasContent() const { return !m_run.empty() || m_inserted != m_insertedAtParagraph; }
    // Gives the mark the waiting list marker (RtfLists.cpp); the undoable form records the change
    // as a step of the import.
    void ApplyListMarker(DHardBreak& mark);
    void ApplyListMarkerUndoably(DHardBreak& mark);
    void BuildFormat(LOGFONTA& format) const;
    // The font table's entry for a \f number; null when there is none.
    const Font* FontOf(int number) const;
    // The text of `state` is in a symbol font, whose bytes are its glyphs.
    bool InSymbolFont(const State& state) const;
    COLORREF ColourOf(int number) const;
    int ToFlowUnits(int twips);

    DWord& m_flow;
    UNDO_MODE m_mode;
    void** m_out;
    MoreInputSource m_more;

    std::string_view m_source; // of the text given to Read, what is not yet in m_input
    std::string m_input;
    size_t m_position = 0;
    uint64_t m_dropped = 0; // bytes of the input read and let go before m_input
    uint64_t m_tokenAt = 0; // where the character, symbol or word being read starts: damage is met there
    std::vector<State> m_groups;
    int m_unpushedDepth = 0; // groups deeper than the reader keeps, sharing their parent's state
    int m_skippingDeepFrom = 0; // the unpushed depth of the group being read past, 0 when none
    size_t m_deepGroupsSkipped = SIZE_MAX; // the damage entry counting them, once there is one
    int m_fallbackToSkip = 0; // characters after \u that stand in for it
    int m_lackingStandIn = 0; // characters after a \u the page lacks, which stand in for it
    RtfCodePage m_codePage;

    std::string m_run;
    State m_runState;
    std::vector<Font> m_fonts;
    Font m_fontEntry;
    int m_defaultFont = -1; // \deff: the font of text that names none
    std::vector<COLORREF> m_colours;
    COLORREF m_colourEntry = 0;
    bool m_colourGiven = false;
    Picture m_picture;
    std::string m_listText;
    std::string m_pendingListMarker;
    ListNumbers m_listNumbers;
    DHardBreak* m_openMark = nullptr; // the mark of the paragraph being read, when the import inserted it
    bool m_inCaretParagraph = true; // the paragraph being read is the one the caret stood in
    bool m_markWaiting = false; // a \par ended a paragraph of the flow; its mark waits for content

    int m_inserted = 0;
    std::vector<ImportDamage> m_damage;
    ImportReport m_losses; // characters the code page lacks, pictures and texts left out
    bool m_starred = false; // a \* came before the word being read
    Destination m_starredFrom = Destination::Body; // the group's destination before that \*
    ShapeOutcome m_shape = ShapeOutcome::None; // of the last \shppict picture
    ImportPictureKind m_shapeKind = ImportPictureKind::Other;
    // A stand-in follows its picture with nothing between: nothing inserted, no text read.
    int m_insertedAfterShape = 0;
    size_t m_runAfterShape = 0;
    int m_highSurrogate = 0; // the first half of a pair the code page lacks, waiting for its second
    uint64_t m_waitingAt = 0; // where the bytes waiting for the rest of their character begin
    size_t m_brokenBytes = SIZE_MAX; // the damage entry counting bytes that made no character
    int m_insertedAtParagraph = 0; // m_inserted when the open paragraph began

    // Shapes, drawing objects and embedded objects (RtfShapes.cpp).
    // A word that begins one, first in its own group; false for any other.
    bool EnterFrame(int id, State& state);
    // A word in one's group: where its text, result or fallback begins, or a shape of a group.
    void ActInDrawing(int id, State& state);
    void OpenFrame(bool object, State& state);
    // The text of a text box or drawing object: paragraphs of their own where it is anchored.
    void BeginFrameText(State& state);
    // A frame's text that begins its paragraph (the frame is anchored to the paragraph): held in
    // full, to be read once the paragraph ends, and read past now; false for any other.
    bool HoldFrameText(int id);
    // Puts the held text into the input where the reader stands, followed by `before`.
    void ReplayHeldFrameText(std::string_view before = {});
    std::string m_heldFrameText; // frames' texts to read after their anchor paragraph, as RTF
    uint64_t m_replayEnd = 0; // where the texts put back end: frames in them are not held again
    uint64_t m_replayed = 0; // bytes put back into the input, which offsets leave out
    // Before its group closes: a frame's text ends its last paragraph; a frame that gave
    // nothing is counted as left out.
    void CloseFrameGroup();
    std::vector<Frame> m_frames; // innermost last
    bool m_groupStart = false; // nothing read yet in the group just opened
    bool m_wordFirstInGroup = false; // the word being acted on is its group's first

    // Tables (RtfTables.cpp): content inside a table goes to the cell being read, content of a
    // nested table to the cell of the table inside that cell.
    bool ActInTable(int id, int number);
    // The depth of the table a row word or \cell, \nestcell, \row, \nestrow acts on: 1 the
    // outermost; past the depth the reader nests, 0.
    size_t RowWordDepth(int id) const;
    // The depth of the table whose cell content goes to (0 the flow), capped at the depth the
    // reader nests: the paragraph's, or an open cell's or row definition's deeper than that.
    size_t ContentDepth() const;
    // Before any content: opens the cells it belongs to, or ends the tables it follows.
    void EnterContent();
    // Makes the tables down to `depth` and opens their cells; false when a cell was refused.
    bool OpenCellsTo(size_t depth);
    // `forContent`: content comes for the cell (a merged cell's starts a paragraph of its own).
    void OpenCell(RtfTable& table, bool forContent);
    void CloseCell(RtfTable& table);
    // \cell or \nestcell, \row or \nestrow at a depth: the tables inside it end first.
    void EndCell(size_t depth);
    void EndRow(size_t depth);
    // A cell or row of a table nested past the depth the reader nests, read as text.
    void EndFlatCell(bool row);
    // Where the builder refused a cell: its text goes into the holder after the table.
    void SetRefusedCellApart(RtfTable& table);
    // The innermost table's rows built so far into its holder at its caret, the caret after
    // them; false when there were none or the holder refused them.
    bool InsertTable();
    // Ends the innermost table.
    void FinishTable(bool contentFollows);
    // As a text box's text ends: ends the tables inside it, and its paragraph's depth is the
    // anchor's again.
    void EndFrameTables();
    int TableDepth() const { return m_groups.back().tableDepth; }
    // A text read where it stands inside the group (a frame's text, a field's result): a
    // \pard in it keeps the table around it.
    void KeepTableAround(State& state) { state.tableDepthOutside = state.tableDepth; }
    // A \trowd that comes before its table's first cell: the table it begins, null when none.
    RtfTable* OpenTableForDefinition(size_t depth);
    // Before a row's first cell: takes the definition written for the row after its cells.
    void FindRowDefinitionAhead(RtfTable& table);
    // Makes the input hold the byte at `at` without letting go of any; false past its end.
    bool InputHolds(size_t at);
    // Counts a byte looked at ahead: false once looking ahead has taken its share of the input.
    bool WithinLookaheadBudget();
    DWord& Target();
    UNDO_MODE TargetMode();
    void** TargetOut();
    UNDO_MODE ModeFor(const DWord& flow) const { return &flow == &m_flow ? m_mode : UNDO_NONE; }
    void** OutFor(const DWord& flow) const { return &flow == &m_flow ? m_out : nullptr; }

    std::vector<std::unique_ptr<RtfTable>> m_tables; // the tables being read, outermost first
    uint64_t m_lookedAhead = 0; // bytes looked through for rows' definitions and \ud forms
    bool m_flatTableOpen = false; // a table nested too deep is being read as text
    uint64_t m_flatCellsEnded = 0; // of its row, since the last content: a tab each before the next
    bool m_flatRowEnded = false; // a paragraph before the next content
    bool m_openingCell = false; // a cell's first mark goes in
    // The paragraph ending is not the one whose format and list marker were read: that is a
    // cell's first paragraph, or the one holding a table, which ends as the content after it
    // comes. It takes the plain format; the marker waits for its own paragraph.
    bool m_formatWaits = false;
    // The last table inserted into the flow went into a paragraph of its own, after a \par.
    bool m_tableOwnsParagraph = false;
};

// Reads RTF into the flow at its caret as one "Import Text" action: `text`, then what `more`
// feeds. 1 when something was inserted; 0 for input that is not RTF or gave nothing.
// What was damaged, lacking or left out goes to `report` when given.
int ImportRtf(DWord& flow, std::string_view text, RtfReader::MoreInputSource more, UNDO_MODE mode, void** out,
    ImportReport* report = nullptr);

} // namespace richtext
