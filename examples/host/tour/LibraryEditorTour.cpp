// The library editor as a new user meets it: the library base made on first use, a library
// "Flowers" created, three pictures added at once, one of them and one item previewed.
#include "LibraryEditorTour.h"

#include "HostIds.h"
#include "TourPart.h"
#include "FlowerPictures.h"
#include "LibEditorIds.h"
#include "LibraryEditorParts.h"
#include "RecordedBox.h"

#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>

#include <string>

namespace host {

namespace {

class LibraryEditorTour : TourPart {
public:
    LibraryEditorTour(const std::filesystem::path& folder, TourResult& result, HWND host)
        : TourPart(folder, result)
        , m_host(host)
    {
    }

    void Take()
    {
        const FlowerPictures pictures(m_folder / "library-editor-sample");
        Check(pictures.Written(), "cannot write the flower pictures");
        const std::string folder = pictures.WindowsFolder();

        testkit::ModalScript script;
        script.ChooseMenuItem(IDM_LIBRARY_EDITOR)
            .Then([this](user::ModalLoop& loop) {
                Check(loop.Kind() == user::ModalKind::MessageBox, "the editor told of no absent types");
                if (HWND box = ShowRecordedBox(loop.Window(), loop.Caption(), loop.Text(), loop.Style())) {
                    testkit::PumpMessages();
                    Picture(box, "library-editor-absent-types.png");
                    DestroyWindow(box);
                }
            })
            .AnswerMessageBox(IDOK)
            .Then([](user::ModalLoop& loop) {
                HWND part = FindEditorPart(loop.Window());
                SendDlgItemMessageA(part, IDC_LIBEDIT_TYPE, CB_SETCURSEL, 2, 0); // raster images
                SendEditorCommand(part, IDC_LIBEDIT_TYPE, CBN_CLOSEUP);
                SendEditorCommand(part, IDC_LIBEDIT_NEWLIB, BN_CLICKED);
            })
            .SetControlText(1057, "Flowers")
            .Click(IDOK)
            .Then([folder](user::ModalLoop& loop) {
                // Into the pictures' folder, then the three of them added at once.
                SetDlgItemTextA(loop.Window(), edt1, folder.c_str());
                SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0);
                SetDlgItemTextA(loop.Window(), edt1, "\"daisy.bmp\" \"rose.bmp\" \"tulip.bmp\"");
                SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0);
            })
            .Then([this](user::ModalLoop& loop) {
                HWND part = FindEditorPart(loop.Window());
                for (int box : { IDC_LIBEDIT_SHOWPREVIEW, IDC_LIBEDIT_SHOWITEMPREVIEW }) {
                    CheckDlgButton(part, box, BST_CHECKED);
                    SendEditorCommand(part, box, BN_CLICKED);
                }
                HWND items = GetDlgItem(part, IDC_LIBEDIT_ITEMLIST);
                const auto count = SendMessageA(items, LVM_GETITEMCOUNT, 0, 0);
                Check(count == 3, "the library lists " + std::to_string(count) + " items, not 3");
                SelectOnlyRow(items, 2); // tulip
                SelectOnlyRow(GetDlgItem(loop.Window(), lst1), 1); // rose.bmp
                SetFocus(items); // the previewed item shows as chosen
                testkit::PumpMessages();
                for (int preview : { IDC_LIBEDIT_PREVIEW, IDC_LIBEDIT_ITEMPREVIEW })
                    Check(SendDlgItemMessageA(part, preview, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
                        "a preview shows nothing");
                Picture(loop.Window(), "library-editor.png");
            })
            .Click(IDCANCEL);
        Check(testkit::OpenMenuBarMenu(m_host, 0), "the menu bar has no File menu");
        Check(script.PendingSteps() == 0,
            std::to_string(script.PendingSteps()) + " editor steps were not taken");
        NoteErrorsOf(script);
    }

private:
    HWND m_host;
};

} // namespace

void TakeLibraryEditorPictures(const std::filesystem::path& folder, TourResult& result, HWND host)
{
    LibraryEditorTour(folder, result, host).Take();
}

} // namespace host
