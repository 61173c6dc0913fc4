// The text, selection and rules of an edit control, apart from its window: one line, or lines
// ended by "\r\n" in a multi-line edit.
#pragma once

#include <string>
#include <string_view>

namespace user {

enum class EditFilter { None, Digits, Upper, Lower };

// One line of the text: where it starts and how many characters it holds before its break.
struct EditLine {
    size_t start = 0;
    size_t length = 0;
    size_t End() const { return start + length; }
};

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
    // In a multi-line model a "\r\n" pair is one step for the caret and for deleting.
    void SetMultiLine(bool multiLine) { m_multiLine = multiLine; }

    // Lines end at '\n'; a '\r' just before it belongs to the break. A single-line model's
    // text is one line whatever it holds.
    size_t LineCount() const;
    // The line's span; the last line for a number past the end.
    EditLine Line(size_t line) const;
    size_t LineFromChar(size_t position) const;
    // The caret positions beside `position`, stepping over a line break as a whole.
    size_t PreviousPosition(size_t position) const;
    size_t NextPosition(size_t position) const;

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
    bool m_multiLine = false;
};

} // namespace user
