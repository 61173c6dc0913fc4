#include "RtfReader.h"
#include "FileImport.h"
#include "RtfKeywords.h"
#include "RtfTables.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DWord.h>

#include <win32/GdiText.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace richtext {

namespace {

constexpr size_t kMaxWordLength = 32;
// The reader steps back at most over the "{\rtf" it checks at the start.
constexpr size_t kKeptBehind = 8;
constexpr size_t kMaxListText = 13;

// Paragraph alignments as the paragraph marks hold them.
constexpr int kAlignLeft = 0, kAlignCentre = 6, kAlignJustify = 0x80, kAlignRight = 2;

int HexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool SameCharacterFormat(const auto& a, const auto& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike
        && a.font == b.font && a.halfPoints == b.halfPoints && a.colour == b.colour && a.hidden == b.hidden
        && a.capitals == b.capitals && a.smallCapitals == b.smallCapitals && a.highlight == b.highlight
        && a.background == b.background && a.shadingColour == b.shadingColour && a.shading == b.shading;
}

} // namespace

RtfReader::RtfReader(DWord& flow, UNDO_MODE mode, void** out, MoreInputSource more)
    : m_flow(flow)
    , m_mode(mode)
    , m_out(out)
    , m_more(std::move(more))
{
}

RtfReader::~RtfReader() = default;

bool RtfReader::MoreInput(std::string& more)
{
    return m_more && m_more(more);
}

bool RtfReader::Feed()
{
    // The text given to Read comes in pieces, so that what is put back into the input (a
    // frame's text held for the end of its paragraph) moves little of it.
    constexpr size_t kPiece = 64 * 1024;
    if (!m_source.empty()) {
        const size_t taken = std::min(m_source.size(), kPiece);
        m_input.append(m_source.substr(0, taken));
        m_source.remove_prefix(taken);
        return true;
    }
    const size_t had = m_input.size();
    return MoreInput(m_input) && m_input.size() != had;
}

bool RtfReader::AtEnd()
{
    while (m_position >= m_input.size()) {
        // What was read is dropped before more comes, but for the few bytes the reader may
        // step back over.
        if (m_position > kKeptBehind) {
            m_input.erase(0, m_position - kKeptBehind);
            m_dropped += m_position - kKeptBehind;
            m_position = kKeptBehind;
        }
        if (!Feed())
            return true;
    }
    return false;
}

char RtfReader::Next()
{
    return m_input[m_position++];
}

RtfReader::Result RtfReader::Read(std::string_view text)
{
    m_input.clear();
    m_source = text;
    m_position = 0;
    m_dropped = 0;
    m_damage.clear();
    m_losses = {};
    m_skippingDeepFrom = 0;
    m_deepGroupsSkipped = SIZE_MAX;
    m_heldFrameText.clear();
    m_replayEnd = m_replayed = 0;
    m_groups.assign(1, State {});
    while (!AtEnd() && std::strchr(" \t\r\n", m_input[m_position]))
        ++m_position;
    static constexpr std::string_view kHeader = "{\\rtf";
    for (size_t i = 0; i < kHeader.size(); ++i) {
        if (AtEnd() || Next() != kHeader[i])
            return Result::NotRtf;
    }
    m_position -= kHeader.size();

    bool documentClosed = false;
    // Frames' texts held for the end of their paragraph come before the document's end.
    while (!AtEnd() || (!m_heldFrameText.empty() && (ReplayHeldFrameText(), true))) {
        m_tokenAt = Offset();
        const char c = Next();
        if (c == '{') {
            OpenGroup();
        } else if (c == '}') {
            // The document's group closes: what follows is not RTF. It closes once the last
            // paragraph is settled, in the formatting the document gave it.
            documentClosed = m_groups.size() == 2 && m_unpushedDepth == 0;
            if (documentClosed && !m_heldFrameText.empty()) {
                ReplayHeldFrameText("}");
                documentClosed = false;
                continue;
            }
            if (documentClosed)
                break;
            CloseGroup();
        } else if (c == '\\') {
            ReadControl();
        } else if (c != '\r' && c != '\n') {
            // A byte past ASCII, or one after a lead byte, is of the document's page as \'xx is
            // (a picture's digits are no text of any page).
            const bool pageByte = static_cast<unsigned char>(c) >= 0x80
                && m_groups.back().destination != Destination::Picture;
            if (m_codePage.WaitsForTrailByte() || pageByte)
                AddDocumentByte(static_cast<unsigned char>(c));
            else
                AddText(c);
        }
    }
    SettleWaitingBytes();
    const bool endsWithTable = !m_tables.empty();
    while (!m_tables.empty())
        FinishTable(false);
    FlushRun();
    SettleShapePicture();
    SettleHighSurrogate();
    // A \par that closed the last paragraph formatted it; the mark it left waiting stays out. A
    // table's own paragraph takes no format of the cells read last.
    if (!m_markWaiting) {
        const bool waits = std::exchange(m_formatWaits, endsWithTable && m_tableOwnsParagraph);
        FormatOpenParagraph();
        m_formatWaits = waits;
    }
    if (documentClosed)
        CloseGroup();
    // Binary data cut short leaves its groups open too: the one report says enough.
    const bool cutShort = std::any_of(m_damage.begin(), m_damage.end(),
        [](const ImportDamage& d) { return d.kind == ImportDamage::Kind::BinaryCutShort; });
    if (!cutShort && m_groups.size() > 1)
        m_damage.push_back(
            { ImportDamage::Kind::GroupsUnclosed, Offset(), m_groups.size() - 1 + m_unpushedDepth });
    return m_damage.empty() ? Result::Imported : Result::Damaged;
}

void RtfReader::OpenGroup()
{
    SettleWaitingBytes();
    m_fallbackToSkip = 0;
    m_lackingStandIn = 0;
    m_starred = false;
    m_groupStart = true;
    if (m_groups.size() >= kMaxRtfGroups)
        ++m_unpushedDepth;
    else
        m_groups.push_back(m_groups.back());
}

void RtfReader::CloseGroup()
{
    SettleWaitingBytes();
    m_fallbackToSkip = 0;
    m_lackingStandIn = 0;
    m_starred = false;
    m_groupStart = false;
    if (m_unpushedDepth > 0) {
        if (m_unpushedDepth == m_skippingDeepFrom)
            m_skippingDeepFrom = 0;
        --m_unpushedDepth;
        return;
    }
    if (m_groups.size() <= 1)
        return;
    if (!m_frames.empty())
        CloseFrameGroup();
    const Destination closing = m_groups.back().destination;
    m_groups.pop_back();
    const bool destinationEnds = closing != m_groups.back().destination;
    switch (closing) {
    case Destination::FontTable:
        EndFontEntry(); // an entry's own group, or the table, ends
        break;
    case Destination::Picture:
        if (destinationEnds)
            InsertPicture();
        break;
    case Destination::ListText:
        if (destinationEnds)
            m_pendingListMarker = m_listText;
        break;
    default:
        break;
    }
}

void RtfReader::ReadControl()
{
    if (AtEnd())
        return;
    const char c = Next();
    if (IsAsciiLetter(c)) {
        --m_position;
        ReadControlWord();
    } else {
        ReadControlSymbol(c);
    }
}

void RtfReader::ReadControlWord()
{
    SettleWaitingBytes();
    // A control word is its letters, an optional signed number, and one blank that ends it.
    std::string name;
    while (!AtEnd() && IsAsciiLetter(m_input[m_position])) {
        const char c = Next();
        if (name.size() < kMaxWordLength)
            name += c;
    }
    bool negative = false;
    if (!AtEnd() && m_input[m_position] == '-') {
        ++m_position;
        if (!AtEnd() && IsAsciiDigit(m_input[m_position]))
            negative = true;
        else
            --m_position; // a hyphen of the text
    }
    bool hasNumber = false;
    long long number = 0;
    while (!AtEnd() && IsAsciiDigit(m_input[m_position])) {
        hasNumber = true;
        number = std::min<long long>(number * 10 + (Next() - '0'), INT_MAX);
    }
    if (!AtEnd() && m_input[m_position] == ' ')
        ++m_position;
    m_fallbackToSkip = 0;
    m_lackingStandIn = 0;
    const RtfKeyword word = FindRtfKeyword(name);
    m_wordFirstInGroup = std::exchange(m_groupStart, false);
    // A \* asks a reader that does not know the word to skip the group; this one knows some,
    // and counts the texts it leaves out (footnotes come starred).
    if (std::exchange(m_starred, false)) {
        if (word.id == RTF_UD)
            EnterUnicodeForm(m_groups.back());
        else if (m_starredFrom == Destination::Body && ReadsStarred(word.id))
            m_groups.back().destination = Destination::Body;
        else if (m_starredFrom == Destination::Body)
            CountTextLeftOut(word.id);
        else if (m_starredFrom == Destination::Drawing && word.id == RTF_SHPINST)
            m_groups.back().destination = Destination::Drawing; // where a shape's text is
    }
    if (word.id != RTF_UNKNOWN)
        Act(word, name, hasNumber, static_cast<int>(negative ? -number : number));
}

void RtfReader::ReadControlSymbol(char symbol)
{
    State& state = m_groups.back();
    if (m_skippingDeepFrom > 0 && symbol != '\'')
        return;
    if (symbol != '\'' && symbol != '\\' && symbol != '{' && symbol != '}')
        SettleWaitingBytes();
    switch (symbol) {
    case '\'': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && !AtEnd() && HexValue(m_input[m_position]) >= 0) {
            value = value * 16 + HexValue(Next());
            ++digits;
        }
        if (digits > 0)
            AddDocumentByte(static_cast<unsigned char>(value));
        break;
    }
    case '\\':
    case '{':
    case '}':
        // After a lead byte, the escaped symbol is its trail byte.
        if (m_codePage.WaitsForTrailByte())
            AddDocumentByte(static_cast<unsigned char>(symbol));
        else
            AddText(symbol);
        break;
    case '~':
        AddText(static_cast<char>(0xA0));
        break;
    case '_':
        AddText('-');
        break;
    case '*':
        if (m_unpushedDepth > 0) {
            SkipDeepGroup();
            break;
        }
        m_starred = true;
        m_starredFrom = state.destination;
        state.destination = Destination::Skipped; // a destination this reader need not know
        break;
    case '\r':
    case '\n':
        if (state.destination == Destination::Body)
            InsertSpecial(RTF_PAR, true, 0, state);
        break;
    case '\t':
        if (state.destination == Destination::Body)
            InsertTab();
        break;
    default:
        break; // the optional hyphen and the symbols of other features
    }
}

void RtfReader::Act(const RtfKeyword& word, std::string_view name, bool hasNumber, int number)
{
    if (m_skippingDeepFrom > 0 && word.id != RTF_BIN)
        return;
    // A group past the depth kept shares its parent's state: a destination it begins cannot end
    // with it, so the group is left out instead, and named.
    const Destination before = m_groups.back().destination;
    ActOnWord(word, name, hasNumber, number);
    if (m_unpushedDepth > 0 && m_groups.back().destination != before) {
        m_groups.back().destination = before;
        SkipDeepGroup();
    }
}

void RtfReader::SkipDeepGroup()
{
    if (m_skippingDeepFrom > 0)
        return;
    m_skippingDeepFrom = m_unpushedDepth;
    if (m_deepGroupsSkipped == SIZE_MAX) {
        m_deepGroupsSkipped = m_damage.size();
        m_damage.push_back({ ImportDamage::Kind::GroupsTooDeep, m_tokenAt, 0 });
    }
    ++m_damage[m_deepGroupsSkipped].count;
}

void RtfReader::ActOnWord(const RtfKeyword& word, std::string_view name, bool hasNumber, int number)
{
    if (word.id == RTF_BIN) {
        if (number < 0)
            m_damage.push_back(
                { ImportDamage::Kind::BinaryLengthNegative, m_tokenAt, uint64_t(-int64_t(number)) });
        ReadBinary(hasNumber ? number : 0);
        return;
    }
    State& state = m_groups.back();
    switch (state.destination) {
    case Destination::Skipped:
        return;
    case Destination::FontTable:
        ActInFontTable(word.id, hasNumber, number);
        return;
    case Destination::ColourTable:
        ActInColourTable(word.id, number);
        return;
    case Destination::Picture:
        ActInPicture(word.id, number);
        return;
    case Destination::Drawing:
        ActInDrawing(word.id, state);
        return;
    case Destination::Body:
    case Destination::ListText:
        break;
    }
    if (word.id == RTF_SHPPICT || word.id == RTF_NONSHPPICT) {
        EnterPictureForm(word.id, state);
        return;
    }
    if (state.destination == Destination::Body && EnterFrame(word.id, state))
        return;
    if (EnterDestination(word, state))
        return;
    const bool body = state.destination == Destination::Body;
    const bool endsCell
        = word.id == RTF_CELL || word.id == RTF_NESTCELL || word.id == RTF_ROW || word.id == RTF_NESTROW;
    if (body && endsCell && !m_heldFrameText.empty()) {
        // The held frames' texts belong to the cell's paragraph: read them before the cell ends.
        ReplayHeldFrameText("\\" + std::string(name) + " ");
        return;
    }
    if (body && ActInTable(word.id, number))
        return;
    const bool on = !hasNumber || number != 0;
    if (SetCharacterFormat(word.id, on, number, state) || SetParagraphFormat(word.id, number, state)
        || InsertSpecial(word.id, body, number, state))
        return;
    // The underline kinds (dotted, double, word...) all underline here.
    if (name.starts_with("ul"))
        state.underline = on;
}

bool RtfReader::EnterDestination(const RtfKeyword& word, State& state)
{
    switch (word.kind) {
    case RtfKind::SkippedDestination:
        if (word.id == RTF_UPR)
            EnterUnicodePair(state);
        else if (word.id == RTF_UD)
            EnterUnicodeForm(state);
        else if (word.id == RTF_PNTEXT || word.id == RTF_LISTTEXT) {
            state.destination = Destination::ListText;
            m_listText.clear();
        } else if (word.id == RTF_FIELD || word.id == RTF_FLDRSLT) {
            KeepTableAround(state);
        } else {
            // A field's result is the text it shows; everything else is not body text.
            if (state.destination == Destination::Body)
                CountTextLeftOut(word.id);
            state.destination = Destination::Skipped;
        }
        return true;
    case RtfKind::StyleSheet:
    case RtfKind::Information:
        state.destination = Destination::Skipped;
        return true;
    case RtfKind::FontTable:
        state.destination = Destination::FontTable;
        m_fonts.clear();
        m_fontEntry = {};
        return true;
    case RtfKind::ColourTable:
        state.destination = Destination::ColourTable;
        m_colours.clear();
        m_colourEntry = 0;
        m_colourGiven = false;
        return true;
    case RtfKind::Picture:
        state.destination = Destination::Picture;
        m_picture = {};
        return true;
    default:
        return false;
    }
}

bool RtfReader::ReadsStarred(int id) const
{
    // A nested row's definition counts inside a nested table only.
    return id == RTF_SHPPICT || id == RTF_DO
        || (id == RTF_NESTTABLEPROPS && TableDepth() >= m_groups.back().tableBase + 2);
}

void RtfReader::CountTextLeftOut(int id)
{
    static constexpr struct {
        int id;
        ImportTextKind kind;
    } kTexts[] = { { RTF_FOOTNOTE, ImportTextKind::Footnote }, { RTF_HEADER, ImportTextKind::Header },
        { RTF_HEADERF, ImportTextKind::Header }, { RTF_HEADERL, ImportTextKind::Header },
        { RTF_HEADERR, ImportTextKind::Header }, { RTF_FOOTER, ImportTextKind::Footer },
        { RTF_FOOTERF, ImportTextKind::Footer }, { RTF_FOOTERL, ImportTextKind::Footer },
        { RTF_FOOTERR, ImportTextKind::Footer }, { RTF_ANNOTATION, ImportTextKind::Annotation } };
    for (const auto& text : kTexts) {
        if (text.id == id)
            m_losses.AddTextLeftOut(text.kind);
    }
}

bool RtfReader::SetCharacterFormat(int id, bool on, int number, State& state)
{
    switch (id) {
    case RTF_B:
        state.bold = on;
        return true;
    case RTF_I:
        state.italic = on;
        return true;
    case RTF_STRIKE:
        state.strike = on;
        return true;
    case RTF_ULNONE:
        state.underline = false;
        return true;
    case RTF_V:
        state.hidden = on;
        return true;
    case RTF_CAPS:
        state.capitals = on;
        return true;
    case RTF_SCAPS:
        state.smallCapitals = on;
        return true;
    case RTF_HIGHLIGHT:
        state.highlight = number;
        return true;
    case RTF_CB:
        state.background = number;
        return true;
    case RTF_CHCBPAT:
        state.shadingColour = number;
        return true;
    case RTF_CHSHDNG:
        state.shading = number;
        return true;
    case RTF_PLAIN:
        state.bold = state.italic = state.underline = state.strike = false;
        state.hidden = state.capitals = state.smallCapitals = false;
        state.highlight = state.background = state.shadingColour = state.shading = 0;
        state.font = -1;
        state.halfPoints = 0;
        state.colour = 0;
        return true;
    case RTF_F:
        state.font = number;
        return true;
    case RTF_FS:
        state.halfPoints = std::max(number, 0);
        return true;
    case RTF_CF:
        state.colour = number;
        return true;
    default:
        return false;
    }
}

bool RtfReader::SetParagraphFormat(int id, int number, State& state)
{
    switch (id) {
    case RTF_PARD:
        state.align = kAlignLeft;
        state.firstIndent = state.leftIndent = state.listLevel = 0;
        state.inList = false;
        state.spaceBefore = state.spaceAfter = 0;
        state.rightIndent = state.lineSpacing = 0;
        state.lineSpacingMultiple = false;
        return true;
    case RTF_SLMULT:
        state.lineSpacingMultiple = number != 0;
        return true;
    case RTF_RI:
        state.rightIndent = number;
        return true;
    case RTF_SL:
        state.lineSpacing = number;
        return true;
    case RTF_ILVL:
        state.listLevel = std::max(number, 0);
        return true;
    case RTF_LS:
        state.inList = number > 0; // list overrides count from 1
        return true;
    case RTF_SB:
        state.spaceBefore = std::max(number, 0);
        return true;
    case RTF_SA:
        state.spaceAfter = std::max(number, 0);
        return true;
    case RTF_QL:
        state.align = kAlignLeft;
        return true;
    case RTF_QC:
        state.align = kAlignCentre;
        return true;
    case RTF_QJ:
        state.align = kAlignJustify;
        return true;
    case RTF_QR:
        state.align = kAlignRight;
        return true;
    case RTF_LI:
        state.leftIndent = number;
        return true;
    case RTF_FI:
        state.firstIndent = number;
        return true;
    default:
        return false;
    }
}

bool RtfReader::InsertSpecial(int id, bool body, int number, State& state)
{
    // The typographic characters, in the ANSI page as \u gives them.
    static constexpr struct {
        int id;
        uint16_t unicode;
    } kCharacters[] = { { RTF_EMDASH, 0x2014 }, { RTF_ENDASH, 0x2013 }, { RTF_LQUOTE, 0x2018 },
        { RTF_RQUOTE, 0x2019 }, { RTF_LDBLQUOTE, 0x201C }, { RTF_RDBLQUOTE, 0x201D }, { RTF_BULLET, 0x2022 },
        { RTF_EMSPACE, ' ' }, { RTF_ENSPACE, ' ' } };
    switch (id) {
    case RTF_PAR:
        if (body)
            EndParagraph();
        if (body && !m_heldFrameText.empty())
            ReplayHeldFrameText(); // the frames anchored to the paragraph follow it
        return true;
    case RTF_LINE:
        if (body)
            InsertLineBreak();
        return true;
    case RTF_TAB:
        if (body)
            InsertTab(); // in a list marker's text it only parts the marker from the paragraph
        return true;
    case RTF_UC:
        state.skipAfterUnicode = std::clamp(number, 0, 8);
        return true;
    case RTF_U:
        InsertUnicode(number, state);
        return true;
    case RTF_ANSICPG:
        m_codePage.SetDocumentPage(number); // a page the platform lacks leaves the bytes as they are
        return true;
    case RTF_MAC:
        m_codePage.SetDocumentPage(kMacRomanPage);
        return true;
    case RTF_PC:
        m_codePage.SetDocumentPage(kDosPage);
        return true;
    case RTF_PCA:
        m_codePage.SetDocumentPage(kDosLatinPage);
        return true;
    case RTF_DEFF:
        m_defaultFont = number;
        return true;
    default:
        for (const auto& character : kCharacters) {
            if (character.id == id) {
                const std::string ansi = RtfCodePage::FromUnicode(character.unicode);
                if (ansi.empty() && body)
                    m_losses.AddLacking(character.unicode);
                for (const char c : ansi.empty() ? std::string("?") : ansi)
                    AddText(c);
                return true;
            }
        }
        return false;
    }
}

bool RtfReader::ReadBinary(long long count)
{
    // Exactly `count` raw bytes follow, whatever they hold; in a picture they are its data.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool keep = m_groups.back().destination == Destination::Picture;
    for (long long i = 0; i < count; ++i) {
        if (AtEnd()) {
            m_damage.push_back({ ImportDamage::Kind::BinaryCutShort, m_tokenAt, uint64_t(count - i) });
            return false;
        }
        const auto byte = static_cast<unsigned char>(Next());
        if (keep) {
            m_picture.digits += kHex[byte >> 4];
            m_picture.digits += kHex[byte & 15];
        }
    }
    return true;
}

void RtfReader::AddText(char c)
{
    m_groupStart = false;
    if (m_skippingDeepFrom > 0)
        return;
    if (m_lackingStandIn > 0)
        --m_lackingStandIn;
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    const State& state = m_groups.back();
    switch (state.destination) {
    case Destination::Body:
        if (c == '\t') {
            InsertTab();
            return;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return; // control bytes are not text
        EnterContent();
        if (!m_run.empty() && !SameCharacterFormat(m_runState, state))
            FlushRun();
        if (m_run.empty())
            m_runState = state;
        m_run += c;
        break;
    case Destination::ListText:
        if (static_cast<unsigned char>(c) >= 0x20 && m_listText.size() < kMaxListText)
            m_listText += c;
        break;
    case Destination::FontTable:
        AddFontTableText(c);
        break;
    case Destination::ColourTable:
        AddColourTableText(c);
        break;
    case Destination::Picture:
        if (HexValue(c) >= 0)
            m_picture.digits += c;
        break;
    case Destination::Skipped:
    case Destination::Drawing:
        break;
    }
}

void RtfReader::FlushRun()
{
    if (m_run.empty())
        return;
    InsertWaitingMark();
    LOGFONTA format;
    BuildFormat(format);
    Target().InsertFormattedText(m_run.data(), static_cast<int>(m_run.size()), &format,
        ColourOf(m_runState.colour), TargetMode(), TargetOut());
    ++m_inserted;
    m_run.clear();
    CountRunFormatLeftOut();
}

void RtfReader::CountRunFormatLeftOut()
{
    const State& run = m_runState;
    if (run.hidden)
        m_losses.AddFormatLeftOut(ImportFormatKind::HiddenText);
    // A writer may give a highlight as shading: its fill colour, or a share of the pattern's.
    if (run.highlight != 0 || run.background != 0 || run.shadingColour != 0 || run.shading > 0)
        m_losses.AddFormatLeftOut(ImportFormatKind::Highlight);
    if (run.capitals || run.smallCapitals)
        m_losses.AddFormatLeftOut(ImportFormatKind::Capitals);
}

void RtfReader::CountParagraphFormatLeftOut()
{
    const State& paragraph = m_groups.back();
    if (paragraph.rightIndent != 0)
        m_losses.AddFormatLeftOut(ImportFormatKind::RightIndent);
    // Single spacing is what the engine shows.
    constexpr int kSingleLine = 240;
    if (paragraph.lineSpacing != 0
        && !(paragraph.lineSpacingMultiple && paragraph.lineSpacing == kSingleLine))
        m_losses.AddFormatLeftOut(ImportFormatKind::LineSpacing);
}

int RtfReader::ToFlowUnits(int twips)
{
    return fileimport::TwipsToFlowUnits(m_flow, twips);
}

} // namespace richtext
