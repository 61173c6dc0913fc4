// CCmdTarget and message maps: static tables of typed handlers that window messages, commands,
// control notifications and command-UI updates are routed through, and CCmdUI.
#pragma once

#include <classlib/Object.h>
#include <classlib/String.h>

#include <win32/Dialogs.h>

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;
class CDC;
class CScrollBar;
class CFont;
struct AFX_EVENTSINKMAP;
struct VARIANT;

// Calling convention of the class library's global functions.
#ifndef AFXAPI
#define AFXAPI
#endif

// The generic handler type every table entry stores; dispatch casts it back to the exact
// signature its entry's kind names before calling.
typedef void (CCmdTarget::*AFX_PMSG)();

// How a handler takes its arguments: each kind unpacks wParam and lParam once, in one place.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv, // void ()
    AfxSig_bv, // BOOL ()
    AfxSig_vw, // void (UINT)                           timers, command ranges
    AfxSig_is, // int (LPCREATESTRUCT)
    AfxSig_bD, // BOOL (CDC*)                           WM_ERASEBKGND
    AfxSig_vwii, // void (UINT, int, int)                 WM_SIZE
    AfxSig_vvii, // void (int, int)                       WM_MOVE
    AfxSig_vwp, // void (UINT, CPoint)                   mouse buttons and moves
    AfxSig_vwww, // void (UINT, UINT, UINT)               keys and characters
    AfxSig_vW, // void (CWnd*)                          focus changes (window in wParam)
    AfxSig_vWl, // void (CWnd*)                          capture changes (window in lParam)
    AfxSig_vwwx, // void (UINT, UINT, CScrollBar*)        scrolling
    AfxSig_hDWw, // HBRUSH (CDC*, CWnd*, UINT)            WM_CTLCOLOR
    AfxSig_hDw, // HBRUSH (CDC*, UINT)                   reflected WM_CTLCOLOR
    AfxSig_vOWNER, // void (int, LPxxxITEMSTRUCT)           WM_DRAWITEM, WM_MEASUREITEM
    AfxSig_vs, // void (LPxxx)                          lParam as a record pointer
    // The two record kinds call handlers through a void* parameter: every record pointer
    // passes alike, and the table entry fixed the record type at compile time.
    AfxSig_vbw, // void (BOOL, UINT)                     WM_SHOWWINDOW
    AfxSig_vb, // void (BOOL)                           WM_ENABLE
    AfxSig_bWww, // BOOL (CWnd*, UINT, UINT)              WM_SETCURSOR
    AfxSig_vWp, // void (CWnd*, CPoint)                  WM_CONTEXTMENU
    AfxSig_vMwb, // void (CMenu*, UINT, BOOL)             WM_INITMENUPOPUP
    AfxSig_bHELPINFO, // BOOL (HELPINFO*)                      WM_HELP
    AfxSig_wv, // UINT ()                               WM_GETDLGCODE
    AfxSig_lwl, // LRESULT (WPARAM, LPARAM)              ON_MESSAGE, ON_REGISTERED_MESSAGE
    AfxSig_cmdui, // void (CCmdUI*)                        ON_UPDATE_COMMAND_UI
    AfxSig_cmduiw, // void (CCmdUI*, UINT)                  ON_UPDATE_COMMAND_UI_RANGE
    AfxSig_notify, // void (NMHDR*, LRESULT*)               ON_NOTIFY, ON_NOTIFY_REFLECT
    AfxSig_notifyw, // void (UINT, NMHDR*, LRESULT*)         ON_NOTIFY_RANGE
    AfxSig_bnotify, // BOOL (NMHDR*, LRESULT*)               ON_NOTIFY_REFLECT_EX
    AfxSig_bv_cmd, // BOOL (UINT)                           ON_COMMAND_EX
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // 0xC000 for a registered message, whose number pnMessage holds
    UINT nCode; // control notification code, or the command-UI marker
    UINT nID; // first control or command id (0 for a window message)
    UINT nLastID; // last id of a range
    AfxSig nSig;
    AFX_PMSG pfn;
    const UINT* pnMessage = nullptr;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Codes OnCmdMsg receives; a WM_NOTIFY code arrives as MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))

// A reflected notification reaches the child as its message plus this base.
#define WM_REFLECT_BASE 0xBC00
// The message-map form of the WM_CTLCOLORxxx family, and its kinds.
#define WM_CTLCOLOR 0x0019
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// The class library's private messages.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_COMMANDHELP 0x0365
#define WM_INITIALUPDATE 0x0364
#define WM_RECALCPARENT 0x0368

// What ON_NOTIFY handlers get through OnCmdMsg's pExtra.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when a caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

class PLATFORM_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks for a handler of command nID with code nCode in this object's message map and
    // its bases; calls it unless pHandlerInfo asks only whether one exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor around a long operation: nCode 1 begins, -1 ends, 0 restores it.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The map of this class; each class with DECLARE_MESSAGE_MAP answers its own.
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The event sink map (DECLARE_EVENTSINK_MAP) that hosted controls' events go through.
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
    // Calls the handler of event dispid from control idCtrl; FALSE when none handled it.
    BOOL OnEvent(UINT idCtrl, LONG dispid, VARIANT* args, UINT argCount);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();

    // Calls a command, notification or update handler found in a table.
    static BOOL PASCAL DispatchCmdMsg(
        CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY& entry, void* pExtra);
};

// The entry of the table that handles this message, code and id, or null; the search walks
// the class's map and then its bases' maps.
PLATFORM_API const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(
    const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID);

// What a handler sets on a menu item, a toolbar button or a control during command-UI updates.
class PLATFORM_API CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's handlers for the state; with no handler and bDisableIfNoHndler, an item
    // whose command has no handler either is disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

#include <classlib/MessageMap.h>
