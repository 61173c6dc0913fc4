// The application and thread objects, the resource module and the extension-library resource
// chain, string loading, application message boxes and the wait cursor.
#include <classlib/WinApp.h>

#include <classlib/Wnd.h>

#include "AppState.h"

#include <win32/Modules.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::atomic<CWinApp*> g_app { nullptr };
std::atomic<HINSTANCE> g_resourceHandle { nullptr };

// Libraries join and leave as they load and unload, on whichever thread does that.
std::mutex g_chainMutex;
std::vector<CDynLinkLibrary*>& Chain()
{
    static std::vector<CDynLinkLibrary*> chain;
    return chain;
}

// The modules a resource lookup tries, in order: the current resource module, then the chain,
// most recently joined first.
std::vector<HINSTANCE> LookupOrder()
{
    std::vector<HINSTANCE> order { AfxGetResourceHandle() };
    std::lock_guard lock(g_chainMutex);
    for (auto it = Chain().rbegin(); it != Chain().rend(); ++it) {
        if (std::find(order.begin(), order.end(), (*it)->m_hResource) == order.end())
            order.push_back((*it)->m_hResource);
    }
    return order;
}

// The wait cursor's nesting and the cursor it replaced, for the thread that shows it.
struct WaitCursorState {
    int count = 0;
    HCURSOR restore = nullptr;
};
thread_local WaitCursorState g_wait;

void ShowWaitCursor(int nCode)
{
    if (nCode > 0) {
        HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        if (g_wait.count++ == 0)
            g_wait.restore = previous;
    } else if (nCode < 0) {
        if (g_wait.count > 0 && --g_wait.count == 0)
            ::SetCursor(g_wait.restore);
    } else if (g_wait.count > 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    }
}

} // namespace

namespace classlib {

void DoWaitCursor(int nCode)
{
    if (CWinApp* app = AfxGetApp()) {
        app->DoWaitCursor(nCode);
        return;
    }
    ShowWaitCursor(nCode);
}

} // namespace classlib

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsWindowVisible()) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    AfxDeleteTempObjects();
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // The target window and its parents get the first look, innermost first.
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName)
    , m_hInstance(::GetModuleHandleA(nullptr))
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::DoWaitCursor(int nCode)
{
    ShowWaitCursor(nCode);
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_app.load();
}
CWinThread* AFXAPI AfxGetThread()
{
    return g_app.load();
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

// A program that names no application (or has no application object, as a plain window
// program using the class library's dialogs) is known by its file name without the extension,
// so its message boxes never carry an empty caption.
LPCTSTR AFXAPI AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName)
        return app->m_pszAppName;
    static const std::string programName = [] {
        char path[MAX_PATH] {};
        const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
        std::string name(path, length < sizeof path ? length : 0);
        name.erase(0, name.find_last_of("\\/") + 1);
        if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
            name.erase(dot);
        return name;
    }();
    return programName.c_str();
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    HINSTANCE handle = g_resourceHandle.load();
    return handle ? handle : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_resourceHandle = hInstResource;
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule)
    , m_hResource(hResource ? hResource : hModule)
{
    std::lock_guard lock(g_chainMutex);
    Chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard lock(g_chainMutex);
    std::erase(Chain(), this);
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    for (HINSTANCE module : LookupOrder()) {
        if (::FindResourceA(module, lpszName, lpszType))
            return module;
    }
    return nullptr;
}

int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf)
{
    if (!lpszBuf || nMaxBuf == 0)
        return 0;
    const int cchMax = static_cast<int>(std::min<UINT>(nMaxBuf, 0x7FFFFFFF));
    for (HINSTANCE module : LookupOrder()) {
        if (const int copied = ::LoadStringA(module, nIDS, lpszBuf, cchMax))
            return copied;
    }
    lpszBuf[0] = '\0';
    return 0;
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    (void)nIDHelp; // help contexts go to the help engine only through the Help button
    CWnd* main = AfxGetMainWnd();
    return ::MessageBoxA(main ? main->m_hWnd : nullptr, lpszText ? lpszText : "", AfxGetAppName(), nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString prompt;
    prompt.LoadString(nIDPrompt);
    return AfxMessageBox(prompt, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

CWaitCursor::CWaitCursor()
{
    classlib::DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor()
{
    classlib::DoWaitCursor(-1);
}
void CWaitCursor::Restore()
{
    classlib::DoWaitCursor(0);
}
