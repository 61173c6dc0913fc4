// The widths of a flow's paragraphs in one view, counted by value: when the widest paragraph
// narrows (Enter splits it), the next widest is known without measuring every paragraph again.
#pragma once

#include <map>

namespace richtext {

// What one paragraph adds to its flow's content size across: the width of its lines (wrapped or
// unwrapped, as the tally counts) and the offset its last line ends at.
struct ParagraphWidth {
    int width = 0;
    int allowance = 0;
};

class WidthTally {
public:
    // Paragraphs without lines count nothing: they widen no flow.
    void Add(const ParagraphWidth& paragraph);
    // False when the tally holds no such paragraph: it is then out of step with the lines.
    bool Remove(const ParagraphWidth& paragraph);
    int Widest() const { return m_widths.empty() ? 0 : m_widths.rbegin()->first; }
    int WidestAllowance() const { return m_allowances.empty() ? 0 : m_allowances.rbegin()->first; }

private:
    std::map<int, int> m_widths; // how many paragraphs have each width
    std::map<int, int> m_allowances;
};

} // namespace richtext
