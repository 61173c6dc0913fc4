// The single-line edit model: selection rules, limits, filters and one level of undo.
#include "controls/EditModel.h"

#include <algorithm>
#include <cctype>

namespace user {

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
        m_anchor = m_caret - 1;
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
        m_anchor = m_caret + 1;
    }
    return DeleteBack();
}

void EditModel::MoveTo(size_t position, bool extend)
{
    m_caret = std::min(position, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

bool EditModel::Undo()
{
    if (!m_canUndo)
        return false;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    return true;
}

} // namespace user
