// The Find and Replace dialogs: what their buttons tell the owner through FINDMSGSTRING, with
// the texts and options as shown; the options the caller hides or greys; records they refuse.
#include <win32/CommDlg.h>

#include <testkit/Recorder.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FindRequest {
    DWORD flags;
    std::string findWhat, replaceWith;
};
std::vector<FindRequest> g_requests;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RegisterWindowMessageA(FINDMSGSTRING)) {
        const auto* fr = reinterpret_cast<const FINDREPLACEA*>(lParam);
        g_requests.push_back(
            FindRequest { fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : "" });
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class FindReplaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "FindOwner";
        RegisterClassA(&wc);
        m_owner = CreateWindowExA(0, "FindOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
            nullptr, nullptr, nullptr, nullptr);
        g_requests.clear();
    }
    void TearDown() override { usertest::ResetWindows(); }

    FINDREPLACEA Record(DWORD flags)
    {
        FINDREPLACEA fr {};
        fr.lStructSize = sizeof fr;
        fr.hwndOwner = m_owner;
        fr.Flags = flags;
        fr.lpstrFindWhat = m_find;
        fr.wFindWhatLen = sizeof m_find;
        fr.lpstrReplaceWith = m_replace;
        fr.wReplaceWithLen = sizeof m_replace;
        return fr;
    }

    HWND m_owner = nullptr;
    char m_find[80] = "alpha";
    char m_replace[80] = "omega";
};

void Press(HWND dialog, int id)
{
    SendMessageA(
        dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST_F(FindReplaceTest, FindTellsTheOwnerTheTextAndOptionsShown)
{
    FINDREPLACEA fr = Record(FR_DOWN | FR_MATCHCASE);
    HWND dialog = FindTextA(&fr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, chx2), UINT { BST_CHECKED });
    EXPECT_EQ(IsDlgButtonChecked(dialog, rad2), UINT { BST_CHECKED });
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));

    Press(dialog, IDOK);
    SetDlgItemTextA(dialog, edt1, "beta");
    CheckDlgButton(dialog, chx1, BST_CHECKED);
    CheckDlgButton(dialog, chx2, BST_UNCHECKED);
    CheckRadioButton(dialog, rad1, rad2, rad1);
    Press(dialog, IDOK);
    Press(dialog, IDCANCEL);

    ASSERT_EQ(g_requests.size(), 3u);
    EXPECT_EQ(g_requests[0].flags, DWORD { FR_FINDNEXT | FR_DOWN | FR_MATCHCASE });
    EXPECT_EQ(g_requests[0].findWhat, "alpha");
    EXPECT_EQ(g_requests[1].flags, DWORD { FR_FINDNEXT | FR_WHOLEWORD });
    EXPECT_EQ(g_requests[1].findWhat, "beta");
    EXPECT_EQ(g_requests[2].flags & (FR_DIALOGTERM | FR_FINDNEXT), DWORD { FR_DIALOGTERM });
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindReplaceTest, ReplaceButtonsAskForTheirOwnActionAndSearchDown)
{
    FINDREPLACEA fr = Record(0);
    HWND dialog = ReplaceTextA(&fr);
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, edt2, "psi");
    struct Step {
        int button;
        DWORD request;
    };
    const Step steps[] = { { IDOK, FR_FINDNEXT }, { psh1, FR_REPLACE }, { psh2, FR_REPLACEALL } };
    for (const Step& step : steps)
        Press(dialog, step.button);
    ASSERT_EQ(g_requests.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(g_requests[i].flags, steps[i].request | FR_DOWN) << i;
        EXPECT_EQ(g_requests[i].replaceWith, "psi") << i;
    }
    EXPECT_STREQ(m_replace, "psi");

    // With nothing to find there is nothing to press.
    SetDlgItemTextA(dialog, edt1, "");
    for (int id : { IDOK, psh1, psh2 })
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_requests.back().flags & FR_DIALOGTERM, DWORD { FR_DIALOGTERM });
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindReplaceTest, OptionsHideOrGreyAsTheCallerAsks)
{
    struct Case {
        DWORD flag;
        int control;
        bool visible, enabled;
    };
    const Case cases[] = {
        { FR_HIDEWHOLEWORD, chx1, false, true },
        { FR_NOWHOLEWORD, chx1, true, false },
        { FR_HIDEMATCHCASE, chx2, false, true },
        { FR_NOMATCHCASE, chx2, true, false },
        { FR_HIDEUPDOWN, rad1, false, true },
        { FR_NOUPDOWN, rad2, true, false },
        { FR_SHOWHELP, pshHelp, true, true },
    };
    for (const Case& c : cases) {
        FINDREPLACEA fr = Record(c.flag);
        HWND dialog = FindTextA(&fr);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, c.control)) != FALSE, c.visible) << std::hex << c.flag;
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, c.control)) != FALSE, c.enabled) << std::hex << c.flag;
        DestroyWindow(dialog);
    }
}

TEST_F(FindReplaceTest, RecordsWithoutAnOwnerOrRoomAreRefused)
{
    struct Case {
        void (*spoil)(FINDREPLACEA&);
        bool replace;
        DWORD error;
    };
    const Case cases[] = {
        { [](FINDREPLACEA& fr) { fr.lStructSize = 8; }, false, CDERR_STRUCTSIZE },
        { [](FINDREPLACEA& fr) { fr.hwndOwner = nullptr; }, false, CDERR_DIALOGFAILURE },
        { [](FINDREPLACEA& fr) { fr.wFindWhatLen = 0; }, false, FRERR_BUFFERLENGTHZERO },
        { [](FINDREPLACEA& fr) { fr.lpstrReplaceWith = nullptr; }, true, FRERR_BUFFERLENGTHZERO },
        { [](FINDREPLACEA& fr) { fr.Flags |= FR_ENABLEHOOK; }, false, CDERR_NOHOOK },
    };
    for (const Case& c : cases) {
        FINDREPLACEA fr = Record(0);
        c.spoil(fr);
        EXPECT_EQ(c.replace ? ReplaceTextA(&fr) : FindTextA(&fr), nullptr);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
}

} // namespace
