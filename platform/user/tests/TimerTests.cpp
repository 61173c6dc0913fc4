// Timers on the virtual clock: periods, one message however late, kill, timer procedures.
#include <testkit/Recorder.h>

#include <testkit/Clock.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Timers : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_hwnd = usertest::CreateRecorder(WS_POPUP, { 0, 0, 10, 10 });
        usertest::Log().clear();
    }
    void TearDown() override { usertest::ResetWindows(); }

    int TimerMessages(WPARAM id)
    {
        const auto& log = usertest::Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(),
            [id](const usertest::Received& r) { return r.msg == WM_TIMER && r.wParam == id; }));
    }

    testkit::VirtualClock m_clock;
    HWND m_hwnd = nullptr;
};

TEST_F(Timers, FireOncePerPeriodOnTheVirtualClock)
{
    ASSERT_EQ(SetTimer(m_hwnd, 1, 500, nullptr), 1u);
    ASSERT_EQ(SetTimer(m_hwnd, 101, 200, nullptr), 101u);
    testkit::AdvanceAndPump(m_clock, 499);
    EXPECT_EQ(TimerMessages(1), 0);
    EXPECT_EQ(TimerMessages(101), 2);
    testkit::AdvanceAndPump(m_clock, 1);
    EXPECT_EQ(TimerMessages(1), 1);
    testkit::AdvanceAndPump(m_clock, 1000);
    EXPECT_EQ(TimerMessages(1), 3);
    EXPECT_EQ(TimerMessages(101), 7);
}

TEST_F(Timers, ALateLoopGetsOneMessage)
{
    SetTimer(m_hwnd, 1, 100, nullptr);
    m_clock.Advance(1000);
    testkit::PumpMessages();
    EXPECT_EQ(TimerMessages(1), 1);
}

TEST_F(Timers, KillStopsAndDestroyKills)
{
    SetTimer(m_hwnd, 1, 100, nullptr);
    SetTimer(m_hwnd, 2, 100, nullptr);
    EXPECT_TRUE(KillTimer(m_hwnd, 1));
    EXPECT_FALSE(KillTimer(m_hwnd, 1));
    EXPECT_FALSE(testkit::HasTimer(m_hwnd, 1));
    testkit::AdvanceAndPump(m_clock, 100);
    EXPECT_EQ(TimerMessages(1), 0);
    EXPECT_EQ(TimerMessages(2), 1);
    DestroyWindow(m_hwnd);
    EXPECT_FALSE(testkit::HasTimer(m_hwnd, 2));
    EXPECT_EQ(SetTimer(m_hwnd, 3, 100, nullptr), 0u);
}

int g_procCalls = 0;
void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_procCalls;
}

TEST_F(Timers, ProceduresRunAndForgedTimerMessagesDoNot)
{
    g_procCalls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 50, CountTimer);
    ASSERT_NE(id, 0u);
    testkit::AdvanceAndPump(m_clock, 100);
    EXPECT_EQ(g_procCalls, 2);
    // A posted WM_TIMER naming a procedure is dispatched only for a live timer.
    KillTimer(nullptr, id);
    PostMessageA(m_hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(CountTimer));
    testkit::PumpMessages();
    EXPECT_EQ(g_procCalls, 2);
}

TEST_F(Timers, GetMessageWaitsForTheNextTimer)
{
    SetTimer(m_hwnd, 1, 300, nullptr);
    const DWORD start = m_clock.Now();
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m_clock.Now() - start, 300u);
}

} // namespace
