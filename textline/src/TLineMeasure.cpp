// DTLine's measurement through the outlines of its characters.
#include <zqtext32/TLine.h>

#include "CharOutline.h"

#include <algorithm>
#include <optional>

// Measures each character's outline in the line's font to fill the advances and em box that the
// layout cells are built from.
int DTLine::UpdateWidth()
{
    // Top starts at the scale and bottom at zero, so the min and max below can take each outline's
    // bounds; empty text leaves the box inverted.
    m_rcEm = { 0, m_nScale, 0, 0 };
    const int n = m_strText.GetLength();
    m_aAdvance.assign(static_cast<size_t>(n), 0);
    const UINT half = static_cast<UINT>(m_nScale) / 2;
    const textline::CharOutliner outliner(m_lf);
    for (int at = 0; at < n;) {
        int length = 1;
        const UINT code = textline::CharCodeAt(m_strText, at, length);
        const std::optional<textline::OutlineData> outline = outliner.Outline(code);
        if (!outline) {
            m_aAdvance[at] = half;
        } else {
            m_aAdvance[at]
                = outline->advance == 0 || code == ' ' ? half : static_cast<UINT>(outline->advance);
            m_rcEm.top = std::min<LONG>(m_rcEm.top, outline->blackTop);
            m_rcEm.bottom = std::max<LONG>(m_rcEm.bottom, outline->blackTop + outline->blackHeight);
            m_rcEm.right = std::max<LONG>(m_rcEm.right, outline->advance);
        }
        // A character that takes two positions keeps its advance at the first; the second stays 0.
        at += length;
    }
    return 1;
}
