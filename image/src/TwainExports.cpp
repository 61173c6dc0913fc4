// The source selection and acquisition exports, through a CTwain or the imaging kit's add-on.
#include <jvimage32/Twain.h>

#include "LibraryModule.h"
#include "TwainSourceDialog.h"
#include "TwainSourceList.h"
#include "WaitCursor.h"
#include "WorkingImage.h"

#include <imagingkit/TwainAddOn.h>
#include <jvimage32/ImageFilters.h>

#include <classlib/Wnd.h>

#include <pravane/kernel/ExportBoundary.h>

#include <win32/Cursors.h>
#include <win32/Input.h>

namespace {

using jvimage32::SourceDialogKind;
using jvimage32::SourceDialogRecord;

// Lets the user pick a source and acquires from it, through the caller's CTwain or, when that is
// null, through the add-on. TWAcquireImagesEx shows the dialog and then goes on to TWAcquireImages
// in its modal form, while TWSelectSource stops after the dialog. With a CTwain, Busy must pass
// before the dialog or the source is opened. Failures met along the way are shown to the user and
// also stored as a code.
constexpr int kNoDetail = 0x7FFFFFFF; // VicMessageBox leaves the text unformatted

void Store(int* error, int code)
{
    if (error)
        *error = code;
}

// With a CTwain, the library is free only when no acquisition runs anywhere and the object
// itself has no source open. Otherwise the busy message, over the active window.
bool Busy(CTwain* twain, HWND active)
{
    if (CTwain::BusyMarker() < 4 && twain->State() < 4)
        return false;
    VicMessageBox(active, imagingkit::kAcquisitionBusy, kNoDetail);
    return true;
}

int RunDialog(SourceDialogKind kind, CTwain* twain, int* error)
{
    if (twain && Busy(twain, GetActiveWindow())) {
        Store(error, imagingkit::kAcquisitionBusy);
        return 0;
    }
    const HWND active = GetActiveWindow();
    const int usable
        = twain ? (twain->TwainAvailable() ? 0 : imagingkit::kNoSourceManager) : TwainUsable(active);
    // Without a usable source manager the dialog is not opened at all.
    if (usable != 0) {
        VicMessageBox(active, usable, TwainLastDetail());
        Store(error, usable);
        return 0;
    }
    int result = 0;
    int code = 0;
    {
        jvimage32::WaitCursor wait;
        SourceDialogRecord record(kind, twain, active);
        result = jvimage32::RunSourceDialog(record, jvimage32::g_module.Instance());
        // Choosing a source, or cancelling, leaves nothing to carry on with, so the CTwain goes
        // back to state 1. An accepted Acquire keeps its state for the acquisition that follows.
        if (twain && (kind == SourceDialogKind::Select || result == 0))
            twain->DropToState(1);
        // The code is read before the block ends, as the record goes with it; the wait cursor
        // object ends there too, ahead of any message box.
        code = record.Error();
    }
    Store(error, code);
    if (code != 0)
        VicMessageBox(active, code, TwainLastDetail());
    return result;
}

HGLOBAL AcquireThroughTwain(CTwain* twain, HWND active, int modal, int* error)
{
    twain->SetAcquringMode(jvimage32::StoredAcquiringMode());
    if (Busy(twain, active)) {
        Store(error, imagingkit::kAcquisitionBusy);
        return nullptr;
    }
    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
    int code = 0;
    if (twain->BeginAcquire(CWnd::FromHandle(active))) {
        // The marker is shared by all CTwain objects: from 4 up, Busy turns away every further
        // acquisition, until CloseDsRequest sets it back to 1.
        CTwain::SetBusyMarker(twain->State());
        if (modal)
            twain->ModalEventLoop();
    } else {
        const unsigned rc = twain->ResultCode();
        code = rc == TWRC_SUCCESS ? imagingkit::kNoSourceManager
            : rc == TWRC_FAILURE  ? imagingkit::kNoDataSource
                                  : imagingkit::kAcquisitionError;
        VicMessageBox(active, code, code);
    }
    SetCursor(previous);
    Store(error, code);
    // Null even on success: the pictures reach the caller through DibReceived, so only the code
    // tells whether it worked.
    return nullptr;
}

HGLOBAL AcquireThroughAddOn(HWND active, int* error)
{
    jvimage32::WorkingImage image;
    int code = TwainAcquireOne(active, image.Get());
    HGLOBAL dib = nullptr;
    if (code == 0)
        dib = jvimage32::ImageToHandle(*image.Get(), code);
    // Cancelling the scan is the user's own doing, so its code is stored but no message is shown.
    if (code != 0 && code != imagingkit::kScanCancelled)
        VicMessageBox(active, code, TwainLastDetail());
    Store(error, code);
    return dib;
}

} // namespace

int TWSelectSource(CTwain* twain, int* error)
{
    return kernel::ErrorOutBoundary<int>(0, error, imagingkit::kThrownCodes,
        [&] { return RunDialog(SourceDialogKind::Select, twain, error); });
}

HGLOBAL TWAcquireImages(CTwain* twain, int* error, int modal)
{
    return kernel::ErrorOutBoundary<HGLOBAL>(nullptr, error, imagingkit::kThrownCodes, [&]() -> HGLOBAL {
        const HWND active = GetActiveWindow();
        // The record is a temporary, gone at the end of this statement, before the acquisition
        // begins.
        if (modal == 0) // refreshes the cache and applies the stored choice, showing nothing
            SourceDialogRecord(SourceDialogKind::Acquire, twain, active);
        return twain ? AcquireThroughTwain(twain, active, modal, error) : AcquireThroughAddOn(active, error);
    });
}

HGLOBAL TWAcquireImagesEx(CTwain* twain, int* error)
{
    return kernel::ErrorOutBoundary<HGLOBAL>(nullptr, error, imagingkit::kThrownCodes, [&]() -> HGLOBAL {
        int code = 0;
        // The dialog's code goes into a local first, because both a cancelled dialog and an
        // accepted one with an error must stop here.
        if (!RunDialog(SourceDialogKind::Acquire, twain, &code) || code != 0) {
            Store(error, code);
            return nullptr;
        }
        // Modal 1 skips the silent refresh in TWAcquireImages, since the dialog has just applied
        // and stored the choice.
        return TWAcquireImages(twain, error, 1);
    });
}
