// The calling thread's message-filter hooks: installed newest first, each passing the message
// on to the next older one through CallNextHookEx.
#include <win32/Hooks.h>

#include <pravane/kernel/ExportBoundary.h>
#include <win32/Modules.h>
#include <win32/WinError.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace user {

namespace {

// Ids grow with each installation, so a hook's place in the chain is its id: the next hook
// after one is the newest with a smaller id. That holds while hooks come and go during a call.
struct Hook {
    DWORD id;
    HOOKPROC proc;
};

struct ThreadHooks {
    std::vector<Hook> installed; // oldest first
    std::vector<DWORD> running; // ids of the hooks now running, innermost last
};

thread_local ThreadHooks t_hooks;
std::atomic<DWORD> g_lastHookId { 0 };

constexpr DWORD kAboveEveryHook = 0xFFFFFFFF;

std::optional<Hook> NewestBelow(DWORD id)
{
    for (auto it = t_hooks.installed.rbegin(); it != t_hooks.installed.rend(); ++it) {
        if (it->id < id)
            return *it;
    }
    return std::nullopt;
}

// Runs the newest hook older than `id`; 0 when there is none.
LRESULT RunHookBelow(DWORD id, int code, WPARAM wParam, LPARAM lParam)
{
    const std::optional<Hook> hook = NewestBelow(id);
    if (!hook)
        return 0;
    t_hooks.running.push_back(hook->id);
    struct Leave {
        ~Leave() { t_hooks.running.pop_back(); }
    } leave;
    return hook->proc(code, wParam, lParam);
}

} // namespace

} // namespace user

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId)
{
    return kernel::ExportBoundary(static_cast<HHOOK>(nullptr), [&]() -> HHOOK {
        (void)hmod; // thread hooks run in the caller's own module
        if (idHook != WH_MSGFILTER || !lpfn || dwThreadId != GetCurrentThreadId()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const DWORD id = ++user::g_lastHookId;
        user::t_hooks.installed.push_back({ id, lpfn });
        return static_cast<HHOOK>(ULongToHandle(id));
    });
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk)
{
    const DWORD id = HandleToULong(hhk);
    auto& installed = user::t_hooks.installed;
    const auto it
        = std::find_if(installed.begin(), installed.end(), [id](const user::Hook& h) { return h.id == id; });
    if (!hhk || it == installed.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    installed.erase(it);
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(static_cast<LRESULT>(0), [&]() -> LRESULT {
        (void)hhk; // the running hook is known; the handle adds nothing
        const auto& running = user::t_hooks.running;
        return running.empty() ? 0 : user::RunHookBelow(running.back(), nCode, wParam, lParam);
    });
}

BOOL WINAPI CallMsgFilterA(LPMSG lpMsg, int nCode)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lpMsg)
            return FALSE;
        return user::RunHookBelow(user::kAboveEveryHook, nCode, 0, reinterpret_cast<LPARAM>(lpMsg)) != 0;
    });
}
