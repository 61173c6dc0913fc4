// Message-filter hooks: the chain runs newest first through CallNextHookEx, hooks may go while
// the chain runs, other hook types are refused, and every modal loop offers its messages with
// its own code, leaving the ones a hook took undispatched.
#include <testkit/DialogTestKit.h>

#include <win32/Modules.h>
#include <testkit/ModalScript.h>

#include <functional>

namespace {

using dialogtest::TemplateBuilder;

// What a hook of the chain does when it runs.
enum class Act { PassOn, Take, UnhookSelfThenPassOn, UnhookOlderThenPassOn, Decline };

constexpr int kHooks = 3; // 0 is the oldest, 2 the newest
struct Chain {
    HHOOK hooks[kHooks] {};
    Act acts[kHooks] {};
    std::string calls;
};
Chain g_chain;

template <int N>
LRESULT CALLBACK ChainHook(int code, WPARAM wParam, LPARAM lParam)
{
    g_chain.calls += static_cast<char>('A' + N);
    switch (g_chain.acts[N]) {
    case Act::Take:
        return TRUE;
    case Act::Decline:
        return 0;
    case Act::UnhookSelfThenPassOn:
        UnhookWindowsHookEx(g_chain.hooks[N]);
        break;
    case Act::UnhookOlderThenPassOn:
        if (N > 0)
            UnhookWindowsHookEx(g_chain.hooks[N - 1]);
        break;
    case Act::PassOn:
        break;
    }
    return CallNextHookEx(g_chain.hooks[N], code, wParam, lParam);
}

class Hooks : public testing::Test {
protected:
    void TearDown() override { RemoveChain(); }

    static void RemoveChain()
    {
        for (HHOOK hook : g_chain.hooks)
            UnhookWindowsHookEx(hook); // those the chain unhooked itself fail here, harmlessly
        g_chain = Chain {};
    }

    void InstallChain(Act a, Act b, Act c)
    {
        g_chain.acts[0] = a, g_chain.acts[1] = b, g_chain.acts[2] = c;
        const HOOKPROC procs[kHooks] = { ChainHook<0>, ChainHook<1>, ChainHook<2> };
        for (int n = 0; n < kHooks; ++n) {
            g_chain.hooks[n] = SetWindowsHookExA(WH_MSGFILTER, procs[n], nullptr, GetCurrentThreadId());
            ASSERT_NE(g_chain.hooks[n], nullptr);
        }
    }

    // Offers a message and answers which hooks ran, newest first as letters, and whether one
    // took the message.
    static std::pair<std::string, bool> Offer()
    {
        g_chain.calls.clear();
        MSG msg {};
        msg.message = WM_KEYDOWN;
        const bool taken = CallMsgFilterA(&msg, MSGF_DIALOGBOX) != FALSE;
        return { g_chain.calls, taken };
    }
};

TEST_F(Hooks, ChainRunsNewestFirstAndHooksMayGoWhileItRuns)
{
    using enum Act;
    const struct {
        const char* what;
        Act a, b, c; // oldest to newest
        const char* firstRun;
        bool taken;
        const char* secondRun;
    } cases[] = {
        { "each passes on, the oldest takes", Take, PassOn, PassOn, "CBA", true, "CBA" },
        { "the newest takes and ends the chain", Take, PassOn, Take, "C", true, "C" },
        { "passed beyond the oldest, nobody took it", PassOn, PassOn, PassOn, "CBA", false, "CBA" },
        { "a hook that declines ends the chain", Take, Decline, PassOn, "CB", false, "CB" },
        { "a hook that unhooks itself passes on", Take, UnhookSelfThenPassOn, PassOn, "CBA", true, "CA" },
        { "an older hook unhooked is skipped", Take, PassOn, UnhookOlderThenPassOn, "CA", true, "CA" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallChain(c.a, c.b, c.c);
        EXPECT_EQ(Offer(), std::make_pair(std::string(c.firstRun), c.taken));
        EXPECT_EQ(Offer().first, c.secondRun);
        RemoveChain();
    }
}

TEST_F(Hooks, WrongCallsFailCleanly)
{
    const struct {
        const char* what;
        int idHook;
        HOOKPROC proc;
        DWORD threadId;
    } refused[] = {
        { "keyboard hooks are not kept", 2 /* WH_KEYBOARD */, ChainHook<0>, GetCurrentThreadId() },
        { "no procedure", WH_MSGFILTER, nullptr, GetCurrentThreadId() },
        { "all threads", WH_MSGFILTER, ChainHook<0>, 0 },
        { "another thread", WH_MSGFILTER, ChainHook<0>, GetCurrentThreadId() + 1 },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookExA(r.idHook, r.proc, nullptr, r.threadId), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }

    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, ChainHook<0>, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    SetLastError(0);
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));

    // Outside a hook there is no next one; without hooks nothing takes a message.
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
    MSG msg {};
    EXPECT_FALSE(CallMsgFilterA(&msg, MSGF_DIALOGBOX));
    EXPECT_FALSE(CallMsgFilterA(nullptr, MSGF_DIALOGBOX));
}

// Takes the test's own message wherever it is offered and notes the loop's code.
constexpr UINT kProbe = WM_APP + 7;
std::vector<int> g_probeCodes;

LRESULT CALLBACK TakeProbe(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg && msg->message == kProbe) {
        g_probeCodes.push_back(code);
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

INT_PTR CALLBACK EndOnButton(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

TEST(HookedLoops, EachModalLoopOffersItsMessagesWithItsCode)
{
    usertest::ResetWindows();
    const HWND owner = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 300, 200 });
    TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, { 10, 10, 150, 60 }, "Hooked");
    t.Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, { 10, 10, 60, 24 }, IDOK, "OK");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 40, "&Item");

    const struct {
        const char* what;
        std::function<void()> run; // runs the loop; the script's last step ends it
        testkit::ModalStep end;
        int code;
    } loops[] = {
        { "dialog box", [&] { DialogBoxIndirectParamA(nullptr, t.Get(), owner, EndOnButton, 0); },
            [](user::ModalLoop& loop) { SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0); }, MSGF_DIALOGBOX },
        { "message box", [&] { MessageBoxA(owner, "Text", "Caption", MB_OK); },
            [](user::ModalLoop& loop) { loop.End(IDOK); }, MSGF_MESSAGEBOX },
        { "popup menu", [&] { TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr); },
            [](user::ModalLoop& loop) { loop.End(0); }, MSGF_MENU },
    };
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, TakeProbe, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const auto& l : loops) {
        SCOPED_TRACE(l.what);
        g_probeCodes.clear();
        usertest::Log().clear();
        testkit::ModalScript script;
        script.Then([owner](user::ModalLoop&) { PostMessageA(owner, kProbe, 0, 0); }).Then(l.end);
        l.run();
        EXPECT_EQ(g_probeCodes, std::vector<int> { l.code });
        // The hook took the message: the owner never saw it.
        EXPECT_TRUE(usertest::LoggedOf({ kProbe }, owner).empty());
    }
    UnhookWindowsHookEx(hook);
    DestroyMenu(menu);
    usertest::ResetWindows();
}

} // namespace
