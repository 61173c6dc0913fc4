// Adding a word to a writable dictionary: the insertion walk, chains of new nodes and the shift
// that opens a gap in the node array while keeping every link pointing right. The change is made
// to a copy of the file in memory, which then replaces the file in one step, so a failed write
// or a killed process leaves the dictionary as it was or with the word, never half changed.
#include "Operations.h"

#include "Alphabet.h"
#include "Engine.h"
#include "FileReplace.h"

#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace spell {

namespace {

// A dictionary file held whole in memory: nodes read and written by number; writing a node past
// the end of the file makes the file longer.
class NodeImage {
public:
    explicit NodeImage(std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    DictNode Read(int32_t n) const
    {
        const size_t at = Offset(n);
        if (n < 1 || at + kNodeSize > m_bytes.size())
            return kUnreadableNode;
        return DecodeNode(&m_bytes[at]);
    }

    void Write(int32_t n, DictNode node)
    {
        Reach(n);
        EncodeNode(node, &m_bytes[Offset(n)]);
    }

    // Moves nodes a..last up by one node and leaves node a zero.
    void OpenGap(int32_t a, int32_t last)
    {
        Reach(last + 1);
        std::memmove(
            &m_bytes[Offset(a + 1)], &m_bytes[Offset(a)], static_cast<size_t>(last - a + 1) * kNodeSize);
        Write(a, DictNode {});
    }

    // Every link of nodes 1..last that points past a moves up by one node with what it points at.
    void BumpLinksPast(int32_t a, int32_t last)
    {
        for (int32_t n = 1; n <= last; ++n) {
            DictNode node = Read(n);
            if (node.child != kFreeChild && node.child > a) {
                ++node.child;
                Write(n, node);
            }
        }
    }

private:
    static size_t Offset(int32_t n) { return kNodeBase + static_cast<size_t>(n) * kNodeSize; }

    void Reach(int32_t n)
    {
        if (m_bytes.size() < Offset(n) + kNodeSize)
            m_bytes.resize(Offset(n) + kNodeSize);
    }

    std::vector<uint8_t>& m_bytes;
};

class Inserter {
public:
    Inserter(NodeImage& image, DictHeader& header)
        : m_image(image)
        , m_header(header)
    {
    }

    // Adds the word to a trie whose groups each have one parent.
    void Insert(std::string_view word)
    {
        int32_t group = 1;
        while (!word.empty()) {
            const int32_t f = FindLetter(group, CodeOf(word.front()));
            if (f == 0)
                return void(InsertChain(group, word));
            word.remove_prefix(1);
            DictNode node = m_image.Read(f);
            if (word.empty()) {
                node.letter |= kWordEnd;
                return m_image.Write(f, node);
            }
            if (!LinkValid(node.child))
                return AppendGroup(f, word);
            group = node.child;
        }
    }

    // For dictionaries whose groups may have several parents: every group below the root on the
    // word's path is first copied to the end of the file and relinked from its (already private)
    // parent, so the change reaches no other word. False when a group on the path is damaged.
    bool InsertCopying(std::string_view word)
    {
        int32_t group = 1;
        int32_t parent = 0;
        while (!word.empty()) {
            if (parent != 0) {
                group = CopyGroup(group);
                if (group == 0)
                    return false;
                DictNode p = m_image.Read(parent);
                p.child = static_cast<uint16_t>(group);
                m_image.Write(parent, p);
            }
            const int32_t f = FindLetter(group, CodeOf(word.front()));
            if (f == 0) {
                InsertChain(group, word);
                return true;
            }
            word.remove_prefix(1);
            DictNode node = m_image.Read(f);
            if (word.empty()) {
                node.letter |= kWordEnd;
                m_image.Write(f, node);
                return true;
            }
            if (!LinkValid(node.child)) {
                AppendGroup(f, word);
                return true;
            }
            parent = f;
            group = node.child;
        }
        return true;
    }

private:
    int32_t& Last() { return m_header.last; }
    bool LinkValid(uint16_t child) const
    {
        return child != 0 && child != kFreeChild && child <= m_header.last;
    }

    template <class Visit>
    void ForEachInThisGroup(int32_t group, Visit&& visit)
    {
        ForEachInGroup([&](int32_t n) { return m_image.Read(n); }, Last(), group, visit);
    }

    // Codes are compared, as the lookup does, so every stored letter can be found again.
    int32_t FindLetter(int32_t group, uint8_t code)
    {
        int32_t found = 0;
        ForEachInThisGroup(group, [&](int32_t n, DictNode node) {
            if (node.Code() != code)
                return true;
            found = n;
            return false;
        });
        return found;
    }

    // A childless node f gets the rest of the word as a new group of its own at the end.
    void AppendGroup(int32_t f, std::string_view rest)
    {
        const int32_t g = InsertChain(Last() + 1, rest);
        DictNode node = m_image.Read(f);
        node.child = static_cast<uint16_t>(g);
        m_image.Write(f, node);
        DictNode head = m_image.Read(g);
        head.letter |= kLastInGroup;
        m_image.Write(g, head);
    }

    // Writes rest as a chain starting at node a (the first node of a group, or L + 1).
    int32_t InsertChain(int32_t a, std::string_view rest)
    {
        MakeRoom(a);
        if (rest.size() == 1) {
            m_image.Write(a, DictNode { 0, static_cast<uint8_t>(CodeOf(rest[0]) | kWordEnd) });
            return a;
        }
        m_image.Write(a, DictNode { static_cast<uint16_t>(Last() + 1), CodeOf(rest[0]) });
        for (size_t i = 1; i < rest.size(); ++i) {
            ++Last();
            const bool final = i + 1 == rest.size();
            const DictNode node { static_cast<uint16_t>(final ? 0 : Last() + 1),
                static_cast<uint8_t>(CodeOf(rest[i]) | kLastInGroup | (final ? kWordEnd : 0)) };
            m_image.Write(Last(), node);
        }
        return a;
    }

    // Opens a gap at node a: nodes a..L move up by one and every link past a follows them. With
    // the file in memory this costs microseconds, so bulk mode fixes every link too; for input
    // in trie order the result is the same as fixing only the subtree, and for any other order
    // it is still right.
    void MakeRoom(int32_t a)
    {
        if (a <= Last()) {
            m_image.OpenGap(a, Last());
            m_image.BumpLinksPast(a, Last() + 1);
        }
        ++Last();
    }

    // Copies the group at g to the end of the node array; returns its new first node, 0 when the
    // group is damaged.
    int32_t CopyGroup(int32_t g)
    {
        std::vector<DictNode> nodes;
        bool ended = false;
        ForEachInThisGroup(g, [&](int32_t, DictNode node) {
            nodes.push_back(node);
            ended = node.IsLast();
            return true;
        });
        if (!ended)
            return 0;
        const int32_t first = Last() + 1;
        for (const DictNode& node : nodes)
            m_image.Write(++Last(), node);
        return first;
    }

    NodeImage& m_image;
    DictHeader& m_header;
};

bool StorableWord(std::string_view word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return InAlphabet(c); });
}

// The most nodes adding the word can take: copying a path may take a whole group per letter.
int32_t NodesNeeded(const Dictionary& dict, std::string_view word)
{
    const auto length = static_cast<int32_t>(word.size());
    return dict.mayShare ? length * (kMaxGroup + 1) : length;
}

// Refuses a damaged file: reported as corruption at the caller's line, and the last error says so.
bool RefuseDamaged(const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    kernel::ReportCorrupt(what, file, line);
    SetLastError(ERROR_INVALID_DATA);
    return false;
}

// Adds the word to the dictionary's file, in its turn among every writer of the file: false
// with the file as it was.
bool AddTo(Engine& engine, Dictionary& dict, const std::string& word, Durability durability)
{
    const std::unique_ptr<kernel::FileUpdateLock> lock = LockForUpdate(dict);
    if (!lock)
        return false;
    // Another process may have added the word since the caller looked: it is good now, and
    // adding it again would count it twice.
    if (Lookup(engine, word))
        return false;
    // Another process may have made the file fuller since the caller looked.
    if (dict.Last() + NodesNeeded(dict, word) >= kNodeLimit)
        return false;
    std::vector<uint8_t> bytes;
    if (!dict.ReadWhole(bytes))
        return false;
    DictHeader header = dict.header;
    if (!header.FitsFileSize(bytes.size()))
        return RefuseDamaged("file size disagrees with the header"); // changed behind the library's back
    NodeImage image(bytes);
    Inserter inserter(image, header);
    if (!dict.mayShare)
        inserter.Insert(word);
    else if (!inserter.InsertCopying(word))
        return RefuseDamaged("a group on the word's path has no end");
    if (header.words < std::numeric_limits<int32_t>::max()) // a hostile count stays, not wraps
        ++header.words;
    header.optimized = 0;
    header.headerOffset = 0; // the header always goes to offset 0, whatever the field said
    const auto headerBytes = header.Serialize();
    std::copy(headerBytes.begin(), headerBytes.end(), bytes.begin());
    return ReplaceDictionaryFile(dict, header, bytes, durability);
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

    for (auto& entry : engine.list) {
        Dictionary& dict = *entry;
        if (dict.cached || !dict.open || !SameFileName(dict.name, fileName))
            continue;
        if (dict.Last() < 1 || dict.Last() + NodesNeeded(dict, upper) >= kNodeLimit)
            continue;
        // Bulk adds fill a new dictionary from a list the caller still holds, word after word:
        // they skip the sync, which would cost a disk flush per word.
        return AddTo(engine, dict, upper, bulk ? Durability::Unsynced : Durability::Synced) ? 1 : 0;
    }
    return 0;
}

} // namespace spell
