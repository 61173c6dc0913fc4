// The message queue of one thread: posted messages (input included) and the quit request.
// Posting may come from any thread; reading happens on the owning thread.
#pragma once

#include <win32/Messages.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace user {

// A message another program sent: the owning thread calls the window's procedure when it next
// reads its queue, and the result goes back through the promise.
struct IncomingSend {
    MSG msg {};
    std::shared_ptr<std::promise<LRESULT>> reply;
};

class MessageQueue {
public:
    // The calling thread's queue, created on first use.
    static std::shared_ptr<MessageQueue> Current();
    // Wakes every thread waiting for a message (the virtual clock moved).
    static void WakeAll();

    std::thread::id Thread() const { return m_thread; }

    void Post(const MSG& msg);
    void PostQuit(int exitCode);

    // Takes (or, with remove false, copies) the first posted message that passes the filter.
    std::optional<MSG> TakePosted(const std::function<bool(const MSG&)>& passes, bool remove);
    // The pending quit request, cleared when remove is true.
    std::optional<int> TakeQuit(bool remove);
    // Raw keyboard and mouse input, routed to a window only when it is read, so that focus and
    // capture changes made while handling earlier input steer later input.
    void PostInput(const MSG& raw);
    std::optional<MSG> PeekInput();
    void PopInput();

    void PostIncomingSend(IncomingSend send);
    std::optional<IncomingSend> TakeIncomingSend();

    // Removes every posted message for a window (it is being destroyed).
    void Forget(HWND hwnd);

    // Counts every arrival (a post, input, a send from another program, a quit, WakeAll). A reader
    // takes it before looking at the queue and waits on it, so an arrival between the look and
    // the wait is not slept through.
    unsigned Arrivals();
    // Sleeps until the arrivals count differs from `seen`, a quit is pending, or the timeout
    // passes (none: forever).
    void Wait(std::optional<DWORD> timeoutMs, unsigned seen);

    explicit MessageQueue(std::thread::id thread)
        : m_thread(thread)
    {
    }

private:
    std::thread::id m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    std::deque<IncomingSend> m_incomingSends;
    std::optional<int> m_quitCode;
    unsigned m_arrivals = 0;
};

} // namespace user
