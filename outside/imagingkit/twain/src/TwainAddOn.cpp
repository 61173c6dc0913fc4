// The acquisition add-on: one manager session per call, a modal wait for the source's events
// and one native transfer, checked before the kit copies it.
#include <imagingkit/TwainAddOn.h>

#include <pravane/kernel/ExportBoundary.h>

#include <twain/TwainProtocol.h>

#include <win32/Files.h>
#include <win32/Memory.h>
#include <win32/Messages.h>
#include <win32/Modules.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using imagingkit::ImageDescriptor;

// Holds a copy of a listed identity, so the selection outlives the session that found it.
// AcquireOne opens a copy of it, which keeps whatever the manager writes back while opening out of
// the selection.
TW_IDENTITY g_selected {}; // all zeros: the manager's default source
// Written only by Session::Remember on TWRC_FAILURE. Success and cancellation leave the old value,
// so it has meaning only straight after a call that failed that way.
int g_lastDetail = 0;

TW_IDENTITY AddOnIdentity()
{
    TW_IDENTITY identity {};
    identity.Version.MajorNum = 1;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 6;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(identity.Manufacturer, "Pravane", sizeof identity.Manufacturer - 1);
    std::strncpy(identity.ProductFamily, "Imaging kit", sizeof identity.ProductFamily - 1);
    std::strncpy(identity.ProductName, "Imaging kit acquisition", sizeof identity.ProductName - 1);
    return identity;
}

// The manager loaded and opened for one call; closed and unloaded at the end of it.
class Session {
public:
    explicit Session(HWND window)
        : m_window(window)
    {
        char folder[MAX_PATH] = {};
        // Keeps 16 bytes back for "\TWAIN_32.DLL", which takes 13 characters and a terminator, so
        // the full path stays within MAX_PATH. A result at or above the size passed means the
        // folder did not fit, and the session stays closed.
        const UINT length = GetWindowsDirectoryA(folder, sizeof folder - 16);
        if (length == 0 || length >= sizeof folder - 16)
            return;
        m_module = LoadLibraryA((std::string(folder) + "\\TWAIN_32.DLL").c_str());
        if (m_module)
            m_entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(m_module, "DSM_Entry"));
        // The test of m_entry comes first because Manager calls through that pointer unchecked;
        // callers likewise have to see IsOpen() before using Manager, Source or List.
        m_open = m_entry && Manager(DAT_PARENT, MSG_OPENDSM, &m_window) == TWRC_SUCCESS;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session()
    {
        // The manager is closed while its code is still loaded. If loading worked but opening did
        // not, only the unload below runs.
        if (m_open)
            Manager(DAT_PARENT, MSG_CLOSEDSM, &m_window);
        if (m_module)
            FreeLibrary(m_module);
    }

    bool IsOpen() const { return m_open; }
    HWND Window() const { return m_window; }

    TW_UINT16 Manager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        return Remember(m_entry(&m_app, nullptr, DG_CONTROL, dat, msg, data), nullptr);
    }
    TW_UINT16 Source(TW_IDENTITY& source, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        return Remember(m_entry(&m_app, &source, dg, dat, msg, data), &source);
    }

    std::vector<TW_IDENTITY> List()
    {
        std::vector<TW_IDENTITY> sources;
        TW_IDENTITY identity {};
        // Any result but success ends the walk, so the end of the list and a failure partway both
        // return the identities gathered so far.
        for (TW_UINT16 msg = MSG_GETFIRST; Manager(DAT_IDENTITY, msg, &identity) == TWRC_SUCCESS;
             msg = MSG_GETNEXT)
            sources.push_back(identity);
        return sources;
    }

private:
    // A failure's detail is its condition code, or the return code when the status is silent.
    TW_UINT16 Remember(TW_UINT16 rc, TW_IDENTITY* source)
    {
        // The status is asked of whichever party failed, the source or, with a null source, the
        // manager. It goes straight through m_entry, since going through Manager or Source would
        // bring a failing status query back here.
        if (rc == TWRC_FAILURE) {
            TW_STATUS status {};
            const bool known
                = m_entry(&m_app, source, DG_CONTROL, DAT_STATUS, MSG_GET, &status) == TWRC_SUCCESS;
            // Condition code 5 is stored as 5; a status that fails or reports 0 stores the return
            // code instead.
            g_lastDetail = known && status.ConditionCode ? status.ConditionCode : rc;
        }
        return rc;
    }

    HWND m_window;
    HMODULE m_module = nullptr;
    DSMENTRYPROC m_entry = nullptr;
    TW_IDENTITY m_app = AddOnIdentity();
    bool m_open = false;
};

// Waits for the source's next event: MSG_XFERREADY or MSG_CLOSEDSREQ (or 0 when the queue ends).
TW_UINT16 WaitForEvent(Session& session, TW_IDENTITY& source)
{
    MSG msg {};
    // No window filter, so the thread's other windows keep working during the wait. GetMessageA
    // gives 0 for WM_QUIT and -1 for an error, and both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TW_EVENT event { &msg, MSG_NULL };
        // Each message is offered to the source first. One it claims with TWRC_DSEVENT must not be
        // dispatched as well; it may carry no news, in which case the wait goes on.
        if (session.Source(source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (event.TWMessage == MSG_XFERREADY || event.TWMessage == MSG_CLOSEDSREQ)
            return event.TWMessage;
    }
    return MSG_NULL;
}

// One native transfer into `image`; the source's block is freed in every case.
int Transfer(Session& session, TW_IDENTITY& source, ImageDescriptor* image)
{
    TW_UINT32 handle = 0;
    const TW_UINT16 rc = session.Source(source, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    // On a cancel or a failure no block was handed over, so both return before the handle is
    // touched.
    if (rc == TWRC_CANCEL)
        return imagingkit::kScanCancelled;
    if (rc != TWRC_XFERDONE)
        return imagingkit::kAcquisitionError;
    HGLOBAL dib = ULongToHandle(handle);
    const void* bits = GlobalLock(dib);
    // The kit's copy reads the header within the block: one whose sizes lie is refused.
    int code = bits ? imagingkit::CopyDibImage(bits, image) : imagingkit::kReceivingImage;
    // Two ways of refusing the DIB become the single code callers know for a bad image; other
    // codes from the copy pass unchanged.
    if (code == imagingkit::kInvalidData || code == imagingkit::kBadImageBuffer)
        code = imagingkit::kReceivingImage;
    if (bits)
        GlobalUnlock(dib);
    // After TWRC_XFERDONE the block belongs to the application, so it is freed whether or not the
    // lock or the copy worked.
    GlobalFree(dib);
    return code;
}

int AcquireOne(HWND window, ImageDescriptor* image)
{
    Session session(window);
    if (!session.IsOpen())
        return imagingkit::kNoSourceManager;
    TW_IDENTITY source = g_selected;
    if (session.Manager(DAT_IDENTITY, MSG_OPENDS, &source) != TWRC_SUCCESS)
        return imagingkit::kNoDataSource;
    // ShowUI is 0, so the source is asked to acquire without its own dialog, with `window` as
    // parent. The same structure is passed again to disable it.
    TW_USERINTERFACE ui { 0, 0, HandleToULong(window) };
    int code = imagingkit::kAcquisitionError;
    if (session.Source(source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) {
        if (WaitForEvent(session, source) == MSG_XFERREADY) {
            code = Transfer(session, source, image);
            TW_PENDINGXFERS pending {};
            // ENDXFER acknowledges a finished or cancelled transfer and puts the number of images
            // still waiting in pending.Count. A refused DIB was still transferred, so it is
            // acknowledged too.
            if (code != imagingkit::kAcquisitionError)
                session.Source(source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
            else
                pending.Count = 1; // a failed transfer leaves its image pending
            // Only one image is wanted. With two ready, ENDXFER leaves a count of 1 and the reset
            // discards that one, so the source can be disabled.
            if (pending.Count != 0)
                session.Source(source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        } else {
            // A close request and the end of the message queue both count as a cancel.
            code = imagingkit::kScanCancelled;
        }
        // Undoes the steps in reverse: disable the source, close it, then let the session's
        // destructor close the manager.
        session.Source(source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    }
    session.Manager(DAT_IDENTITY, MSG_CLOSEDS, &source);
    return code;
}

} // namespace

int TwainUsable(HWND window)
{
    return kernel::CodeBoundary(imagingkit::kThrownCodes,
        [&]() -> int { return Session(window).IsOpen() ? imagingkit::kOk : imagingkit::kNoSourceManager; });
}

int TwainLastDetail()
{
    return g_lastDetail;
}

int TwainAcquireOne(HWND window, ImageDescriptor* image)
{
    return kernel::CodeBoundary(imagingkit::kThrownCodes, [&]() -> int {
        if (!image)
            return imagingkit::kBadImageBuffer;
        return AcquireOne(window, image);
    });
}

int TwainSelectByName(HWND window, const char* name)
{
    return kernel::CodeBoundary(imagingkit::kThrownCodes, [&]() -> int {
        // Needs no session, so going back to the default works even without a source manager.
        if (!name) {
            g_selected = {};
            return imagingkit::kOk;
        }
        Session session(window);
        if (!session.IsOpen())
            return imagingkit::kNoSourceManager;
        // Cut at 33 characters like the names in the list, so a longer name can still match its
        // source. The comparison is case-sensitive and the first match wins.
        const std::string wanted(name, strnlen(name, sizeof(TW_STR32) - 1));
        for (const TW_IDENTITY& identity : session.List())
            if (std::string(identity.ProductName, strnlen(identity.ProductName, sizeof(TW_STR32) - 1))
                == wanted) {
                g_selected = identity;
                return imagingkit::kOk;
            }
        // The earlier selection stays in force when no name matches.
        return imagingkit::kNoDataSource;
    });
}

int TwainListSources(HWND window, char* names, int capacity, int* count)
{
    return kernel::CodeBoundary(imagingkit::kThrownCodes, [&]() -> int {
        if (!count)
            return imagingkit::kOutOfRange;
        *count = 0;
        Session session(window);
        if (!session.IsOpen())
            return imagingkit::kNoSourceManager;
        const std::vector<TW_IDENTITY> sources = session.List();
        if (!names) {
            *count = static_cast<int>(sources.size());
            return imagingkit::kOk;
        }
        int filled = 0;
        for (const TW_IDENTITY& identity : sources) {
            // A capacity of zero or less fills nothing and still succeeds with a count of 0.
            if (filled >= capacity)
                break;
            // Slots lie 34 bytes apart, so the third name starts at byte 68.
            char* slot = names + static_cast<size_t>(filled) * sizeof(TW_STR32);
            std::memcpy(slot, identity.ProductName, sizeof(TW_STR32) - 1);
            slot[sizeof(TW_STR32) - 1] = '\0';
            ++filled;
        }
        *count = filled;
        return imagingkit::kOk;
    });
}
