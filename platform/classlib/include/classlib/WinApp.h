// The application side of the class library: the thread and application objects, the current
// resource module and the extension-library resource chain, string loading, message boxes and
// the wait cursor.
#pragma once

#include <classlib/CmdTarget.h>

class CWnd;

class PLATFORM_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* GetMainWnd() { return m_pMainWnd; }

    // Idle work: command-UI updates of the main window's children (lCount 0) and, later, the
    // clean-up of temporary objects. Answers TRUE while more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
};

class PLATFORM_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // 1 shows the wait cursor (nested), -1 takes one level away, 0 shows it again if due.
    virtual void DoWaitCursor(int nCode);

    LPCTSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
};

// The application object (one per process, the last made) and the current thread object;
// both answer the application object here.
PLATFORM_API CWinApp* AFXAPI AfxGetApp();
PLATFORM_API CWinThread* AFXAPI AfxGetThread();
PLATFORM_API CWnd* AFXAPI AfxGetMainWnd();
PLATFORM_API LPCTSTR AFXAPI AfxGetAppName();
PLATFORM_API HINSTANCE AFXAPI AfxGetInstanceHandle();

// The module dialogs, strings and other resources load from unless a caller names one. It
// starts as the module of the application object, else the program.
PLATFORM_API HINSTANCE AFXAPI AfxGetResourceHandle();
PLATFORM_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// A library that joins the resource chain while it is loaded: the class library looks in the
// current resource module first, then along the chain, most recently joined first. A library
// joins with one static object, made when the library loads:
//     static CDynLinkLibrary s_resources(kernel::ThisModule());
class PLATFORM_API CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource = nullptr);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HINSTANCE m_hResource;
};

// The module that holds a resource of that type and name: the current resource module, else
// the first library of the chain that has one; null when none has.
PLATFORM_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// String nIDS from the resource module or the chain, cut to nMaxBuf - 1 characters; 0 when
// there is no such string.
PLATFORM_API int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf = 256);

// A message box owned by the main window, captioned with the application name.
PLATFORM_API int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
PLATFORM_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// Shows the wait cursor while it lives.
class PLATFORM_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

// The class library's control containment is always on; kept for callers that ask for it.
inline void AFXAPI AfxEnableControlContainer() { }
// The temporary-map lock around tracker loops: temporary objects are only cleared at idle
// time anyway, so both do nothing.
inline void AFXAPI AfxLockTempMaps() { }
inline BOOL AFXAPI AfxUnlockTempMaps(BOOL = TRUE)
{
    return TRUE;
}
