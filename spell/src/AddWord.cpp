// Adding a word to a writable dictionary in place: the insertion walk, chains of new nodes and
// the shift that opens a gap in the node array while keeping every link pointing right.
#include "Operations.h"

#include "Alphabet.h"
#include "Engine.h"

#include <algorithm>
#include <vector>

namespace spell {

namespace {

constexpr int32_t kShiftChunk = 2048; // nodes per read and write while shifting
constexpr int kMaxDepth = kMaxWord + 1;

enum class LinkFix { Everywhere, Subtree };

class Inserter {
public:
    Inserter(Engine& engine, Dictionary& dict)
        : m_engine(engine)
        , m_dict(dict)
    {
    }

    bool Insert(std::string_view word, LinkFix fix)
    {
        m_fix = fix;
        int32_t group = 1;
        while (!word.empty()) {
            const int32_t f = FindLetter(group, CodeOf(word.front()));
            if (f == 0)
                return InsertChain(group, word) != 0;
            word.remove_prefix(1);
            DictNode node = Read(f);
            if (word.empty()) {
                node.letter |= kWordEnd;
                return m_dict.WriteNode(f, node);
            }
            if (m_dict.LinkValid(node.child)) {
                group = node.child;
                continue;
            }
            if (!AppendGroup(f, word))
                return false;
            return true;
        }
        return true;
    }

    // For dictionaries whose groups may have several parents: every group below the root on the
    // word's path is first copied to the end of the file and relinked from its (already private)
    // parent, so the change reaches no other word.
    bool InsertCopying(std::string_view word)
    {
        m_fix = LinkFix::Everywhere;
        int32_t group = 1;
        int32_t parent = 0;
        while (!word.empty()) {
            if (parent != 0) {
                group = CopyGroup(group);
                if (group == 0)
                    return false;
                DictNode p = Read(parent);
                p.child = static_cast<uint16_t>(group);
                if (!m_dict.WriteNode(parent, p))
                    return false;
            }
            const int32_t f = FindLetter(group, CodeOf(word.front()));
            if (f == 0)
                return InsertChain(group, word) != 0;
            word.remove_prefix(1);
            DictNode node = Read(f);
            if (word.empty()) {
                node.letter |= kWordEnd;
                return m_dict.WriteNode(f, node);
            }
            if (!m_dict.LinkValid(node.child))
                return AppendGroup(f, word);
            parent = f;
            group = node.child;
        }
        return true;
    }

private:
    DictNode Read(int32_t n) { return m_engine.ReadNode(m_dict, n); }
    int32_t& Last() { return m_dict.header.last; }

    // Codes are compared, as the lookup does, so every stored letter can be found again.
    int32_t FindLetter(int32_t group, uint8_t code)
    {
        int32_t found = 0;
        ForEachInGroup(m_engine, m_dict, group, [&](int32_t n, DictNode node) {
            if (node.Code() != code)
                return true;
            found = n;
            return false;
        });
        return found;
    }

    // A childless node f gets the rest of the word as a new group of its own at the end.
    bool AppendGroup(int32_t f, std::string_view rest)
    {
        const int32_t g = InsertChain(Last() + 1, rest);
        if (g == 0)
            return false;
        DictNode node = Read(f);
        node.child = static_cast<uint16_t>(g);
        DictNode head = Read(g);
        head.letter |= kLastInGroup;
        return m_dict.WriteNode(f, node) && m_dict.WriteNode(g, head);
    }

    // Writes rest as a chain starting at node a (the first node of a group, or L + 1).
    int32_t InsertChain(int32_t a, std::string_view rest)
    {
        if (!MakeRoom(a))
            return 0;
        if (rest.size() == 1) {
            m_dict.WriteNode(a, DictNode { 0, static_cast<uint8_t>(CodeOf(rest[0]) | kWordEnd) });
            return a;
        }
        m_dict.WriteNode(a, DictNode { static_cast<uint16_t>(Last() + 1), CodeOf(rest[0]) });
        for (size_t i = 1; i < rest.size(); ++i) {
            ++Last();
            const bool final = i + 1 == rest.size();
            const DictNode node { static_cast<uint16_t>(final ? 0 : Last() + 1),
                static_cast<uint8_t>(CodeOf(rest[i]) | kLastInGroup | (final ? kWordEnd : 0)) };
            m_dict.WriteNode(Last(), node);
        }
        return a;
    }

    // Opens a gap at node a: nodes a..L move up by one and the links past a follow them.
    bool MakeRoom(int32_t a)
    {
        if (a > Last()) {
            ++Last();
            return true;
        }
        // Taken before anything moves: without it the word is not added at all.
        std::vector<uint8_t> buffer(static_cast<size_t>(kShiftChunk) * kNodeSize);
        const bool bumpMoved = m_fix == LinkFix::Everywhere;
        for (int32_t top = Last(); top >= a;) {
            const int32_t first = std::max(a, top - kShiftChunk + 1);
            const std::span<uint8_t> chunk(buffer.data(), static_cast<size_t>(top - first + 1) * kNodeSize);
            if (!m_dict.ReadNodes(first, chunk))
                return false;
            if (bumpMoved)
                BumpLinks(chunk, a);
            if (!m_dict.WriteNodes(first + 1, chunk))
                return false;
            top = first - 1;
        }
        m_dict.WriteNode(a, DictNode {});
        if (m_fix == LinkFix::Everywhere)
            FixLinksBefore(a, buffer);
        else
            FixSubtree(GroupHolding(a), a, 0);
        ++Last();
        return true;
    }

    // Every link past a in the nodes before a, read and written a chunk at a time.
    void FixLinksBefore(int32_t a, std::vector<uint8_t>& buffer)
    {
        for (int32_t first = 1; first < a; first += kShiftChunk) {
            const int32_t count = std::min(kShiftChunk, a - first);
            const std::span<uint8_t> chunk(buffer.data(), static_cast<size_t>(count) * kNodeSize);
            if (!m_dict.ReadNodes(first, chunk))
                return;
            if (BumpLinks(chunk, a))
                m_dict.WriteNodes(first, chunk);
        }
    }

    static bool BumpLinks(std::span<uint8_t> chunk, int32_t a)
    {
        bool changed = false;
        for (size_t i = 0; i < chunk.size(); i += kNodeSize) {
            DictNode node = DecodeNode(&chunk[i]);
            if (node.child != kFreeChild && node.child > a) {
                ++node.child;
                EncodeNode(node, &chunk[i]);
                changed = true;
            }
        }
        return changed;
    }

    // The first node of the group that the gap at a opened in.
    int32_t GroupHolding(int32_t a)
    {
        if (a <= 2)
            return 1;
        for (int32_t n = a - 1; n > 1; --n)
            if (Read(n).IsLast())
                return n + 1;
        return 1;
    }

    // Bulk mode: only the group at g and what hangs below it can hold links past a when the
    // words arrive in ascending order into a dictionary made new.
    void FixSubtree(int32_t g, int32_t a, int depth)
    {
        if (depth > kMaxDepth)
            return;
        std::vector<std::pair<int32_t, DictNode>> nodes;
        for (int32_t n = g, seen = 0; seen <= kMaxGroup && n <= Last() + 1; ++n, ++seen) {
            const DictNode node = Read(n);
            nodes.emplace_back(n, node);
            if (node.IsLast())
                break;
        }
        for (auto [n, node] : nodes) {
            if (node.child == 0 || node.child == kFreeChild)
                continue;
            int32_t child = node.child;
            if (child > a) {
                ++child;
                node.child = static_cast<uint16_t>(child);
                m_dict.WriteNode(n, node);
            }
            FixSubtree(child, a, depth + 1);
        }
    }

    // Copies the group at g to the end of the node array; returns its new first node, 0 when the
    // group is damaged.
    int32_t CopyGroup(int32_t g)
    {
        std::vector<DictNode> nodes;
        bool ended = false;
        ForEachInGroup(m_engine, m_dict, g, [&](int32_t, DictNode node) {
            nodes.push_back(node);
            ended = node.IsLast();
            return true;
        });
        if (!ended)
            return 0;
        const int32_t first = Last() + 1;
        for (const DictNode& node : nodes)
            m_dict.WriteNode(++Last(), node);
        return first;
    }

    Engine& m_engine;
    Dictionary& m_dict;
    LinkFix m_fix = LinkFix::Everywhere;
};

bool StorableWord(std::string_view word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return InAlphabet(c); });
}

} // namespace

int Add(std::string_view word, std::string_view fileName, bool bulk)
{
    if (word.empty() || fileName.empty() || word.size() > kMaxWord)
        return 0;
    Engine& engine = TheEngine();
    if (Lookup(engine, word))
        return 0;
    std::string upper(word);
    UpperWord(upper);
    // A digit or another character outside the alphabet would be stored as a letter it is not,
    // and the word would never be found again.
    if (!StorableWord(upper))
        return 0;
    const auto length = static_cast<int32_t>(upper.size());

    for (auto& entry : engine.list) {
        Dictionary& dict = *entry;
        if (dict.cached || !dict.open || !SameFileName(dict.name, fileName))
            continue;
        // Copying a path may take up to a whole group per letter.
        const int32_t need = dict.mayShare ? length * (kMaxGroup + 1) : length;
        if (dict.Last() < 1 || dict.Last() + need >= kNodeLimit)
            continue;

        const DictHeader before = dict.header;
        Inserter inserter(engine, dict);
        bool inserted = false;
        try {
            if (dict.mayShare) {
                inserted = inserter.InsertCopying(upper);
            } else if (bulk && dict.bulkClean && upper > dict.lastBulkWord) {
                inserted = inserter.Insert(upper, LinkFix::Subtree);
                dict.lastBulkWord = upper;
            } else {
                // Out of order for bulk mode: fixing every link is the sound way.
                dict.bulkClean = false;
                inserted = inserter.Insert(upper, LinkFix::Everywhere);
            }
        } catch (const std::bad_alloc&) {
            inserted = false;
        }
        if (!inserted) {
            dict.header = before;
            return 0;
        }
        ++dict.header.words;
        dict.header.optimized = 0;
        dict.WriteHeader();
        return 1;
    }
    return 0;
}

} // namespace spell
