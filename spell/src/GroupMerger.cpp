// Merging identical sibling groups, compaction in passes of up to 7000 gaps, and the free-node
// check.
#include "GroupMerger.h"

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace spell {

namespace {

constexpr uint8_t kLast = 0x40;
constexpr int kMaxGroup = 64;
constexpr int kMaxDepth = 40; // words have at most 31 letters; deeper is a loop
constexpr size_t kMaxGaps = 7000;
constexpr uint32_t kMaxFiled = 254;

class Merger {
public:
    Merger(NodeArray& dict, const ProgressProc& progress)
        : m_dict(dict)
        , m_progress(progress)
    {
    }

    MergeResult Run()
    {
        const uint32_t last = m_dict.Last();
        m_step = last > 25 ? last / 25 : 1;
        m_memo.assign(static_cast<size_t>(last) + 1, 0);
        m_owner.assign(static_cast<size_t>(last) + 1, 0);
        ClearLinksToNowhere();
        if (last == 0 || ShareGroup(1, 0) == 0)
            return MergeResult::Damaged;
        Report(25);
        m_signatures.clear();
        if (!Compact())
            return MergeResult::NoGapList;
        return Check() ? MergeResult::Done : MergeResult::FreeNodeLeft;
    }

private:
    static constexpr uint32_t kInProgress = 0xFFFFFFFE;

    void Report(int value)
    {
        if (m_progress)
            m_progress(value);
    }

    MemNode& Node(uint32_t n) { return m_dict.nodes[n]; }

    // The number of nodes in the group at g, 0 when it has no end within 64 nodes and L.
    uint32_t GroupSize(uint32_t g) const
    {
        for (uint32_t n = g, k = 1; n <= m_dict.Last() && k <= kMaxGroup; ++n, ++k)
            if (m_dict.nodes[n].letter & kLast)
                return k;
        return 0;
    }

    // A link past L leads nowhere, as 0 does; left as it is, compaction would move it down with
    // the links below it, onto the free mark or onto a real node.
    void ClearLinksToNowhere()
    {
        for (MemNode& node : m_dict.nodes)
            if (node.child != NodeArray::kFree && !m_dict.LinkValid(node.child))
                node.child = 0;
    }

    // True when two nodes of the group hold one letter. A lookup follows the first of them, and
    // sorting could put the other first.
    bool HoldsALetterTwice(uint32_t g, uint32_t k) const
    {
        uint64_t seen = 0;
        for (uint32_t n = g; n < g + k; ++n) {
            const MemNode& node = m_dict.nodes[n];
            if (node.child == NodeArray::kFree)
                continue;
            const uint64_t bit = uint64_t { 1 } << (node.letter & kCodeMask);
            if (seen & bit)
                return true;
            seen |= bit;
        }
        return false;
    }

    // Returns the first node of the group that stands for the group at g, 0 on damage. A group
    // reached a second time (it has several parents) gets the answer of its first visit.
    uint32_t ShareGroup(uint32_t g, int depth)
    {
        if (m_memo[g] == kInProgress || depth > kMaxDepth)
            return 0;
        if (m_memo[g] != 0)
            return m_memo[g];
        const uint32_t k = GroupSize(g);
        if (k == 0 || HoldsALetterTwice(g, k))
            return 0;
        // Sorting a group rewrites its nodes in place: a group that shares nodes with another
        // (damage) would change the other behind its back.
        for (uint32_t n = g; n < g + k; ++n) {
            if (m_owner[n] != 0 && m_owner[n] != g)
                return 0;
            m_owner[n] = g;
        }
        m_memo[g] = kInProgress;
        for (uint32_t n = g; n < g + k; ++n) {
            if (++m_visited % m_step == 0)
                Report(static_cast<int>(m_visited / m_step));
            const uint32_t child = Node(n).child;
            if (!m_dict.LinkValid(child))
                continue;
            const uint32_t shared = ShareGroup(child, depth + 1);
            if (shared == 0)
                return 0;
            Node(n).child = shared;
        }
        Canonicalise(g, k);
        m_memo[g] = FindGroup(g, k);
        return m_memo[g];
    }

    // Sorts the group by its whole letter byte with the end mark only on the last node, so that
    // equal groups have equal bytes.
    void Canonicalise(uint32_t g, uint32_t k)
    {
        if (k < 2)
            return;
        for (uint32_t n = g; n < g + k; ++n)
            Node(n).letter &= static_cast<uint8_t>(~kLast);
        for (uint32_t pass = 0; pass + 1 < k; ++pass)
            for (uint32_t n = g; n + 1 < g + k - pass; ++n)
                if (Node(n).letter > Node(n + 1).letter)
                    std::swap(Node(n), Node(n + 1));
        Node(g + k - 1).letter |= kLast;
    }

    uint32_t FindGroup(uint32_t g, uint32_t k)
    {
        std::string key;
        key.reserve(k * 5);
        for (uint32_t n = g; n < g + k; ++n) {
            const MemNode& node = Node(n);
            for (int shift = 0; shift < 32; shift += 8)
                key.push_back(static_cast<char>(node.child >> shift));
            key.push_back(static_cast<char>(node.letter));
        }
        const auto found = m_signatures.find(key);
        if (found != m_signatures.end()) {
            if (found->second != g) {
                for (uint32_t n = g; n < g + k; ++n)
                    Node(n).child = NodeArray::kFree;
            }
            return found->second;
        }
        if (k <= kMaxFiled)
            m_signatures.emplace(std::move(key), g);
        return g;
    }

    bool IsFree(uint32_t n) { return Node(n).child == NodeArray::kFree; }

    bool Compact()
    {
        uint32_t last = m_dict.Last();
        while (last > 1 && IsFree(last))
            --last;
        Report(30);
        m_dict.nodes.resize(static_cast<size_t>(last) + 1);

        std::vector<std::pair<uint32_t, uint32_t>> gaps; // first node, length
        const bool roomForGaps = kernel::ExportBoundary(false, [&] {
            gaps.reserve(kMaxGaps);
            return true;
        });
        if (!roomForGaps)
            return false;
        for (bool lastPass = false; !lastPass;) {
            gaps.clear();
            last = m_dict.Last();
            uint32_t src = 1, dst = 1;
            do {
                Node(dst) = Node(src);
                if (IsFree(src)) {
                    const uint32_t first = src;
                    while (IsFree(src) && src < last)
                        ++src;
                    gaps.emplace_back(first, src - first);
                } else {
                    ++src;
                    ++dst;
                }
            } while (src < last && gaps.size() < kMaxGaps);
            Report(35);
            lastPass = src >= last;
            for (; src <= last; ++src, ++dst) {
                Node(dst) = Node(src);
                Report(30);
            }
            Report(40);
            m_dict.nodes.resize(dst); // L = dst - 1
            if (!gaps.empty())
                AdjustLinks(gaps);
        }
        return true;
    }

    // Every link moves down by the total length of the gaps that began below it.
    void AdjustLinks(const std::vector<std::pair<uint32_t, uint32_t>>& gaps)
    {
        std::vector<uint32_t> removedBefore(gaps.size() + 1, 0);
        for (size_t i = 0; i < gaps.size(); ++i)
            removedBefore[i + 1] = removedBefore[i] + gaps[i].second;
        const uint32_t last = m_dict.Last();
        const uint32_t step = last > 15 ? last / 15 : 1;
        for (uint32_t n = 1; n <= last; ++n) {
            MemNode& node = Node(n);
            if (node.child != NodeArray::kFree && node.child != 0) {
                const auto below = std::lower_bound(gaps.begin(), gaps.end(), node.child,
                    [](const auto& gap, uint32_t c) { return gap.first < c; });
                node.child -= removedBefore[static_cast<size_t>(below - gaps.begin())];
            }
            if (n % step == 0)
                Report(static_cast<int>(static_cast<uint64_t>(n) * 15 / last + 35));
        }
    }

    bool Check()
    {
        const uint32_t last = m_dict.Last();
        const uint32_t step = last > 25 ? last / 25 : 1;
        bool clean = true;
        for (uint32_t j = 1; j <= last; ++j) {
            if (IsFree(j))
                clean = false;
            if (j % step == 0)
                Report(static_cast<int>(static_cast<uint64_t>(j) * 25 / last + 50));
        }
        return clean;
    }

    NodeArray& m_dict;
    const ProgressProc& m_progress;
    uint32_t m_step = 1;
    uint64_t m_visited = 0;
    std::vector<uint32_t> m_memo;
    std::vector<uint32_t> m_owner; // the first node of the group each node belongs to, 0 none yet
    std::unordered_map<std::string, uint32_t> m_signatures;
};

} // namespace

MergeResult MergeGroups(NodeArray& dict, const ProgressProc& progress)
{
    return Merger(dict, progress).Run();
}

std::vector<uint8_t> FileImage(const DictHeader& header, const NodeArray& dict)
{
    std::vector<uint8_t> bytes(kHeaderSize + static_cast<size_t>(dict.Last()) * kNodeSize);
    const auto headerBytes = header.Serialize();
    std::copy(headerBytes.begin(), headerBytes.end(), bytes.begin());
    for (uint32_t n = 1; n <= dict.Last(); ++n)
        EncodeNode(DictNode { static_cast<uint16_t>(dict.nodes[n].child), dict.nodes[n].letter },
            &bytes[kHeaderSize + static_cast<size_t>(n - 1) * kNodeSize]);
    return bytes;
}

} // namespace spell
