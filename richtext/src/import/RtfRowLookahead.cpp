// The definition of a nested row, read ahead: word processors write a nested row's
// {\*\nesttableprops\trowd...\cellx...\nestrow} after its cells, so when the row's first cell
// opens the reader looks on through the input, without acting on it, for the definition given at
// the row's depth before the \nestrow that ends it. Only table depths are followed (\pard,
// \intbl, \itap and groups, which give them back as they close); \bin data is passed over whole.
// What is read ahead stays in the input for the reader. Looking ahead is bounded: all of it
// together stays within four times the input read, so that rows without an end cannot make the
// import quadratic.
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
        { "trhdr", RTF_TRHDR } };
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

void RtfReader::FindRowDefinitionAhead(RtfTable& table)
{
    const auto found
        = std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& t) { return t.get() == &table; });
    const int depth = static_cast<int>(found - m_tables.begin()) + 1;
    RtfRowDefinition row = table.row;
    bool defined = false;
    int tableDepth = TableDepth();
    std::vector<int> groups; // the table depth each group opened since the start gives back
    size_t closedBefore = 0; // groups open at the start that closed, innermost first
    size_t at = m_position;
    const auto byteAt = [&](size_t i) { return InputHolds(i) ? m_input[i] : '\0'; };
    while (InputHolds(at)) {
        if (m_lookedAhead++ > kLookaheadPerByteRead * Offset() + kLookaheadGrace)
            return;
        const char c = m_input[at++];
        if (c == '{') {
            groups.push_back(tableDepth);
        } else if (c == '}') {
            if (!groups.empty()) {
                tableDepth = groups.back();
                groups.pop_back();
            } else if (m_groups.size() >= closedBefore + 2) {
                ++closedBefore;
                tableDepth = m_groups[m_groups.size() - 1 - closedBefore].tableDepth;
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
            const int rowDepth = std::max(tableDepth, 2);
            switch (id) {
            case RTF_BIN:
                at += static_cast<size_t>(std::max(value, 0));
                break;
            case RTF_PARD:
                tableDepth = 0;
                break;
            case RTF_INTBL:
                tableDepth = std::max(tableDepth, 1);
                break;
            case RTF_ITAP:
                tableDepth = std::max(value, 0);
                break;
            case RTF_CELL:
            case RTF_ROW:
                return; // the outermost table's cell ends, and the row with it
            case RTF_NESTCELL:
                if (rowDepth < depth)
                    return; // the cell holding the table ends
                break;
            case RTF_NESTROW:
                if (rowDepth == depth && defined)
                    table.row = row;
                if (rowDepth <= depth)
                    return;
                break;
            case RTF_TROWD:
                if (tableDepth != depth)
                    break;
                defined = true;
                row.Take(id, value, m_flow);
                break;
            default:
                if (defined && tableDepth == depth)
                    row.Take(id, value, m_flow);
                break;
            }
        } else if (c == '\\') {
            at += byteAt(at) == '\'' ? 3 : 1; // a symbol, or a byte in hexadecimal
        }
    }
}

} // namespace richtext
