// The text note: ANSI text drawn on a white card and edited in the note's own window.
#include "EmbeddedClassFactories.h"
#include "EmbeddedObject.h"

#include <pravane/ole/ClassRegistry.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <string>

namespace oleclasses {

namespace {

// A card 6 by 4 cm.
constexpr SIZEL kNoteExtent = { 6000, 4000 };
// Counted in the logical units of the DC being painted, so its size in pixels follows the caller's
// mapping.
constexpr int kNoteMargin = 4;
// DT_NOPREFIX keeps an ampersand in the note as a plain character instead of an underline mark.
constexpr UINT kNoteTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
constexpr int kNoteEditorId = 1;

class NoteObject final : public EmbeddedObject {
private:
    const CLSID& ClassId() const override { return kNoteClass; }

    void InitContents() override { m_text.clear(); }

    bool LoadContents(const Bytes& contents) override
    {
        m_text.assign(contents.begin(), contents.end());
        return true;
    }

    // The copy runs by length, not up to a terminator, so zero bytes that LoadContents took in are
    // stored again.
    Bytes SaveContents() const override { return Bytes(m_text.begin(), m_text.end()); }

    void Paint(HDC dc, const RECT& bounds) const override
    {
        // The brush, pen, background mode and text colour set below belong to the caller's DC;
        // RestoreDC puts them all back.
        const int saved = SaveDC(dc);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // Bounds of 0,0 to 100,50 leave the text 4,4 to 96,46.
        RECT text = { bounds.left + kNoteMargin, bounds.top + kNoteMargin, bounds.right - kNoteMargin,
            bounds.bottom - kNoteMargin };
        DrawTextA(dc, m_text.data(), static_cast<int>(m_text.size()), &text, kNoteTextFormat);
        RestoreDC(dc, saved);
    }

    SIZEL NaturalExtent() const override { return kNoteExtent; }

    HWND CreateEditor(HWND window) override
    {
        // The text passes as a C string, so the editor receives it only up to the first zero byte.
        // The control starts with no size and is fitted to the client area below.
        const HWND editor = CreateWindowExA(0, "EDIT", m_text.c_str(),
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 0, 0,
            window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNoteEditorId)), nullptr, nullptr);
        if (editor) {
            RECT client {};
            GetClientRect(window, &client);
            MoveWindow(editor, 0, 0, client.right, client.bottom, FALSE);
            // The editor may hold less than the note (text past a zero byte): only what the
            // person changes there replaces the note.
            m_shown = EditorText(editor);
        }
        return editor;
    }

    // Compares with what the editor first showed, not with m_text. A note of "ab", a zero byte and
    // "cd" shows as "ab"; closed untouched, it returns false and keeps all five bytes.
    bool TakeEdits(HWND editor) override
    {
        std::string edited = EditorText(editor);
        if (edited == m_shown)
            return false;
        m_text = std::move(edited);
        return true;
    }

    static std::string EditorText(HWND editor)
    {
        // One byte more than the length leaves room for the terminator: "Hello" gets 6 bytes,
        // GetWindowTextA returns 5 and the resize drops the extra one.
        std::string text(static_cast<size_t>(GetWindowTextLengthA(editor)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(editor, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    std::string m_text;
    // The editor's text when it opened.
    std::string m_shown;
};

} // namespace

IClassFactory* MakeNoteFactory()
{
    return ole::MakeObject<ole::ClassFactory<NoteObject>>().Detach();
}

} // namespace oleclasses
