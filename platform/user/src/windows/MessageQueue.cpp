// The message queue of one thread.
#include "windows/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace user {

namespace {

std::mutex g_registryMutex;
std::vector<std::weak_ptr<MessageQueue>> g_queues;

} // namespace

std::shared_ptr<MessageQueue> MessageQueue::Current()
{
    thread_local std::shared_ptr<MessageQueue> t_queue;
    if (!t_queue) {
        t_queue = std::make_shared<MessageQueue>(std::this_thread::get_id());
        std::lock_guard lock(g_registryMutex);
        std::erase_if(g_queues, [](const auto& queue) { return queue.expired(); });
        g_queues.push_back(t_queue);
    }
    return t_queue;
}

void MessageQueue::WakeAll()
{
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        std::lock_guard lock(g_registryMutex);
        for (const auto& weak : g_queues)
            if (auto queue = weak.lock())
                queues.push_back(std::move(queue));
    }
    for (const auto& queue : queues) {
        std::lock_guard lock(queue->m_mutex);
        ++queue->m_arrivals;
        queue->m_changed.notify_all();
    }
}

void MessageQueue::Post(const MSG& msg)
{
    std::lock_guard lock(m_mutex);
    m_posted.push_back(msg);
    ++m_arrivals;
    m_changed.notify_all();
}

void MessageQueue::PostInput(const MSG& raw)
{
    std::lock_guard lock(m_mutex);
    m_input.push_back(raw);
    ++m_arrivals;
    m_changed.notify_all();
}

std::optional<MSG> MessageQueue::PeekInput()
{
    std::lock_guard lock(m_mutex);
    if (m_input.empty())
        return std::nullopt;
    return m_input.front();
}

void MessageQueue::PopInput()
{
    std::lock_guard lock(m_mutex);
    if (!m_input.empty())
        m_input.pop_front();
}

void MessageQueue::PostIncomingSend(IncomingSend send)
{
    std::lock_guard lock(m_mutex);
    m_incomingSends.push_back(std::move(send));
    ++m_arrivals;
    m_changed.notify_all();
}

std::optional<IncomingSend> MessageQueue::TakeIncomingSend()
{
    std::lock_guard lock(m_mutex);
    if (m_incomingSends.empty())
        return std::nullopt;
    IncomingSend send = std::move(m_incomingSends.front());
    m_incomingSends.pop_front();
    return send;
}

void MessageQueue::PostQuit(int exitCode)
{
    std::lock_guard lock(m_mutex);
    m_quitCode = exitCode;
    ++m_arrivals;
    m_changed.notify_all();
}

std::optional<MSG> MessageQueue::TakePosted(const std::function<bool(const MSG&)>& passes, bool remove)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_posted.begin(), m_posted.end(), passes);
    if (it == m_posted.end())
        return std::nullopt;
    MSG msg = *it;
    if (remove)
        m_posted.erase(it);
    return msg;
}

std::optional<int> MessageQueue::TakeQuit(bool remove)
{
    std::lock_guard lock(m_mutex);
    std::optional<int> code = m_quitCode;
    if (remove)
        m_quitCode.reset();
    return code;
}

void MessageQueue::Forget(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

unsigned MessageQueue::Arrivals()
{
    std::lock_guard lock(m_mutex);
    return m_arrivals;
}

void MessageQueue::Wait(std::optional<DWORD> timeoutMs, unsigned seen)
{
    std::unique_lock lock(m_mutex);
    auto changed = [&] { return m_arrivals != seen || m_quitCode.has_value(); };
    if (timeoutMs)
        m_changed.wait_for(lock, std::chrono::milliseconds(*timeoutMs), changed);
    else
        m_changed.wait(lock, changed);
}

} // namespace user
