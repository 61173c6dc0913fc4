// The definition of a row, read ahead: word processors write a nested row's
// {\*\nesttableprops\trowd...\cellx...\nestrow} after its cells, and RTF allows a row of any depth
// its definition after its cells ({\trowd...\cellx...\row}), so when the row's first cell opens
// the reader looks on through the input, without acting on it, for the definition given at the
// row's depth between its last cell and the \row or \nestrow that ends it. Only table depths are
// followed (\pard, \intbl, \itap, a text box's text, whose tables count from where it stands,
// and groups, which give them back as they close); \bin data is passed over whole.
// What is read ahead stays in the input for the reader. Looking ahead is bounded: all of it
// together (here and for \upr's \ud form) stays within four times the input read, so that rows
// without an end cannot make the import quadratic.
#include "RtfKeywords.h"
#include "RtfReader.h"
#include "RtfTables.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

namespace richtext {

namespace {

constexpr uint64_t kLookaheadPerByteRead = 4;
constexpr uint64_t kLookaheadGrace = uint64_t(1) << 20;

// The words looking ahead follows; the others are passed over without a look-up.
int FollowedWord(std::string_view name)
{
    static constexpr struct {
        std::string_view name;
        int id;
    } kFollowed[] = { { "bin", RTF_BIN }, { "pard", RTF_PARD }, { "intbl", RTF_INTBL }, { "itap", RTF_ITAP },
        { "cell", RTF_CELL }, { "row", RTF_ROW }, { "nestcell", RTF_NESTCELL }, { "nestrow", RTF_NESTROW },
        { "trowd", RTF_TROWD }, { "cellx", RTF_CELLX }, { "clmgf", RTF_CLMGF }, { "clmrg", RTF_CLMRG },
        { "clvmgf", RTF_CLVMGF }, { "clvmrg", RTF_CLVMRG }, { "trgaph", RTF_TRGAPH }, { "trrh", RTF_TRRH },
        { "trhdr", RTF_TRHDR }, { "shptxt", RTF_SHPTXT }, { "dptxbxtext", RTF_DPTXBXTEXT } };
    for (const auto& word : kFollowed) {
        if (word.name == name)
            return word.id;
    }
    return RTF_UNKNOWN;
}

} // namespace

bool RtfReader::InputHolds(size_t at)
{
    while (at >= m_input.size()) {
        if (!Feed())
            return false;
    }
    return true;
}

bool RtfReader::WithinLookaheadBudget()
{
    return m_lookedAhead++ <= kLookaheadPerByteRead * Offset() + kLookaheadGrace;
}

void RtfReader::FindRowDefinitionAhead(RtfTable& table)
{
    const auto found
        = std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& t) { return t.get() == &table; });
    const int depth = static_cast<int>(found - m_tables.begin()) + 1;
    RtfRowDefinition row = table.row;
    bool defined = false;
    // The paragraph's table depth, and the depth a text box's text stands at, as the reader
    // will have them.
    struct Depths {
        int table = 0;
        int base = 0;
    };
    Depths now { TableDepth(), m_groups.back().tableBase };
    std::vector<Depths> groups; // what each group opened since the start gives back
    size_t closedBefore = 0; // groups open at the start that closed, innermost first
    size_t at = m_position;
    const auto byteAt = [&](size_t i) { return i < m_input.size() || InputHolds(i) ? m_input[i] : '\0'; };
    while (at < m_input.size() || InputHolds(at)) {
        if (!WithinLookaheadBudget())
            return;
        const char c = m_input[at++];
        if (c == '{') {
            groups.push_back(now);
        } else if (c == '}') {
            if (!groups.empty()) {
                now = groups.back();
                groups.pop_back();
            } else if (m_groups.size() >= closedBefore + 2) {
                ++closedBefore;
                const State& outer = m_groups[m_groups.size() - 1 - closedBefore];
                now = { outer.tableDepth, outer.tableBase };
            }
        } else if (c == '\\' && IsAsciiLetter(byteAt(at))) {
            const size_t nameAt = at;
            while (IsAsciiLetter(byteAt(at)))
                ++at;
            const int id = FollowedWord(std::string_view(m_input).substr(nameAt, at - nameAt));
            const bool negative = byteAt(at) == '-' && IsAsciiDigit(byteAt(at + 1));
            at += negative ? 1 : 0;
            long long number = 0;
            while (IsAsciiDigit(byteAt(at)))
                number = std::min<long long>(number * 10 + (m_input[at++] - '0'), INT_MAX);
            if (byteAt(at) == ' ')
                ++at;
            const int value = static_cast<int>(negative ? -number : number);
            // The depths \cell and \row, the nested forms and row definitions act at.
            const int outermost = now.base + 1;
            const int nestedDepth = std::max(now.table, now.base + 2);
            const int definitionDepth = std::max(now.table, now.base + 1);
            switch (id) {
            case RTF_BIN:
                at += static_cast<size_t>(std::max(value, 0));
                break;
            case RTF_SHPTXT:
            case RTF_DPTXBXTEXT:
                // A text box's tables count their depths from the cell it stands in.
                now.base = now.table = std::max(now.table, depth);
                break;
            case RTF_PARD:
                now.table = now.base;
                break;
            case RTF_INTBL:
                now.table = std::max(now.table, outermost);
                break;
            case RTF_ITAP:
                now.table = now.base + std::min(std::max(value, 0), INT_MAX - now.base);
                break;
            case RTF_CELL:
            case RTF_NESTCELL:
                if ((id == RTF_CELL ? outermost : nestedDepth) < depth)
                    return; // the cell holding the table ends
                if ((id == RTF_CELL ? outermost : nestedDepth) == depth && defined) {
                    defined = false; // a definition with cells after it was the next row's
                    row = table.row;
                }
                break;
            case RTF_ROW:
            case RTF_NESTROW: {
                const int rowDepth = id == RTF_ROW ? outermost : nestedDepth;
                if (rowDepth == depth && defined)
                    table.row = row;
                if (rowDepth <= depth)
                    return;
                break;
            }
            case RTF_TROWD:
                if (definitionDepth != depth)
                    break;
                defined = true;
                row.Take(id, value, m_flow);
                break;
            default:
                if (defined && definitionDepth == depth)
                    row.Take(id, value, m_flow);
                break;
            }
        } else if (c == '\\') {
            at += byteAt(at) == '\'' ? 3 : 1; // a symbol, or a byte in hexadecimal
        }
    }
}

} // namespace richtext
