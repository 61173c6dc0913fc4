// The text, selection and rules of a single-line edit control, apart from its window.
#pragma once

#include <string>
#include <string_view>

namespace user {

enum class EditFilter { None, Digits, Upper, Lower };

class EditModel {
public:
    const std::string& Text() const { return m_text; }
    size_t Anchor() const { return m_anchor; }
    size_t Caret() const { return m_caret; }
    size_t SelStart() const { return std::min(m_anchor, m_caret); }
    size_t SelEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    size_t Limit() const { return m_limit; }
    void SetLimit(size_t limit) { m_limit = limit; }
    void SetFilter(EditFilter filter) { m_filter = filter; }
    bool CanUndo() const { return m_canUndo; }

    // Replaces the whole text (WM_SETTEXT): the limit does not apply; the caret goes to the start.
    void SetText(std::string_view text);
    // EM_SETSEL: a negative start removes the selection, a negative end means the end of text.
    void SetSel(long start, long end);
    // Replaces the selection with text, as typing or EM_REPLACESEL does. Characters the filter
    // refuses make the whole insert fail; text beyond the limit is cut. What was cut or refused
    // is reported.
    struct ReplaceResult {
        bool changed = false;
        bool refused = false; // a character the filter does not take
        bool truncated = false;
    };
    ReplaceResult ReplaceSel(std::string_view text);
    // Backspace and Delete: the selection, or one character before or after the caret.
    bool DeleteBack();
    bool DeleteForward();
    // Caret moves; extend keeps the anchor (Shift held).
    void MoveTo(size_t position, bool extend);
    bool Undo();
    void ForgetUndo() { m_canUndo = false; }

private:
    void Remember();

    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = 32767;
    EditFilter m_filter = EditFilter::None;
    std::string m_undoText;
    size_t m_undoAnchor = 0;
    size_t m_undoCaret = 0;
    bool m_canUndo = false;
};

} // namespace user
