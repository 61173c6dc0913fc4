// The scanning dialogs and boxes, pictured with a Windows folder of the tour's own holding the
// build's source manager, the scripted test source and the SANE source; SANE loads its test
// backend alone, from the configuration the build lays out (bin/../sane.d).
#include "ScanningTour.h"

#include "TourWindowsFolder.h"
#include "RecordedBox.h"
#include "TourPart.h"
#include "SourceTree.h"

#include <jvimage32/Twain.h>

#include <classlib/Wnd.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <string>

namespace host {

namespace {

constexpr const char* kScriptedSource = "Scripted Flatbed";
constexpr const char* kSaneTestSource = "test:0 frontend-tester";

class ScanningTour : TourPart {
public:
    ScanningTour(const std::filesystem::path& folder, TourResult& result, HWND host)
        : TourPart(folder, result)
        , m_host(host)
    {
    }

    void Take()
    {
        TourWindowsFolder windows;
        CTwain twain;
        SetActiveWindow(m_host);
        Dialog(
            "twain-acquire-dialog.png", [&] { TWAcquireImagesEx(&twain, nullptr); }, kScriptedSource);
        Dialog(
            "twain-select-dialog.png", [&] { TWSelectSource(&twain, nullptr); }, kScriptedSource);
        Dialog("twain-manager-select.png", [&] { twain.SelectSource(CWnd::FromHandle(m_host)); });
        Dialog(
            "twain-acquire-dialog-sane.png", [&] { TWAcquireImagesEx(&twain, nullptr); }, kSaneTestSource);
        Dialog(
            "twain-select-dialog-sane.png", [&] { TWSelectSource(&twain, nullptr); }, kSaneTestSource);
        TakeSaneSourceDialog();
        CTwain::SetBusyMarker(5);
        Box("twain-busy-box.png", IDOK, [&] { TWAcquireImagesEx(&twain, nullptr); });
        CTwain::SetBusyMarker(1);
        twain.SetDefWindow(CWnd::FromHandle(m_host));
        Box("twain-transfer-error-box.png", IDCANCEL, [&] { twain.TwainError(TWERR_XFER); });
    }

private:
    // The SANE source's own dialog, as an acquisition with the source's interface shows it.
    void TakeSaneSourceDialog()
    {
        CTwain twain;
        twain.SetShowUI(1);
        if (!twain.SetSelectedSource(kSaneTestSource, CWnd::FromHandle(m_host))) {
            Check(false, std::string("no source ") + kSaneTestSource);
            return;
        }
        Dialog("twain-sane-dialog.png", [&] { twain.ModalAcquire(CWnd::FromHandle(m_host)); });
    }

    // Pictures the dialog `run` shows, with the source named `source` chosen when one is given.
    template <typename Run>
    void Dialog(const char* picture, Run run, const char* source = nullptr)
    {
        testkit::ModalScript script;
        script
            .Then([this, picture, source](user::ModalLoop& loop) {
                if (source) {
                    SelectSourceNamed(loop.Window(), source);
                    testkit::PumpMessages();
                }
                Picture(loop.Window(), picture);
            })
            .Click(IDCANCEL);
        run();
        Check(script.PendingSteps() == 0, std::string(picture) + ": the dialog did not come");
    }

    template <typename Run>
    void Box(const char* picture, int answer, Run run)
    {
        testkit::ModalScript script;
        script
            .Then([this, picture](user::ModalLoop& loop) {
                Check(loop.Kind() == user::ModalKind::MessageBox, std::string(picture) + ": no message box");
                if (HWND box = ShowRecordedBox(loop.Window(), loop.Caption(), loop.Text(), loop.Style())) {
                    testkit::PumpMessages();
                    Picture(box, picture);
                    DestroyWindow(box);
                }
            })
            .AnswerMessageBox(answer);
        run();
        Check(script.PendingSteps() == 0, std::string(picture) + ": the box did not come");
    }

    HWND m_host;
};

} // namespace

void TakeScanningPictures(const std::filesystem::path& folder, TourResult& result, HWND host)
{
    ScanningTour(folder, result, host).Take();
}

} // namespace host
