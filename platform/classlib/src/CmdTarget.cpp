// CCmdTarget: message-map search and command dispatch; CCmdUI: command-UI updates.
#include <classlib/CmdTarget.h>

#include <classlib/ControlHost.h>
#include <classlib/Menu.h>
#include <classlib/Wnd.h>

#include "AppState.h"

#include <bit>

// Commands and their state updates travel one path: OnCmdMsg splits the code, AfxFindMessageEntry
// walks the tables from the most derived class to its bases, and DispatchCmdMsg casts the found
// function to its real type and calls it. CCmdUI::DoUpdate sends itself along that path as the
// extra argument, so that a handler can call Enable, SetCheck or SetText on it. If no handler
// touched the enabled state, a second, look-only pass sets it by whether a command handler exists.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The AfxSig_end row is what stops the search loop, so a table without one would be read past
    // its end. The null base function in the map below ends the walk through the classes.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, AfxSig_end, nullptr } };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_EVENTSINKMAP* PASCAL CCmdTarget::GetThisEventSinkMap()
{
    static const AFX_EVENTSINKMAP_ENTRY entries[] = { { 0, 0, nullptr } };
    static const AFX_EVENTSINKMAP map = { nullptr, entries };
    return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const
{
    return GetThisEventSinkMap();
}

// The nearest class with a row for this control and dispid wins, and its result is returned even
// when FALSE; base rows are not tried after it. A row with a null pfnInvoke ends each table.
BOOL CCmdTarget::OnEvent(UINT idCtrl, LONG dispid, VARIANT* args, UINT argCount)
{
    for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_EVENTSINKMAP_ENTRY* entry = map->lpEntries; entry->pfnInvoke; ++entry) {
            if (entry->nCtrlID == idCtrl && entry->dispid == dispid)
                return entry->pfnInvoke(this, args, argCount);
        }
    }
    return FALSE;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = pMap->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            // A row with pnMessage takes its message number through the pointer at search time,
            // which suits numbers that are only known at run time.
            const UINT message = entry->pnMessage ? *entry->pnMessage : entry->nMessage;
            // The ID range includes both ends: a row for 100 to 105 matches 105 but not 106. The
            // first matching row wins, so order within a table matters.
            if (message == nMsg && entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A code other than the update marker may carry its message in the high word
    // (WM_NOTIFY, or a reflected notification).
    UINT nMsg = 0;
    UINT code = static_cast<UINT>(nCode);
    // The update marker is kept whole, since splitting it would lose the value that update rows
    // are matched by. Otherwise 0x004E0005 becomes message 0x004E (WM_NOTIFY) with code 5, while a
    // plain 5 has a zero high word and becomes WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), nMsg, code, nID);
    if (!entry)
        return FALSE;
    // With pHandlerInfo given, the handler is only reported and does not run. DoUpdate relies on
    // this.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    return DispatchCmdMsg(this, nID, static_cast<int>(code), *entry, pExtra);
}

BOOL PASCAL CCmdTarget::DispatchCmdMsg(
    CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY& entry, void* pExtra)
{
    (void)nCode;
    const AFX_PMSG pfn = entry.pfn;
    // nSig is the only record of the function's real signature. A row whose nSig disagrees with
    // its function would be called with the wrong arguments.
    switch (entry.nSig) {
    case AfxSig_vv:
        (pTarget->*pfn)();
        return TRUE;
    case AfxSig_bv:
        return (pTarget->*std::bit_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSig_vw:
        (pTarget->*std::bit_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSig_bv_cmd:
        return (pTarget->*std::bit_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_cmdui:
    case AfxSig_cmduiw: {
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call, so an update counts as handled unless the handler sets the flag
        // again; the return value is then FALSE and the caller can try another target.
        pCmdUI->m_bContinueRouting = FALSE;
        if (entry.nSig == AfxSig_cmdui)
            (pTarget->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
        else
            (pTarget->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(pCmdUI, nID);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxSig_notify: {
        const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(pExtra);
        (pTarget->*std::bit_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(
            notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    case AfxSig_notifyw: {
        const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(pExtra);
        (pTarget->*std::bit_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    case AfxSig_bnotify: {
        const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(pExtra);
        // Unlike the two kinds above, the handler's own result is returned, so it can decline the
        // notification with FALSE.
        return (pTarget->*std::bit_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(
            notify->pNMHDR, notify->pResult);
    }
    default:
        // A window-message kind in a command entry: the table is wrong, not the input.
        return FALSE;
    }
}

void CCmdTarget::BeginWaitCursor()
{
    classlib::DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor()
{
    classlib::DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor()
{
    classlib::DoWaitCursor(0);
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control that loses its enabling passes the focus on first, so the dialog keeps one.
        if (!bOn && CWnd::GetFocus() == m_pOther) {
            if (CWnd* pParent = m_pOther->GetParent())
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set on each call, even when a submenu left nothing to change, because DoUpdate reads it to
    // learn that a handler has decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        if (!m_pSubMenu) {
            // ModifyMenu replaces the item's flags together with its text, so the grey and check
            // state is read first and passed back in. Without it a greyed item would come back
            // enabled.
            const UINT state
                = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
        }
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and placeholders have no state
    m_bEnableChanged = FALSE;
    const BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info { nullptr, nullptr };
        // Passing info makes this a query; with a null pointer the command itself would run. The
        // item is enabled if a handler is found and greyed if not.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}
