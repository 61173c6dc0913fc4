// Thread ids handed out in the order threads first ask.
#include <platform/ThreadId.h>

#include <atomic>

namespace user {

DWORD CurrentThreadId()
{
    static std::atomic<DWORD> s_next { 0 };
    thread_local const DWORD t_id = ++s_next;
    return t_id;
}

} // namespace user
