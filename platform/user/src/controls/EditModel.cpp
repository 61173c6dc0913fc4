// The edit model: selection rules, limits, filters, lines and one level of undo.
#include "controls/EditModel.h"

#include <algorithm>
#include <cctype>

namespace user {

// Keeps the text, an anchor and a caret, and changes them without touching a window. The selection
// lies between anchor and caret in either order. ReplaceSel and DeleteBack call Remember before
// they change the text, which gives Undo its single step, while SetText starts afresh and discards
// it. Lines are not stored but found by searching for '\n' on request, and movement treats "\r\n"
// as one step in multi-line mode.
void EditModel::SetText(std::string_view text)
{
    m_text.assign(text);
    if (m_filter == EditFilter::Upper || m_filter == EditFilter::Lower)
        for (char& c : m_text)
            c = static_cast<char>(m_filter == EditFilter::Upper
                    ? std::toupper(static_cast<unsigned char>(c))
                    : std::tolower(static_cast<unsigned char>(c)));
    m_anchor = m_caret = 0;
    m_canUndo = false;
}

void EditModel::SetSel(long start, long end)
{
    const size_t length = m_text.size();
    if (start < 0) {
        m_anchor = m_caret; // deselect, the caret stays
        return;
    }
    const size_t from = std::min(static_cast<size_t>(start), length);
    const size_t to = end < 0 ? length : std::min(static_cast<size_t>(end), length);
    m_anchor = from;
    m_caret = to;
}

void EditModel::Remember()
{
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
}

EditModel::ReplaceResult EditModel::ReplaceSel(std::string_view text)
{
    ReplaceResult result;
    std::string insert(text);
    for (char& c : insert) {
        const auto u = static_cast<unsigned char>(c);
        // One non-digit refuses the whole insertion: "12a" adds nothing, and the text, selection
        // and undo state stay as they were.
        if (m_filter == EditFilter::Digits && !std::isdigit(u)) {
            result.refused = true;
            return result;
        }
        if (m_filter == EditFilter::Upper)
            c = static_cast<char>(std::toupper(u));
        else if (m_filter == EditFilter::Lower)
            c = static_cast<char>(std::tolower(u));
    }
    const size_t start = SelStart();
    const size_t kept = m_text.size() - (SelEnd() - start);
    // Selected text makes room: with a limit of 10, 8 characters and 3 selected, 5 are kept and 5
    // may come in. The test stops the subtraction from wrapping when SetText stored more than the
    // limit.
    const size_t room = m_limit > kept ? m_limit - kept : 0;
    if (insert.size() > room) {
        insert.resize(room);
        result.truncated = true;
    }
    if (insert.empty() && !HasSelection())
        return result;
    Remember();
    m_text.replace(start, SelEnd() - start, insert);
    m_anchor = m_caret = start + insert.size();
    result.changed = true;
    return result;
}

bool EditModel::DeleteBack()
{
    if (!HasSelection()) {
        if (m_caret == 0)
            return false;
        // Selects the character first, so Remember records that selection and Undo brings the
        // character back selected.
        m_anchor = PreviousPosition(m_caret);
    }
    Remember();
    const size_t start = SelStart();
    m_text.erase(start, SelEnd() - start);
    m_anchor = m_caret = start;
    return true;
}

bool EditModel::DeleteForward()
{
    if (!HasSelection()) {
        if (m_caret >= m_text.size())
            return false;
        m_anchor = NextPosition(m_caret);
    }
    // The character ahead is now the selection, so DeleteBack removes exactly that.
    return DeleteBack();
}

void EditModel::MoveTo(size_t position, bool extend)
{
    m_caret = std::min(position, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

size_t EditModel::LineCount() const
{
    if (!m_multiLine)
        return 1;
    return 1 + static_cast<size_t>(std::count(m_text.begin(), m_text.end(), '\n'));
}

EditLine EditModel::Line(size_t line) const
{
    if (!m_multiLine)
        return { 0, m_text.size() };
    size_t start = 0;
    for (size_t n = 0; n < line; ++n) {
        const size_t lf = m_text.find('\n', start);
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    size_t end = std::min(m_text.find('\n', start), m_text.size());
    // Leaves the '\r' of a line break out: "ab\r\ncd" gives lines {0, 2} and {4, 2}. A '\r' at the
    // end of the text stays in its line.
    if (end > start && end < m_text.size() && m_text[end - 1] == '\r')
        --end;
    return { start, end - start };
}

size_t EditModel::LineFromChar(size_t position) const
{
    if (!m_multiLine)
        return 0;
    // Counts the breaks before the position, so a position inside "\r\n" belongs to the line it
    // ends.
    const auto last = m_text.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_text.size()));
    return static_cast<size_t>(std::count(m_text.begin(), last, '\n'));
}

size_t EditModel::PreviousPosition(size_t position) const
{
    if (position == 0)
        return 0;
    position = std::min(position, m_text.size());
    if (m_multiLine && position >= 2 && m_text.compare(position - 2, 2, "\r\n") == 0)
        return position - 2;
    return position - 1;
}

size_t EditModel::NextPosition(size_t position) const
{
    if (position >= m_text.size())
        return m_text.size();
    if (m_multiLine && m_text.compare(position, 2, "\r\n") == 0)
        return position + 2;
    return position + 1;
}

bool EditModel::Undo()
{
    if (!m_canUndo)
        return false;
    // Swapping keeps the present state as the next undo, so a second Undo redoes the change.
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    return true;
}

} // namespace user
