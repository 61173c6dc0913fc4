// The rich-text pane: the host's flow and view over the engine (the engine's sample pieces),
// a document of a heading, a justified paragraph beside a floating box and a floating table, a
// bulleted and a numbered list, and the child window that paints it through the view.
#include "RichTextPane.h"

#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>

#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>

namespace host {

namespace {

constexpr char kRichTextPaneClass[] = "ZQRichTextPane";
constexpr int kJustify = 128;
constexpr BOX_ALIGN kFloatRight = 33;
constexpr BOX_ALIGN kFloatLeft = 17;
constexpr int kMargin = 8;

wordhost::TextFormat Format(int height, int weight, COLORREF colour)
{
    wordhost::TextFormat format = wordhost::DefaultFormat();
    format.font.lfHeight = -height;
    format.font.lfWeight = weight;
    format.colour = colour;
    return format;
}

// The page's table: a header row, a cell over two columns and a caption below.
class SampleTable : public wordhost::Table {
public:
    using wordhost::Table::Table;

    void Build(const wordhost::TextFormat& body, const wordhost::TextFormat& bold)
    {
        constexpr int kCentred = 6;
        constexpr int kBelow = 8;
        constexpr int kHeaderCell = 1;
        constexpr int kOverTwoColumns = 1;
        Fill(3, 3);
        SetBorder(1);
        SetCellPadding(2);
        m_nHeaderRows = 1;
        const char* const texts[3][3] = {
            { "Piece", "Kind", "Lines" },
            { "Text run", "characters", "wrapped" },
            { "Table: a cell over two columns", nullptr, "placed" },
        };
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 3; ++column) {
                auto* cell = static_cast<wordhost::Flow*>(GetCell(row, column));
                if (!cell)
                    continue;
                if (row == 1)
                    cell->SetSpecialAttr(nullptr, &kHeaderCell, nullptr, nullptr);
                cell->AddParagraph();
                cell->AddText(texts[row - 1][column - 1], row == 1 ? bold : body);
                if (row == 3 && column == 1) {
                    cell->SetSpecialAttr(nullptr, nullptr, &kOverTwoColumns, nullptr);
                    DeleteCell(GetCell(3, 2));
                    SetCell(nullptr, 3, 2);
                }
            }
        }
        m_pCaption = CreateCell(1);
        m_nCaptionAlign = 0;
        m_pCaption->SetSpecialAttr(&kBelow, nullptr, nullptr, nullptr);
        auto* caption = static_cast<wordhost::Flow*>(m_pCaption);
        caption->AddParagraph()->SetHAlign(kCentred);
        caption->AddText("A table laid out by the engine", body);
    }
};

void BuildDocument(wordhost::Flow& flow)
{
    const wordhost::TextFormat body = Format(13, FW_NORMAL, RGB(0, 0, 0));
    flow.AddParagraph();
    flow.AddText("Rich text in an engine view", Format(20, FW_BOLD, RGB(0, 64, 128)));

    wordhost::Mark* justified = flow.AddParagraph();
    justified->SetHAlign(kJustify);
    flow.AddBox({ 70, 46 }, kFloatRight);
    // The table's cells take the flow's views as they are made.
    auto* table = static_cast<SampleTable*>(flow.Append(new SampleTable(&flow)));
    if (table) {
        table->SetAlign(kFloatLeft);
        table->Build(body, Format(13, FW_BOLD, RGB(0, 64, 128)));
    }
    flow.AddText("This paragraph is laid out by the rich-text engine: its lines are broken to the "
                 "pane's width around the floating box on the right and justified, so that every "
                 "line but the last fills the width.",
        body);

    for (const char* item : { "Bulleted items show a bullet", "before their text" }) {
        wordhost::Mark* mark = flow.AddParagraph();
        mark->Format().leftIndent = 16;
        mark->SetBullet(new wordhost::Bullet);
        flow.AddText(item, body);
    }
    for (const char* item : { "Numbered items count", "in order, by list level" }) {
        wordhost::Mark* mark = flow.AddParagraph();
        mark->Format().leftIndent = 16;
        mark->SetNumber(new wordhost::Number);
        flow.AddText(item, body);
    }
    // The caret starts before the first paragraph's text, past the mark that opens it.
    DPoint start = flow.GetCaretPosition();
    start.GoToHead();
    ++start;
    flow.SetCaretPosition(start);
}

// The host's command keys: Ctrl with B, Z or Y.
bool IsCommandKey(UINT msg, WPARAM key)
{
    return (msg == WM_KEYDOWN || msg == WM_KEYUP) && (GetKeyState(VK_CONTROL) & 0x8000)
        && (key == 'B' || key == 'Z' || key == 'Y');
}

// The engine's view, leaving the host's command keys to the pane's window.
class PaneView : public wordhost::View {
public:
    using wordhost::View::View;
    WP_MSG_TYPE GetMsgType(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return IsCommandKey(msg, wParam) ? WP_MSG_PREVIOUS
                                         : wordhost::View::GetMsgType(window, msg, wParam, lParam);
    }
};

// The flow, its view, the actions it received and the window they show in; held in the
// window's user data.
struct Pane {
    explicit Pane(HWND window)
        : view(window)
    {
        view.AttachWord(&flow, 1, nullptr);
        BuildDocument(flow);
    }
    ~Pane()
    {
        // The actions hold pieces of the flow: they go first.
        view.frames.clear();
        view.DetachWord(&flow);
    }

    wordhost::Flow flow;
    PaneView view;
    wordhost::UndoHistory history { view };
};

// Makes each selected run bold, or plain when the first selected run is bold already, in the
// flow the caret is in (a table's cell too); each run keeps its face, size and style.
void ToggleBold(Pane& pane)
{
    DWord* current = pane.view.GetCurrentWord();
    wordhost::ChangeCharacters(
        current ? *current : pane.flow, { wordhost::CharacterChange::Property::Bold }, UNDO_ACTION, nullptr);
}

void RunCommand(Pane& pane, WPARAM key)
{
    pane.history.TakeNew();
    if (key == 'B')
        ToggleBold(pane);
    else if (key == 'Z' ? !pane.history.Undo(pane.flow) : !pane.history.Redo(pane.flow))
        MessageBeep(MB_OK);
}

Pane* PaneOf(HWND window)
{
    return reinterpret_cast<Pane*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void PlaceFlow(HWND window, Pane& pane)
{
    RECT client;
    GetClientRect(window, &client);
    pane.flow.margins = RECT { kMargin, kMargin, kMargin, kMargin };
    pane.view.Resize(&client, 0);
}

LRESULT CALLBACK PaneProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(msg, [&]() -> LRESULT {
        switch (msg) {
        case WM_CREATE:
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Pane(window)));
            PlaceFlow(window, *PaneOf(window));
            return 0;
        case WM_SIZE:
            if (Pane* pane = PaneOf(window))
                PlaceFlow(window, *pane);
            return 0;
        case WM_PAINT:
            if (Pane* pane = PaneOf(window)) {
                const user::PaintDC paint(window);
                MSG message { window, WM_PAINT, reinterpret_cast<WPARAM>(paint.Get()),
                    reinterpret_cast<LPARAM>(&const_cast<RECT&>(paint.Paint().rcPaint)), 0, {} };
                pane->view.Draw(&message);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            if (Pane* pane = PaneOf(window); pane && !pane->view.IsActive())
                pane->view.Activate();
            return 0;
        case WM_KEYDOWN:
            if (Pane* pane = PaneOf(window); pane && IsCommandKey(msg, wParam)) {
                RunCommand(*pane, wParam);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            delete PaneOf(window);
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            break;
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    });
}

} // namespace

HWND CreateRichTextPane(HWND parent, const RECT& area)
{
    WNDCLASSA wc {};
    wc.style = CS_DBLCLKS; // a double-click selects a word
    wc.lpfnWndProc = PaneProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kRichTextPaneClass;
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    return CreateWindowExA(WS_EX_CLIENTEDGE, kRichTextPaneClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
        area.left, area.top, gdi::Width(area), gdi::Height(area), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRichTextPaneId)), wc.hInstance, nullptr);
}

} // namespace host
