// CTwain: acquiring images from scanners through the source manager "TWAIN_32.DLL" of the
// Windows folder. It walks the protocol states 1 to 7, runs a modal loop while a source is
// enabled, and hands each image, a packed DIB in a global block, to DibReceived.
#pragma once

#include <jvimage32/ImageFiles.h>
#include <twain/TwainProtocol.h>

#include <win32/GdiTypes.h>
#include <win32/Messages.h>

#define JVIMAGE32_CLASS __attribute__((visibility("default")))

class CWnd;

// 1 manager not loaded, 2 loaded, 3 open, 4 source open, 5 source enabled, 6 transfer ready,
// 7 transferring.
typedef int TW_STATE;

// What went wrong, as TwainError is told.
enum TW_ERR {
    TWERR_OPEN_DSM = 0, // the source manager did not open
    TWERR_OPEN_SOURCE = 1, // the source did not open, or negotiation failed
    TWERR_ENABLE_SOURCE = 2,
    TWERR_NOT_4 = 3, // a capability call outside state 4 (or below it)
    TWERR_XFER = 5, // an image transfer failed
};

class JVIMAGE32_CLASS CTwain {
public:
    CTwain();
    CTwain(const CTwain& other);
    CTwain& operator=(const CTwain& other);
    ~CTwain();

    // Overridables, in this order.
    virtual int NegotiateCapabilities();
    virtual void XferReady(MSG* msg);
    virtual void CloseDsRequest();
    virtual void DibReceived(void* dib, TW_IMAGEINFO* info);
    virtual void StateChange(int state);
    virtual int TwainError(TW_ERR kind);

    void RegisterApp(int major, int minor, int language, int country, const char* info,
        const char* manufacturer, const char* family, const char* product);
    int TwainAvailable();
    TW_STATE State() const { return m_state; }
    void SetDefWindow(CWnd* wnd);
    void SetShowUI(int show) { m_showUI = show; }
    int GetShowUI() const { return m_showUI; }
    void SetAcquringMode(int mode) { m_acquiringMode = mode; }
    void Trace(int trace) { m_trace = trace; }
    int Tracing() const { return m_trace; }

    int LoadSourceManager();
    int UnloadSourceManager();
    int OpenSourceManager(CWnd* wnd = nullptr);
    int CloseSourceManager(CWnd* wnd = nullptr);
    int OpenDefaultSource();
    int OpenSelectedSource();
    int SelectSource(CWnd* wnd = nullptr);
    int SetSelectedSource(const char* name, CWnd* wnd = nullptr);
    void* GetSourceIdList(int* count, CWnd* wnd = nullptr);
    int EnableSource(CWnd* wnd = nullptr);
    int DisableSource();
    int CloseSource();
    int EndXfer();
    int CancelXfers();
    int DropToState(int target, CWnd* wnd = nullptr);

    int BeginAcquire(CWnd* wnd = nullptr);
    void ModalAcquire(CWnd* wnd = nullptr);
    void ModalEventLoop();
    int TwainMessageHook(MSG* msg);

    int DS(unsigned long group, unsigned dat, unsigned msg, void* data);
    int SM(unsigned long group, unsigned dat, unsigned msg, void* data);
    unsigned ResultCode() const { return m_rc; }
    unsigned ConditionCode();

    int SetCapOneValue(unsigned cap, unsigned itemType, unsigned long value);
    int SetCapOneValue(unsigned cap, TW_FIX32 value);
    int SetCapFix32(unsigned cap, double value);
    int SetCurrentResolution(double dpi);
    int SetCurrentPixelType(int type);
    int SetXferCount(int count);
    int GetCapCurrent(unsigned cap, unsigned itemType, void* out);
    int GetCapCurrent(unsigned cap, short& value);
    int GetCapCurrent(unsigned cap, int& value);
    int GetCapCurrent(unsigned cap, unsigned short& value);
    int GetCapCurrent(unsigned cap, unsigned int& value);
    int GetCapCurrent(unsigned cap, double& value);
    int GetXferCount();
    static TW_FIX32 ToFix32(double value);
    static double Fix32ToFloat(TW_FIX32 value);
    SIZE GetActualSize(HDC hdc, TW_IMAGEINFO* info);

    // The process-wide state every CTwain shares: the selected source's identity (all zeros
    // for the manager's default source), and the busy marker, the state last reported for a
    // running acquisition (1 when none runs).
    static TW_IDENTITY& SelectedSource();
    static int BusyMarker();
    static void SetBusyMarker(int state);

private:
    void SetState(TW_STATE state);
    CWnd* DefWnd(CWnd* wnd) const;
    HWND DefHwnd(CWnd* wnd) const;
    void UpdateStateAfterDS(unsigned long group, unsigned dat, unsigned msg, void* data);

    int m_availability = 0;
    DSMENTRYPROC m_entry = nullptr;
    HMODULE m_module = nullptr;
    int m_trace = 1;
    TW_STATE m_state = 1;
    TW_STATE m_savedState = 1;
    TW_IDENTITY m_appId {};
    TW_UINT16 m_rc = TWRC_SUCCESS;
    TW_USERINTERFACE m_ui {};
    int m_showUI = 1;
    TW_PENDINGXFERS m_pending {};
    CWnd* m_defWnd = nullptr;
    int m_acquiringMode = 0;
};

// Source selection and acquisition. Errors go to `error` when given (0, or a negative code) and
// have been shown with VicMessageBox, except a cancelled acquisition through the imaging kit
// (-60). With a CTwain, -61 while an acquisition runs.
// The select dialog: non-zero when the user confirmed. The CTwain is left at state 1.
JVIMAGE32_API int TWSelectSource(CTwain* twain, int* error);
// The acquire dialog, then TWAcquireImages (twain, error, 1) when the user confirmed.
JVIMAGE32_API HGLOBAL TWAcquireImagesEx(CTwain* twain, int* error);
// Acquires through the CTwain (images arrive through DibReceived, the result is 0) or, without
// one, one image through the kit's add-on, returned as a packed DIB the caller frees. With
// `modal` 0 a CTwain is left enabled for the caller to pass its messages to TwainMessageHook.
JVIMAGE32_API HGLOBAL TWAcquireImages(CTwain* twain, int* error, int modal);
