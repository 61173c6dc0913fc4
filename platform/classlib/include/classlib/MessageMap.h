// The message-map macros: DECLARE_MESSAGE_MAP in a class, and BEGIN_MESSAGE_MAP … END_MESSAGE_MAP
// around its entries. Each entry names the handler's exact signature, so a handler with the wrong
// parameters does not compile.
#pragma once

#include <bit>

// Stores a typed handler in an entry; dispatch turns it back into the same type.
#define AFX_PMSG_OF(signature, handler) std::bit_cast<AFX_PMSG>(static_cast<signature>(handler))

// Builds a static table per class that ties messages, notification codes and id ranges to member
// functions. This macro declares the two accessors, BEGIN_MESSAGE_MAP defines them and opens the
// table, the ON_ macros add one row each, and END_MESSAGE_MAP closes it and links it to the base
// class's map. Each row also carries an AfxSig_ code that tells dispatch how to call the stored
// handler. The class needs a base with a virtual GetMessageMap, and members declared after this
// macro are protected until another access label.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                     \
    const AFX_MSGMAP* GetMessageMap() const override;

// Ends in the middle of an array initializer inside GetThisMessageMap, so just ON_ entries may
// follow until END_MESSAGE_MAP. ThisClass is the name the entries use to find their handlers; it
// is marked maybe_unused because an empty map has none. As the table sits inside a member
// function, handlers may be private or protected. The virtual GetMessageMap yields the map of the
// object's real class, while the static function can be named for a given class without an object.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                                   \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The row with AfxSig_end and a null handler marks the end, since the map stores no row count. The
// map keeps the address of the base's GetThisMessageMap, not its result, so a search can go from
// class to base by calling it. TheBaseClass must therefore have that function, and naming the
// wrong base in BEGIN_MESSAGE_MAP would skip the handlers of the classes between.
#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, AfxSig_end, nullptr                                                                      \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, _messageEntries };              \
    return &messageMap;                                                                                      \
    }

// Commands and their command-UI updates.
#define ON_COMMAND(id, memberFxn)                                                                            \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_vv,                                             \
        AFX_PMSG_OF(void(CCmdTarget::*)(), &ThisClass::memberFxn) },
// Both ends belong to the range, as the single-id form shows by storing its id as first and last.
// The handler receives the id so that it can tell the commands apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_vw,                                         \
        AFX_PMSG_OF(void(CCmdTarget::*)(UINT), &ThisClass::memberFxn) },
// The handler returns a BOOL, so it can report whether it dealt with the command, and it gets the
// id, so one function can serve several entries.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_bv_cmd,                                         \
        AFX_PMSG_OF(BOOL(CCmdTarget::*)(UINT), &ThisClass::memberFxn) },
// Uses WM_COMMAND like ON_COMMAND but with CN_UPDATE_COMMAND_UI in the code field, which keeps the
// two kinds of row for one id apart.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdui,                                \
        AFX_PMSG_OF(void(CCmdTarget::*)(CCmdUI*), &ThisClass::memberFxn) },
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSig_cmduiw,                           \
        AFX_PMSG_OF(void(CCmdTarget::*)(CCmdUI*, UINT), &ThisClass::memberFxn) },

// Control notifications through WM_COMMAND and WM_NOTIFY; codes are kept as 16-bit values, as
// WM_COMMAND carries them.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    { WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vv,                              \
        AFX_PMSG_OF(void(CCmdTarget::*)(), &ThisClass::memberFxn) },
// The handler gets the control's id but not the notification code, so use a separate handler for
// each code that needs its own treatment.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    { WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_vw,                          \
        AFX_PMSG_OF(void(CCmdTarget::*)(UINT), &ThisClass::memberFxn) },
// WM_NOTIFY codes are often negative, and the casts keep their low 16 bits: NM_CLICK, -2, is
// stored as 0xFFFE. An incoming code matches after the same narrowing. The handler returns its
// answer through the LRESULT pointer.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    { WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notify,                           \
        AFX_PMSG_OF(void(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn) },
// As ON_NOTIFY, with the sender's id as an extra first argument.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    { WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notifyw,                      \
        AFX_PMSG_OF(void(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &ThisClass::memberFxn) },

// The names from here to ON_CBN_SELENDCANCEL are shorthands for ON_CONTROL with the code filled
// in, so their handlers take no arguments and return nothing.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Buttons send the focus notifications when they have the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// A static control sends its click notifications when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// EN_UPDATE comes before the changed text is drawn, EN_CHANGE after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// List boxes send their selection and double-click notifications when they have the LBS_NOTIFY
// style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// At this moment the edit part of the combo box may still show the old text; read the selected
// list item instead.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// Any message, by number or by registered name.
#define ON_MESSAGE(message, memberFxn)                                                                       \
    { (UINT)(message), 0, 0, 0, AfxSig_lwl,                                                                  \
        AFX_PMSG_OF(LRESULT(CWnd::*)(WPARAM, LPARAM), &ThisClass::memberFxn) },
// The number of a registered message is known at run time, so the row stores the variable's
// address and 0xC000 fills the message field. The argument must be a variable that lives as long
// as the static table, not a constant or a call result.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    { 0xC000, 0, 0, 0, AfxSig_lwl, AFX_PMSG_OF(LRESULT(CWnd::*)(WPARAM, LPARAM), &ThisClass::memberFxn),     \
        &(nMessageVariable) },

// Notifications a parent reflects back to the control that sent them.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    { WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_vv,                              \
        AFX_PMSG_OF(void(CCmdTarget::*)(), &ThisClass::memberFxn) },
// WM_REFLECT_BASE keeps reflected rows apart from the WM_COMMAND rows for the control's own
// children. The ids are 0 because the control itself is the sender. The BOOL result lets the
// handler say whether it dealt with the notification.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    { WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_bv,                              \
        AFX_PMSG_OF(BOOL(CCmdTarget::*)(), &ThisClass::memberFxn) },
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    { WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_notify,                           \
        AFX_PMSG_OF(void(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn) },
// Differs from ON_NOTIFY_REFLECT in the BOOL result and in the signature code that goes with it.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    { WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_bnotify,                          \
        AFX_PMSG_OF(BOOL(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn) },
// The handler's name is fixed: the class must have CtlColor taking a CDC pointer and a UINT. There
// is no window argument as in ON_WM_CTLCOLOR, since the control is the object itself.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    { WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw,                                                    \
        AFX_PMSG_OF(HBRUSH(CWnd::*)(CDC*, UINT), &ThisClass::CtlColor) },
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    { WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vs,                                                     \
        AFX_PMSG_OF(void(CWnd::*)(LPDRAWITEMSTRUCT), &ThisClass::DrawItem) },
// Shares AfxSig_vs with ON_WM_DRAWITEM_REFLECT although the record types differ; the message
// number tells them apart.
#define ON_WM_MEASUREITEM_REFLECT()                                                                          \
    { WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vs,                                                  \
        AFX_PMSG_OF(void(CWnd::*)(LPMEASUREITEMSTRUCT), &ThisClass::MeasureItem) },

// Window messages, each to the handler the class library names for it.
#define AFX_ON_WM(message, sig, type, fn) { message, 0, 0, 0, sig, AFX_PMSG_OF(type, &ThisClass::fn) },
// These macros take no arguments: each binds a message to a handler of fixed name and type that
// the class must have. Returning -1 from OnCreate makes the window's creation fail.
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
// Comes after WM_DESTROY, when the child windows are already gone, and is the last message a
// window normally gets.
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
// The handler must validate the window, usually through BeginPaint, or WM_PAINT keeps coming back.
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
// Default handling destroys the window, so a handler can refuse to close by not passing the
// message on.
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
// A TRUE result says the background is done; with FALSE it stays marked for erasing.
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
// The two ints are the new width and height of the client area, after the kind of resize.
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, AfxSig_vvii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_vw, void (CWnd::*)(UINT_PTR), OnTimer)
// The point is in client coordinates and can be negative while the mouse is captured.
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
// Replaces the second button-down of a double click, so the order is down, up, double click, up.
// Windows sends it to window classes with CS_DBLCLKS.
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    AFX_ON_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
// The arguments are the virtual key, the repeat count and the flags; OnChar gets a translated
// character in place of the key.
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
// The window passed is the one losing the focus; for OnKillFocus it is the one receiving it.
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED()                                                                               \
    AFX_ON_WM(WM_CAPTURECHANGED, AfxSig_vWl, void (CWnd::*)(CWnd*), OnCaptureChanged)
// The arguments are the scroll code, the thumb position and the scroll bar. The position has
// meaning for the thumb codes, and a window's built-in scroll bar has no control of its own.
#define ON_WM_HSCROLL() AFX_ON_WM(WM_HSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM(WM_VSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
// The system paints with the returned brush after the handler ends, so it must not come from a
// local CBrush, whose destructor deletes the handle.
#define ON_WM_CTLCOLOR() AFX_ON_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM()                                                                                     \
    AFX_ON_WM(WM_DRAWITEM, AfxSig_vOWNER, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
// AfxSig_vOWNER also serves ON_WM_DRAWITEM, so the message decides which record the pointer names.
// The int is the control's id.
#define ON_WM_MEASUREITEM()                                                                                  \
    AFX_ON_WM(WM_MEASUREITEM, AfxSig_vOWNER, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
// The handler changes the limits in the record it is given. The message can arrive before
// WM_CREATE, so do not rely on anything set up in OnCreate.
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_vs, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
// Default handling of this message is what sends WM_SIZE and WM_MOVE; a handler that does not pass
// it on stops OnSize and OnMove from being called.
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    AFX_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vs, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
// Return TRUE after setting a cursor, or default handling may replace it.
#define ON_WM_SETCURSOR() AFX_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
// The point is in screen coordinates, and is (-1, -1) when the menu was asked for from the
// keyboard.
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
// Sent just before a popup is shown, which is the time to enable or check its items. The UINT is
// the popup's index in its parent, and the BOOL is set for the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                \
    AFX_ON_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_HELPINFO() AFX_ON_WM(WM_HELP, AfxSig_bHELPINFO, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)
// The result is a set of DLGC_ flags naming the keys the control wants for itself inside a dialog.
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
