// The shared glyph table: lookups move a glyph to the front, trimming drops from the back.
#include "GlyphCache.h"

namespace gdi {
namespace {

// What an entry costs beyond its pixels: the list node, the index slot and the vector.
constexpr size_t kEntryOverhead = 96;

size_t CostOf(const CoverageMask& coverage)
{
    return coverage.alpha.size() + kEntryOverhead;
}

} // namespace

GlyphCache& GlyphCache::Shared()
{
    static auto* cache = new GlyphCache;
    return *cache;
}

const CoverageMask* GlyphCache::Find(uint64_t font, UINT glyph)
{
    const auto it = m_index.find({ font, glyph });
    if (it == m_index.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return &it->second->coverage;
}

const CoverageMask* GlyphCache::Insert(uint64_t font, UINT glyph, CoverageMask coverage)
{
    if (coverage.alpha.size() > kLargestGlyphBytes)
        return nullptr;
    const Key key { font, glyph };
    if (const CoverageMask* known = Find(font, glyph))
        return known;
    m_entries.push_front({ key, std::move(coverage) });
    m_index.emplace(key, m_entries.begin());
    m_bytes += CostOf(m_entries.front().coverage);
    return &m_entries.front().coverage;
}

void GlyphCache::Trim()
{
    while (m_bytes > kBudgetBytes && !m_entries.empty()) {
        const Entry& last = m_entries.back();
        m_bytes -= CostOf(last.coverage);
        m_index.erase(last.key);
        m_entries.pop_back();
    }
}

} // namespace gdi
