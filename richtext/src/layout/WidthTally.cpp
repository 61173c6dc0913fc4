/*
 * Counts paragraph widths and allowances by value, so the largest key left in a map is the widest;
 * zero and negative values are not counted.
 */
#include "WidthTally.h"

namespace richtext {

namespace {

void Count(std::map<int, int>& counts, int value)
{
    if (value > 0)
        ++counts[value];
}

bool Uncount(std::map<int, int>& counts, int value)
{
    if (value <= 0)
        return true;
    const auto it = counts.find(value);
    if (it == counts.end())
        return false;
    if (--it->second == 0)
        counts.erase(it);
    return true;
}

} // namespace

void WidthTally::Add(const ParagraphWidth& paragraph)
{
    Count(m_widths, paragraph.width);
    Count(m_allowances, paragraph.allowance);
}

bool WidthTally::Remove(const ParagraphWidth& paragraph)
{
    // Both maps are uncounted even when the width is missing.
    const bool width = Uncount(m_widths, paragraph.width);
    return Uncount(m_allowances, paragraph.allowance) && width;
}

} // namespace richtext
