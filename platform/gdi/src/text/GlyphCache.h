// Glyphs rendered once: the coverage of each glyph of upright text at a whole-pixel origin, kept
// for later runs in one least-recently-used table across all realized fonts, within a budget.
#pragma once

#include "TextRaster.h"

#include <cstdint>
#include <list>
#include <unordered_map>

namespace gdi {

class GlyphCache {
public:
    // The cache every text call shares; use it with the font engine's lock held.
    static GlyphCache& Shared();

    // A glyph's coverage at the origin (its box relative to the pen on the baseline, empty for a
    // glyph that draws nothing), or null when it is not kept. The pointer stays valid until the
    // next Trim.
    const CoverageMask* Find(uint64_t font, UINT glyph);
    const CoverageMask* Insert(uint64_t font, UINT glyph, CoverageMask coverage);
    // Drops the least recently used glyphs until the cache is within its budget again. Called
    // after each run, so that no run loses a glyph it is drawing.
    void Trim();

    // Glyphs larger than this are drawn from their outlines each time: the budget is for text.
    static constexpr size_t kLargestGlyphBytes = 64 * 1024;
    static constexpr size_t kBudgetBytes = 8 * 1024 * 1024;

private:
    struct Key {
        uint64_t font;
        UINT glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<uint64_t>()(key.font * 0x9E3779B97F4A7C15ull ^ key.glyph);
        }
    };
    struct Entry {
        Key key;
        CoverageMask coverage;
    };

    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    size_t m_bytes = 0;
};

} // namespace gdi
