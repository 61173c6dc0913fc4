// The item list and the name dialogs in the library editor, reached from the File menu.
#include "ItemListTour.h"

#include "TourWindowsFolder.h"
#include "FlowerPictures.h"
#include "SourceTree.h"
#include "HostIds.h"
#include "TourPart.h"
#include "ItemListIds.h"
#include "LibEditorIds.h"
#include "LibraryEditorParts.h"

#include <testkit/Input.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>

#include <string>

namespace host {

namespace {

// The library the editor's part of the tour made, with its three pictures.
constexpr char kLibrary[] = "Flowers";
constexpr int kRasterType = 2;

// Right-clicks the middle of an item's label, as a user opens its menu.
void RightClickItem(HWND list, int index)
{
    RECT label {};
    label.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
    POINT pt { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
    ClientToScreen(list, &pt);
    testkit::Click(testkit::MouseButton::Right, pt);
}

class ItemListTour : TourPart {
public:
    ItemListTour(const std::filesystem::path& folder, TourResult& result, HWND host)
        : TourPart(folder, result)
        , m_host(host)
    {
    }

    void Take()
    {
        // Acquiring scans from the scripted source of the tour's Windows folder.
        TourWindowsFolder windows;
        const FlowerPictures pictures(m_folder / "item-list-sample");
        const std::string folder = pictures.WindowsFolder();
        HWND part = nullptr;
        HWND list = nullptr;
        testkit::ModalScript script;
        script.ChooseMenuItem(IDM_LIBRARY_EDITOR)
            .Then([&](user::ModalLoop& loop) {
                // The file part shows pictures to import, as a user's own folder would.
                SetDlgItemTextA(loop.Window(), edt1, folder.c_str());
                SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0);
                part = FindEditorPart(loop.Window());
                list = GetDlgItem(part, IDC_LIBEDIT_ITEMLIST);
                SendDlgItemMessageA(part, IDC_LIBEDIT_TYPE, CB_SETCURSEL, kRasterType, 0);
                SendEditorCommand(part, IDC_LIBEDIT_TYPE, CBN_CLOSEUP);
                const LRESULT library = SendDlgItemMessageA(
                    part, IDC_LIBEDIT_LIBRARY, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), LPARAM(kLibrary));
                Check(library >= 0, std::string("the editor lists no library ") + kLibrary);
                SendDlgItemMessageA(part, IDC_LIBEDIT_LIBRARY, CB_SETCURSEL, static_cast<WPARAM>(library), 0);
                SendEditorCommand(part, IDC_LIBEDIT_LIBRARY, CBN_CLOSEUP);
                const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
                Check(count >= 2, "the library lists " + std::to_string(count) + " items, not 2 or more");
                // The first item copied, so that the menu offers Paste too.
                SelectOnlyRow(list, 0);
                RightClickItem(list, 0);
            })
            .ChooseMenuItem(ID_ITEM_COPY)
            .Then([&](user::ModalLoop&) {
                SelectOnlyRow(list, 1);
                RightClickItem(list, 1);
            })
            .Then([&](user::ModalLoop& loop) {
                Check(loop.Kind() == user::ModalKind::Menu, "the item list opened no menu");
                Picture(GetAncestor(list, GA_ROOT), "library-item-menu.png", true);
            })
            .ChooseMenuItem(0)
            .Then([&](user::ModalLoop&) { SendEditorCommand(part, IDC_LIBEDIT_NEWLIB, BN_CLICKED); })
            .SetControlText(IDC_LIBRARY_NAME, "Garden roses")
            .Then([&](user::ModalLoop& loop) { Picture(loop.Window(), "library-name-dialog.png"); })
            .Click(IDCANCEL)
            .Then([&](user::ModalLoop&) { SendEditorCommand(part, IDC_LIBEDIT_ACQUIRE, BN_CLICKED); })
            .Then([](user::ModalLoop& loop) { SelectSourceNamed(loop.Window(), "Scripted Flatbed"); })
            .Click(IDOK) // the acquisition dialog, over the scripted source
            .SetControlText(IDC_ITEM_NAME, "Sunset")
            .Then([&](user::ModalLoop& loop) { Picture(loop.Window(), "library-item-name-dialog.png"); })
            .Click(IDCANCEL)
            .Click(IDCANCEL); // the editor
        Check(testkit::OpenMenuBarMenu(m_host, 0), "the menu bar has no File menu");
        Check(script.PendingSteps() == 0,
            std::to_string(script.PendingSteps()) + " item list steps were not taken");
        NoteErrorsOf(script);
    }

private:
    HWND m_host;
};

} // namespace

void TakeItemListPictures(const std::filesystem::path& folder, TourResult& result, HWND host)
{
    ItemListTour(folder, result, host).Take();
}

} // namespace host
