// Windows: subclassing and the window maps, self-deleting windows, repositioned bars, and the
// application's resources (the resource chain, a component library's module, string loads,
// message boxes, the wait cursor).
#include "WindowFixtures.h"

#include <pravane/classlib/ComponentModule.h>
#include <testkit/ModalScript.h>

namespace {

class CCountingWnd : public CWnd {
public:
    int clicks = 0;
    void OnLButtonDown(UINT, CPoint) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A window object that deletes itself when its window goes, and says so.
class CSelfDeletingWnd : public CWnd {
public:
    explicit CSelfDeletingWnd(bool& deleted)
        : m_deleted(deleted)
    {
    }
    ~CSelfDeletingWnd() override { m_deleted = true; }
    void PostNcDestroy() override { delete this; }

private:
    bool& m_deleted;
};

// A bar that takes a fixed strip from the top of whatever space is left.
class CStripBar : public CWnd {
public:
    int height = 20;
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        const RECT strip { layout->rect.left, layout->rect.top, layout->rect.right,
            layout->rect.top + height };
        if (layout->bMove)
            MoveWindow(&strip);
        layout->rect.top += height;
        layout->sizeTotal.cy += height;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStripBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

// The test program as a library that stays out of the chain.
const classlib::ComponentModule g_program(classlib::ResourceChain::StayOut);

using ModuleQuery = const classlib::ComponentModule* (*)();
using InstanceQuery = HINSTANCE (*)();

CString Loaded(UINT nID)
{
    char buffer[64];
    return AfxLoadString(nID, buffer, sizeof buffer) ? CString(buffer) : CString("<none>");
}

} // namespace

using WindowMaps = WindowTest;

TEST_F(WindowMaps, SubclassRoutesAnExistingWindowAndUnsubclassGivesItBack)
{
    CWnd parent;
    CreateTopLevel(parent);
    HWND hButton = ::CreateWindowExA(0, WC_BUTTONA, "Raw", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent.m_hWnd,
        reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    CWnd* temporary = CWnd::FromHandle(hButton);
    EXPECT_EQ(CWnd::FromHandle(hButton), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);

    CCountingWnd counting;
    ASSERT_TRUE(counting.SubclassDlgItem(5, &parent));
    EXPECT_FALSE(CWnd().SubclassWindow(hButton)); // one object per window
    EXPECT_EQ(CWnd::FromHandle(hButton), &counting);
    ::SendMessageA(hButton, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(counting.clicks, 1);
    // Unhandled messages reach the button's own procedure.
    CString text;
    counting.GetWindowText(text);
    EXPECT_EQ(text, "Raw");

    EXPECT_EQ(counting.UnsubclassWindow(), hButton);
    ::SendMessageA(hButton, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(counting.clicks, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
    ::DestroyWindow(hButton);
}

TEST_F(WindowMaps, ObjectsGoWithTheirWindowsEitherWay)
{
    bool deleted = false;
    auto* self = new CSelfDeletingWnd(deleted);
    CreateTopLevel(*self);
    HWND hWnd = self->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

    // An object that goes first takes its window with it.
    HWND hOther = nullptr;
    {
        CWnd wnd;
        CreateTopLevel(wnd);
        hOther = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hOther));
}

TEST_F(WindowMaps, RepositionBarsStacksBarsAndGivesTheRestToThePane)
{
    CWnd frame;
    CreateTopLevel(frame);
    CStripBar top, second;
    CWnd pane;
    ASSERT_TRUE(
        top.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_CONTROLBAR_FIRST));
    ASSERT_TRUE(
        second.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_CONTROLBAR_FIRST + 1));
    ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_PANE_FIRST));
    second.height = 10;
    CRect client;
    frame.GetClientRect(&client);

    CRect query;
    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &query);
    EXPECT_EQ(query, CRect(0, 30, client.right, client.bottom));
    CRect untouched;
    top.GetClientRect(&untouched);
    EXPECT_EQ(untouched.Height(), 1); // a query moves nothing

    // Bars take their strips in the order of the window list; together they fill the top.
    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    CRect rcTop, rcSecond, rc;
    top.GetWindowRect(&rcTop);
    second.GetWindowRect(&rcSecond);
    frame.ScreenToClient(&rcTop);
    frame.ScreenToClient(&rcSecond);
    EXPECT_EQ(rcTop.Height(), 20);
    EXPECT_EQ(rcSecond.Height(), 10);
    rc.UnionRect(&rcTop, &rcSecond);
    EXPECT_EQ(rc, CRect(0, 0, client.right, 30));
    pane.GetWindowRect(&rc);
    frame.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 30, client.right, client.bottom));
}

TEST_F(WindowMaps, ModifyStyleReportsWhetherAnythingChanged)
{
    CWnd wnd;
    CreateTopLevel(wnd);
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
}

TEST(ResourceChain, CurrentModuleFirstThenJoinedLibraries)
{
    HINSTANCE program = AfxGetResourceHandle();
    EXPECT_EQ(Loaded(11), "Program one");
    EXPECT_EQ(Loaded(12), "<none>");

    HMODULE library = ::LoadLibraryA("classlibresources");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(Loaded(11), "Program one");
    EXPECT_EQ(Loaded(12), "Library two");
    CString viaString;
    EXPECT_TRUE(viaString.LoadString(12));
    EXPECT_EQ(viaString, "Library two");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_STRING), program);

    AfxSetResourceHandle(library);
    EXPECT_EQ(Loaded(11), "Library one");
    EXPECT_EQ(Loaded(13), "<none>"); // the program is not on the chain
    {
        // A library that joins later is searched before the ones already there.
        CDynLinkLibrary programAgain(program);
        EXPECT_EQ(Loaded(13), "Program three");
    }
    EXPECT_EQ(Loaded(13), "<none>");
    AfxSetResourceHandle(program);
    ::FreeLibrary(library);
}

// After the chain test, which needs the resource library not loaded yet: once loaded, it stays.
TEST(ComponentModule, AnswersItsOwnModuleStringsAndResources)
{
    HMODULE library = ::LoadLibraryA("classlibresources");
    ASSERT_NE(library, nullptr);
    auto moduleOf = reinterpret_cast<ModuleQuery>(::GetProcAddress(library, "ResourceLibraryModule"));
    auto earlyInstance = reinterpret_cast<InstanceQuery>(
        ::GetProcAddress(library, "ResourceLibraryInstanceBeforeTheModule"));
    ASSERT_TRUE(moduleOf && earlyInstance);
    const classlib::ComponentModule& module = *moduleOf();

    EXPECT_EQ(module.Instance(), library);
    EXPECT_EQ(earlyInstance(), library); // asked before the module object was made
    EXPECT_EQ(g_program.Instance(), ::GetModuleHandleA(nullptr));

    // Strings come from the module's own table whatever is current: the program's 13 is not the
    // library's, nor the library's 12 the program's.
    HINSTANCE program = AfxGetResourceHandle();
    EXPECT_EQ(module.Text(11), "Library one");
    EXPECT_EQ(module.String(12), "Library two");
    EXPECT_EQ(module.Text(13), "");
    EXPECT_EQ(g_program.Text(11), "Program one");
    EXPECT_EQ(g_program.String(12), "");

    {
        const auto resources = module.UseResources();
        EXPECT_EQ(AfxGetResourceHandle(), library);
        EXPECT_EQ(Loaded(11), "Library one");
        {
            const auto inner = g_program.UseResources();
            EXPECT_EQ(Loaded(11), "Program one");
        }
        EXPECT_EQ(AfxGetResourceHandle(), library);
        // The library joined the chain; the program stayed out.
        EXPECT_EQ(Loaded(13), "<none>");
    }
    EXPECT_EQ(AfxGetResourceHandle(), program);
    EXPECT_EQ(Loaded(12), "Library two");
    ::FreeLibrary(library);
}

TEST(Application, AProgramWithoutANameIsKnownByItsFileName)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_STREQ(AfxGetAppName(), "platform_classlib_tests");
    CWinApp unnamed;
    EXPECT_STREQ(AfxGetAppName(), "platform_classlib_tests");
    CWinApp named("Pravane Test");
    EXPECT_STREQ(AfxGetAppName(), "Pravane Test");
}

TEST(Application, MessageBoxesAndTheWaitCursor)
{
    CWinApp app("Pravane Test");
    EXPECT_EQ(AfxGetApp(), &app);
    std::string caption, text;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        caption = loop.Caption();
        text = loop.Text();
        loop.End(IDYES);
    });
    EXPECT_EQ(AfxMessageBox(14, MB_YESNO), IDYES);
    EXPECT_EQ(caption, "Pravane Test");
    EXPECT_EQ(text, "Sure?");

    HCURSOR arrow = ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    arrow = ::GetCursor();
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
        {
            CWaitCursor inner;
        }
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), arrow);
}
