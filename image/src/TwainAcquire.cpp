// CTwain: acquisition, the modal loop, the event hook and the default overridables.
#include <jvimage32/Twain.h>

#include "TwainConditions.h"

#include <jvimage32/ErrorText.h>

#include <classlib/Wnd.h>

#include <win32/Memory.h>
#include <win32/MessageBox.h>
#include <win32/Window.h>

namespace {

constexpr int kTransferErrorCode = -57; // "Twain image acquisition error: %d", the condition

} // namespace

int CTwain::NegotiateCapabilities()
{
    return 1;
}

void CTwain::StateChange(int) { }

void CTwain::DibReceived(void* dib, TW_IMAGEINFO*)
{
    GlobalFree(dib);
}

int CTwain::TwainError(TW_ERR kind)
{
    if (kind != TWERR_XFER)
        return 1;
    // The condition the source reports for the failure takes the place of the number, in words.
    std::string text = jvimage32::ErrorText(kTransferErrorCode);
    if (text.empty())
        return 1;
    if (const size_t number = text.find("%d"); number != std::string::npos)
        text.replace(number, 2, jvimage32::ConditionText(ConditionCode()));
    const std::string caption = jvimage32::ErrorCaption();
    const int answer = MessageBoxA(
        DefHwnd(nullptr), text.c_str(), caption.c_str(), MB_RETRYCANCEL | MB_ICONERROR | MB_TOPMOST);
    return answer == IDCANCEL ? 0 : 1;
}

void CTwain::CloseDsRequest()
{
    if (m_state >= 4) {
        CloseSource();
        SetBusyMarker(1);
        DropToState(1);
    }
}

void CTwain::XferReady(MSG*)
{
    while (m_state == 6) {
        TW_UINT32 dib = 0;
        DS(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
        if (m_rc != TWRC_XFERDONE)
            dib = 0;
        if (m_rc == TWRC_FAILURE) {
            // Retry asks again: the failed transfer left the state at 6, where the protocol
            // has no end of transfer. Cancel gives up the pending images; in acquiring mode
            // the source then asks to be closed, which ends the modal loop.
            if (TwainError(TWERR_XFER))
                continue;
            DropToState(m_acquiringMode ? 5 : 3);
            return;
        }
        TW_IMAGEINFO info {};
        DS(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
        EndXfer();
        if (dib)
            DibReceived(ULongToHandle(dib), &info);
        if (!m_acquiringMode) {
            CloseDsRequest();
            return;
        }
    }
}

int CTwain::TwainMessageHook(MSG* msg)
{
    if (m_state <= 4 || !msg)
        return 0;
    TW_EVENT event { msg, MSG_NULL };
    DS(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    const int claimed = m_rc == TWRC_DSEVENT;
    if (event.TWMessage == MSG_XFERREADY) {
        SetState(6);
        XferReady(msg);
    } else if (event.TWMessage == MSG_CLOSEDSREQ) {
        SetState(5);
        CloseDsRequest();
    }
    return claimed;
}

int CTwain::BeginAcquire(CWnd* wnd)
{
    m_savedState = m_state;
    if (m_state < 3 && !OpenSourceManager(wnd)) {
        TwainError(TWERR_OPEN_DSM);
        DropToState(m_savedState, wnd);
        return 0;
    }
    if (m_state < 4 && (!OpenSelectedSource() || !NegotiateCapabilities())) {
        TwainError(TWERR_OPEN_SOURCE);
        DropToState(m_savedState, wnd);
        return 0;
    }
    if (m_state < 5 && !EnableSource(wnd)) {
        TwainError(TWERR_ENABLE_SOURCE);
        DropToState(m_savedState, wnd);
        return 0;
    }
    return 1;
}

void CTwain::ModalAcquire(CWnd* wnd)
{
    if (!BeginAcquire(wnd))
        return;
    const HWND window = DefHwnd(wnd);
    if (window)
        EnableWindow(window, FALSE);
    ModalEventLoop();
    if (window)
        EnableWindow(window, TRUE);
    DropToState(m_savedState, wnd);
}

void CTwain::ModalEventLoop()
{
    MSG msg {};
    while (m_state >= 5) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
            break;
        if (!TwainMessageHook(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}
