// Reading the host's flow from its blocks: its list walked member by member, each piece read
// whole or the read stopped at its damage, named with what it cost; blocks and pieces the flow
// does not know passed over and named.
#include <wordhost/Flow.h>

#include "BlockSizes.h"
#include "Blocks.h"
#include "PieceRead.h"

#include <jvword32/DPoint.h>

#include <chunkio32/BlockList.h>
#include <pravane/kernel/Corruption.h>

#include <string>
#include <utility>

namespace wordhost {

namespace {

// The report of the outermost flow read on this thread: the flows of a table's cells, read
// inside it, name there what they pass over.
thread_local ReadReport* tOutermost = nullptr;
thread_local PieceRead* tPieceRead = nullptr;

class OutermostRead {
public:
    explicit OutermostRead(ReadReport& own)
        : m_nested(tOutermost != nullptr)
    {
        if (!m_nested)
            tOutermost = &own;
    }
    ~OutermostRead()
    {
        if (!m_nested)
            tOutermost = nullptr;
    }
    OutermostRead(const OutermostRead&) = delete;
    OutermostRead& operator=(const OutermostRead&) = delete;
    bool Nested() const { return m_nested; }

private:
    bool m_nested;
};

// Leaves the level a find entered, found or not.
class LeaveFind {
public:
    explicit LeaveFind(DRIFF& riff)
        : m_riff(riff)
    {
    }
    ~LeaveFind() { m_riff.ExitFromBlock(); }
    LeaveFind(const LeaveFind&) = delete;
    LeaveFind& operator=(const LeaveFind&) = delete;

private:
    DRIFF& m_riff;
};

// The kind each type the flow stores names; null for a type no flow stores.
const char* KindName(int type)
{
    switch (type) {
    case PIECE_TEXT:
        return "a text run";
    case PIECE_LINE_BREAK:
        return "a line break";
    case PIECE_PARAGRAPH:
        return "a paragraph mark";
    case PIECE_CLOSING:
        return "the closing mark";
    case PIECE_BOX:
        return "a box";
    case PIECE_TAB:
        return "a tab";
    case PIECE_TABLE:
        return "a table";
    default:
        return nullptr;
    }
}

std::string PieceName(int number, int type)
{
    const std::string piece = "piece " + std::to_string(number);
    if (type < 0)
        return piece;
    const char* kind = KindName(type);
    return kind ? piece + " (" + kind + ")" : piece + " (type " + std::to_string(type) + ")";
}

// Names the known blocks of another size in the flow and in the pieces read, its cells' among them.
void NameOddBlocks(DRIFF& riff, ReadReport& report, const std::string& where)
{
    for (const OddBlock& odd : OddSizedBlocks(riff)) {
        if (odd.piece > report.piecesRead)
            break;
        report.oddBlocks.push_back(where + ": "
            + (odd.piece ? PieceName(odd.piece, odd.pieceType) + ": " : "") + "its block "
            + chunkio::BlockName(odd.id) + " holds " + std::to_string(odd.size) + " bytes, not the "
            + std::to_string(odd.written) + " its writer stores; it was not read as stored");
    }
}

} // namespace

PieceRead::PieceRead()
    : m_outer(tPieceRead)
{
    tPieceRead = this;
}

PieceRead::~PieceRead()
{
    tPieceRead = m_outer;
}

std::vector<DWORD>* PassedOverInPiece()
{
    return tPieceRead ? &tPieceRead->m_passedOver : nullptr;
}

void NoteInPiece(std::string note)
{
    if (tPieceRead)
        tPieceRead->m_notes.push_back(std::move(note));
}

int Flow::Open(DRIFF& riff)
{
    m_lastRead = {};
    const OutermostRead outermost(m_lastRead);
    const char* damage
        = OpenMembers(riff, *tOutermost, outermost.Nested() ? "a table cell's flow" : "the flow");
    if (!outermost.Nested())
        NameOddBlocks(riff, m_lastRead, "the flow");
    GetCaretPosition().GoToHead();
    if (!damage)
        return 1;
    // Told again now that this read's listener is gone, so that whoever reads the flow hears it.
    kernel::ReportCorrupt(damage, __FILE__, __LINE__);
    return 0;
}

const char* Flow::OpenMembers(DRIFF& riff, ReadReport& report, const std::string& where)
{
    // Every damage below is reported: the read stops at the first one heard.
    kernel::FirstCorruption heard;
    const auto stop = [&](const char* fallback, const std::string& what, const char* cost) {
        const char* why = heard.What() ? heard.What() : fallback;
        m_lastRead.damage = where + ": " + what + " (" + why + "); " + cost;
        return why;
    };
    if (!chunkio::ChildrenFillIt(riff))
        return stop("members do not fill their parent", "the blocks around it do not step to their end",
            "nothing was read");
    const chunkio::Found list = chunkio::FindList(riff, "FLOW");
    const LeaveFind leave(riff);
    if (list != chunkio::Found::Block)
        return stop("the flow's list is missing",
            std::string("its list \"FLOW\" is ") + (list == chunkio::Found::Missing ? "missing" : "damaged"),
            "nothing was read");
    int special[4] = {};
    if (ReadInts(riff, "SAtr", special, 4))
        SetSpecialAttr(&special[0], &special[1], &special[2], &special[3]);
    chunkio::BlockList members(riff);
    int number = 0;
    int closedBy = 0; // the piece read as the closing mark
    while (members.Next()) {
        if (members.Kind() == BIO_LIST && members.Id() == riff.GetBlockID("PIEC")) {
            int type = -1;
            ++number;
            if (closedBy)
                return stop("a flow's closing mark is its last piece",
                    PieceName(closedBy, PIECE_CLOSING) + " is followed by piece " + std::to_string(number),
                    "the rest of the flow was not read");
            if (!OpenPiece(riff, report, where, number, &type, heard))
                return stop("its reader failed", PieceName(number, type) + " is damaged",
                    "it and the rest of the flow were not read");
            if (type == PIECE_CLOSING)
                closedBy = number;
            ++m_lastRead.piecesRead;
        } else if (members.Kind() == BIO_DATA && chunkio::HoldsListType(riff, "PIEC")) {
            // A known list replaced by an unknown block is damage, not a block to pass over.
            return stop("its LIST id is damaged",
                "piece " + std::to_string(number + 1) + "'s list is not a list",
                "it and the rest of the flow were not read");
        } else if (!chunkio::IsPrintableId(members.Id())) {
            // Read where no block starts, behind a damaged size or id: not another program's block.
            return stop("its id is not four printable characters",
                "the block " + chunkio::BlockName(members.Id()) + " after piece " + std::to_string(number)
                    + " is not a block",
                "it and the rest of the flow were not read");
        } else if (members.Kind() != BIO_DATA || members.Id() != riff.GetBlockID("SAtr")) {
            report.passedOver.push_back(
                chunkio::PassedOverNote(where, members.Id(), "after piece " + std::to_string(number)));
        }
    }
    if (members.Damaged())
        return stop("a member cannot be stepped to",
            "the block after piece " + std::to_string(number) + " cannot be stepped to",
            "the rest of the flow was not read");
    return nullptr;
}

bool Flow::OpenPiece(DRIFF& riff, ReadReport& report, const std::string& where, int number, int* type,
    const kernel::FirstCorruption& heard)
{
    // The type first, to name the piece should its blocks be damaged.
    const bool typed = ReadInts(riff, "Type", type, 1);
    if (!typed)
        *type = -1;
    // A type no flow stores is damage, not a piece of another kind: the kinds test by their bits.
    if (!typed || !KindName(*type)) {
        if (!chunkio::ChildrenWhole(riff))
            return false;
        return kernel::Corrupt(typed ? "its type is none a flow stores" : "a piece's Type cannot be read");
    }
    // Each piece's reader walks its list once, checking it as the walk does; what it passes over
    // is named here.
    const PieceRead read;
    const auto nameThePassedOver = [&] {
        for (const DWORD id : read.PassedOver())
            report.passedOver.push_back(chunkio::PassedOverNote(where, id, "in " + PieceName(number, *type)));
        for (const std::string& note : read.Notes())
            report.passedOver.push_back(where + ": " + PieceName(number, *type) + ": " + note);
    };
    if (*type == PIECE_CLOSING) {
        DPoint tail = GetCaretPosition();
        tail.GoToTail();
        if (!tail.GetPiece()->Open(riff) || heard.What())
            return false;
        nameThePassedOver();
        return true;
    }
    DPiece* piece = NewPiece(*type, nullptr, 0);
    if (!piece)
        return kernel::Corrupt("no piece of its kind could be made");
    // A piece read over damage its reader passes off (a text run's damaged attributes) is left out.
    if (!piece->Open(riff) || heard.What()) {
        delete piece;
        return false;
    }
    nameThePassedOver();
    // A mark entering the flow takes its neighbour's section; the stored one counts.
    const int section = *type == PIECE_PARAGRAPH ? static_cast<Mark*>(piece)->GetSectionNumber() : 0;
    if (!Append(piece)) {
        report.passedOver.push_back(
            where + ": " + PieceName(number, *type) + " has no place in it and was passed over");
        return true;
    }
    if (*type == PIECE_PARAGRAPH)
        static_cast<Mark*>(piece)->SetSectionNumber(section);
    return true;
}

} // namespace wordhost
