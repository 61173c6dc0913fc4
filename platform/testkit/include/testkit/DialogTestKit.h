// What the dialog and control tests share: dialog templates built in memory, and a parent
// window that records the notifications its controls send and can answer them, or destroy the
// control in its handler.
#pragma once

#include <testkit/Recorder.h>

#include <win32/CommCtrl.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/Gdi.h>
#include <win32/Strings.h>

#include <testkit/Pump.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteWriter.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dialogtest {

// Builds a standard (DS_SETFONT) or extended dialog template, field by field, as a resource
// compiler lays it out.
class TemplateBuilder {
public:
    enum class Form { Standard, Extended };

    TemplateBuilder(DWORD style, RECT rc, std::string title, Form form = Form::Standard,
        std::string face = "MS Sans Serif", WORD pointSize = 8)
        : m_form(form)
    {
        if (form == Form::Extended) {
            m_out.WriteU16LE(1), m_out.WriteU16LE(0xFFFF), m_out.WriteU32LE(0), m_out.WriteU32LE(0);
            m_out.WriteU32LE(style | DS_SETFONT);
        } else {
            m_out.WriteU32LE(style | DS_SETFONT), m_out.WriteU32LE(0);
        }
        m_countAt = m_out.Size();
        m_out.WriteU16LE(0);
        Rect(rc);
        m_out.WriteU16LE(0), m_out.WriteU16LE(0), String(title); // no menu, the dialog class
        m_out.WriteU16LE(pointSize);
        if (form == Form::Extended)
            m_out.WriteU16LE(FW_NORMAL), m_out.WriteU8(0), m_out.WriteU8(ANSI_CHARSET);
        String(face);
    }

    // A control of a standard class (0x80 button … 0x85 combo box) or of a named class; visible,
    // as resource compilers make controls unless told otherwise.
    TemplateBuilder& Item(WORD classOrdinal, DWORD style, RECT rc, WORD id, const std::string& text)
    {
        Begin(style, rc, id);
        m_out.WriteU16LE(0xFFFF), m_out.WriteU16LE(classOrdinal);
        return End(text);
    }
    TemplateBuilder& Item(
        const std::string& className, DWORD style, RECT rc, WORD id, const std::string& text)
    {
        Begin(style, rc, id);
        String(className);
        return End(text);
    }

    // The template in DWORD-aligned memory, as templates are handed to the dialog calls.
    const DLGTEMPLATE* Get()
    {
        m_words.assign((m_out.Size() + 3) / 4, 0);
        std::memcpy(m_words.data(), m_out.Bytes().data(), m_out.Size());
        return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
    }
    const std::vector<BYTE>& Bytes() const { return m_out.Bytes(); }

private:
    void Rect(RECT rc)
    {
        m_out.WriteU16LE(static_cast<WORD>(rc.left)), m_out.WriteU16LE(static_cast<WORD>(rc.top));
        m_out.WriteU16LE(static_cast<WORD>(gdi::Width(rc)));
        m_out.WriteU16LE(static_cast<WORD>(gdi::Height(rc)));
    }
    // Each character of the tests' text is its own UTF-16 unit.
    void String(const std::string& s)
    {
        for (char c : s)
            m_out.WriteU16LE(static_cast<BYTE>(c));
        m_out.WriteU16LE(0);
    }
    void Begin(DWORD style, RECT rc, WORD id)
    {
        m_out.AlignTo(4);
        style |= WS_CHILD | WS_VISIBLE;
        if (m_form == Form::Extended)
            m_out.WriteU32LE(0), m_out.WriteU32LE(0), m_out.WriteU32LE(style);
        else
            m_out.WriteU32LE(style), m_out.WriteU32LE(0);
        Rect(rc);
        if (m_form == Form::Extended)
            m_out.WriteU32LE(id);
        else
            m_out.WriteU16LE(id);
    }
    TemplateBuilder& End(const std::string& text)
    {
        String(text);
        m_out.WriteU16LE(0); // no creation data
        m_out.PatchU16LE(m_countAt, ++m_count);
        return *this;
    }

    Form m_form;
    size_t m_countAt = 0;
    WORD m_count = 0;
    kernel::ByteWriter m_out;
    std::vector<DWORD> m_words;
};

// One notification a parent received.
struct Note {
    UINT msg; // WM_COMMAND, WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
    int id; // control id
    int code; // notification or scroll code
    int value; // NMUPDOWN.iDelta for UDN_DELTAPOS, the position for scrolls
    bool operator==(const Note&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{msg " << n.msg << " id " << n.id << " code " << n.code << " value " << n.value << "}";
}

// A parent that destroys the control in its handler of one of the control's messages: the
// message and, for notifications and scrolls, their code (0 for the other messages).
struct DestroyRule {
    UINT msg = 0;
    int code = 0;
};

struct ParentRecord {
    std::vector<Note> notes;
    bool refuseSelChanging = false;
    bool refuseDeltaPos = false;
    int deltaOverride = 0; // nonzero: the parent changes iDelta to this
    DestroyRule destroyOn;
    size_t notesWhenDestroyed = 0; // how much the parent had heard when its answer destroyed the control
};

inline ParentRecord& Parent()
{
    static ParentRecord record;
    return record;
}

inline LRESULT AnswerAsParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ParentRecord& r = Parent();
    switch (msg) {
    case WM_COMMAND:
        r.notes.push_back({ msg, LOWORD(wParam), HIWORD(wParam), 0 });
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        r.notes.push_back({ msg, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam),
            static_cast<short>(HIWORD(wParam)) });
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Note note { msg, static_cast<int>(header->idFrom), static_cast<int>(header->code), 0 };
        if (header->code == UDN_DELTAPOS) {
            auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
            note.value = nm->iDelta;
            if (r.deltaOverride)
                nm->iDelta = r.deltaOverride;
            r.notes.push_back(note);
            return r.refuseDeltaPos;
        }
        r.notes.push_back(note);
        return header->code == TCN_SELCHANGING && r.refuseSelChanging;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The control a message to its parent comes from, and the code the destroy rule compares.
struct Sender {
    HWND control = nullptr;
    int code = 0;
};
inline Sender SenderOf(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        return { reinterpret_cast<HWND>(lParam), HIWORD(wParam) };
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return { header->hwndFrom, static_cast<int>(header->code) };
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return { reinterpret_cast<HWND>(lParam), LOWORD(wParam) };
    case WM_DRAWITEM:
        return { reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem, 0 };
    case WM_MEASUREITEM:
        return {
            GetDlgItem(parent, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID)), 0
        };
    }
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
        return { reinterpret_cast<HWND>(lParam), 0 };
    return {};
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const Sender sender = SenderOf(hwnd, msg, wParam, lParam);
    const LRESULT answer = AnswerAsParent(hwnd, msg, wParam, lParam);
    const DestroyRule& rule = Parent().destroyOn;
    if (sender.control && msg == rule.msg && sender.code == rule.code) {
        DestroyWindow(sender.control);
        Parent().notesWhenDestroyed = Parent().notes.size();
    }
    return answer;
}

// A visible top-level window whose procedure records notifications; cleared with the log.
inline HWND CreateParent(RECT rc = { 10, 10, 410, 310 })
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "DialogTestParent";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    Parent() = ParentRecord {};
    InitCommonControls();
    return CreateWindowExA(0, "DialogTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc.left, rc.top,
        gdi::Width(rc), gdi::Height(rc), nullptr, nullptr, nullptr, nullptr);
}

inline HWND CreateControl(HWND parent, const char* cls, DWORD style, RECT rc, int id, const char* text = "")
{
    return CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, rc.left, rc.top, gdi::Width(rc),
        gdi::Height(rc), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Notes of one message kind, in order.
inline std::vector<Note> NotesOf(UINT msg)
{
    std::vector<Note> out;
    for (const Note& n : Parent().notes)
        if (n.msg == msg)
            out.push_back(n);
    return out;
}

class ControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_parent = CreateParent();
    }
    void TearDown() override { usertest::ResetWindows(); }
    HWND m_parent = nullptr;
};

} // namespace dialogtest
