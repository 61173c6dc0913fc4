#include "BlockSizes.h"

#include <chunkio32/BlockList.h>
#include <chunkio32/ChildReads.h>

#include <algorithm>
#include <iterator>

namespace wordhost {

namespace {

// Every block of a fixed size that the flow, its pieces and the engine's parts of them store; an id
// means the same wherever it stands.
constexpr struct {
    char id[5];
    DWORD size;
} kWrittenSizes[] = {
    { "SAtr", 16 }, // flow: alignment flags, header flag, column and row spans
    { "Type", 4 }, // piece: its kind
    { "BAtr", 8 }, // piece: protection and slot modes
    { "Algn", 4 }, { "Levl", 4 }, // box
    { "Size", 8 }, // box, table: width and height
    { "WAtr", 12 }, // word object: border, padding, spacing
    { "Tabl", 16 }, { "Capt", 4 }, { "CAlg", 4 }, { "Dimt", 8 }, // table
    { "Font", 12 }, { "Colr", 4 }, { "Deco", 8 }, { "Chst", 8 }, // text run
    { "PAtr", 32 }, { "Frst", 4 }, { "Bull", 8 }, { "BulF", 12 }, { "Numb", 16 }, { "NumF", 12 }, // mark
};

// A hostile file could nest lists until the stack runs out; the deepest document nests tables 32
// levels, each a few lists deep.
constexpr int kDeepestList = 512;

class OddSizeWalk {
public:
    explicit OddSizeWalk(DRIFF& riff)
        : m_riff(riff)
        , m_piece(riff.GetBlockID("PIEC"))
        , m_type(riff.GetBlockID("Type"))
    {
    }

    // The flow's own members, each piece's list walked through.
    void Flow()
    {
        chunkio::BlockList members(m_riff);
        while (members.Next()) {
            if (members.Kind() == BIO_LIST && members.Id() == m_piece) {
                ++m_number;
                m_pieceType = -1;
                List(1);
            } else if (members.Kind() == BIO_DATA) {
                Block(members.Id(), members.Size(), 0);
            }
        }
    }

    std::vector<OddBlock> found;

private:
    void List(int depth)
    {
        chunkio::BlockList children(m_riff);
        while (children.Next()) {
            if (children.Kind() == BIO_DATA) {
                if (depth == 1 && children.Id() == m_type)
                    chunkio::ReadInts(m_riff, children.Size(), &m_pieceType, 1);
                Block(children.Id(), children.Size(), m_number);
            } else if (depth < kDeepestList) {
                List(depth + 1);
            }
        }
    }

    void Block(DWORD id, DWORD size, int piece)
    {
        const DWORD written = WrittenSize(id);
        if (written != 0 && size != written)
            found.push_back({ piece, piece ? m_pieceType : -1, id, size, written });
    }

    DRIFF& m_riff;
    const DWORD m_piece;
    const DWORD m_type;
    int m_number = 0;
    int m_pieceType = -1;
};

} // namespace

DWORD WrittenSize(DWORD id)
{
    const auto known = std::find_if(std::begin(kWrittenSizes), std::end(kWrittenSizes),
        [&](const auto& block) { return BIO_GetBlockID(block.id) == id; });
    return known == std::end(kWrittenSizes) ? 0 : known->size;
}

std::vector<OddBlock> OddSizedBlocks(DRIFF& riff)
{
    OddSizeWalk walk(riff);
    if (chunkio::FindList(riff, "FLOW") == chunkio::Found::Block)
        walk.Flow();
    riff.ExitFromBlock();
    return std::move(walk.found);
}

} // namespace wordhost
