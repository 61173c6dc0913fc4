// The library editor as a new user meets it: the library base made on first use, a library
// "Flowers" created, three pictures added at once, one of them and one item previewed.
#include "LibraryEditorTour.h"

#include "HostIds.h"
#include "LibEditorIds.h"
#include "LibraryEditorParts.h"
#include "RecordedBox.h"

#include <zqlib/Pictures.h>

#include <dib/Dib.h>
#include <jvimage32/ImageFiles.h>
#include <pravane/kernel/Guards.h>
#include <pravane/kernel/Paths.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>

#include <string>

namespace host {

namespace {

// One sample picture: its file name and the colours MakeFlower paints it with.
struct Flower {
    const char* file;
    COLORREF petals;
    COLORREF heart;
    COLORREF ground;
};

// The file names and their order matter beyond this table: Take types the same three names into
// the file dialog, expects 3 items and picks rows 1 and 2 as rose and tulip.
constexpr Flower kFlowers[] = {
    { "daisy.bmp", RGB(250, 250, 250), RGB(240, 200, 40), RGB(90, 160, 70) },
    { "rose.bmp", RGB(200, 30, 50), RGB(120, 10, 30), RGB(60, 120, 60) },
    { "tulip.bmp", RGB(250, 170, 40), RGB(220, 90, 20), RGB(110, 170, 220) },
};

// A 24-bit picture of a flower of five petals on its ground, 120 x 90.
HGLOBAL MakeFlower(const Flower& flower)
{
    // 24-bit pixels need no colour table, hence the null passed to CreateDIB. The handle goes to
    // the caller, which holds it in a GlobalMemory.
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 120;
    header.biHeight = 90;
    header.biPlanes = 1;
    header.biBitCount = 24;
    HGLOBAL dib = CreateDIB(&header, nullptr);
    if (!dib)
        return nullptr;
    DDibDC dc(dib);
    if (!dc.m_hDC)
        return dib;
    dc.FillSolidRect(0, 0, 120, 90, flower.ground);
    // The stem is drawn first, from (60, 45) down to the bottom edge, so that the heart covers its
    // upper end. The old pen goes back before DeleteObject, because GDI does not delete a pen
    // still selected in a DC.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(40, 110, 40));
    HGDIOBJ oldPen = SelectObject(dc.m_hDC, pen);
    MoveToEx(dc.m_hDC, 60, 45, nullptr);
    LineTo(dc.m_hDC, 60, 90);
    SelectObject(dc.m_hDC, oldPen);
    DeleteObject(pen);
    HBRUSH petals = CreateSolidBrush(flower.petals);
    HGDIOBJ oldBrush = SelectObject(dc.m_hDC, petals);
    // The centres stand around (60, 42), the middle of the heart. Each petal is 28 pixels across:
    // the first spans 46 to 74 and 10 to 38.
    const POINT centres[] = { { 60, 24 }, { 80, 38 }, { 72, 60 }, { 48, 60 }, { 40, 38 } };
    for (const POINT& c : centres)
        Ellipse(dc.m_hDC, c.x - 14, c.y - 14, c.x + 14, c.y + 14);
    HBRUSH heart = CreateSolidBrush(flower.heart);
    SelectObject(dc.m_hDC, heart);
    Ellipse(dc.m_hDC, 50, 32, 70, 52);
    SelectObject(dc.m_hDC, oldBrush);
    DeleteObject(heart);
    DeleteObject(petals);
    return dib;
}

// Take lists all the steps in a script, then opens the File menu to set them going, and gathers
// the problems once the editor has closed.
class LibraryEditorTour {
public:
    LibraryEditorTour(const std::filesystem::path& folder, TourResult& result, HWND host)
        : m_folder(folder)
        , m_result(result)
        , m_host(host)
    {
    }

    void Take()
    {
        std::error_code error;
        const std::filesystem::path pictures = m_folder / "library-editor-sample";
        std::filesystem::create_directories(pictures, error);
        for (const Flower& flower : kFlowers) {
            const kernel::GlobalMemory dib(MakeFlower(flower));
            const std::string path = (pictures / flower.file).string();
            // WriteBMP returns 0 on success. A null picture fails the check before WriteBMP is
            // called.
            Check(dib.Get() && WriteBMP(dib.Get(), const_cast<char*>(path.c_str()), 0, 0, 0) == 0,
                std::string("cannot write ") + flower.file);
        }
        const std::string folder = kernel::ToWindowsPath(std::filesystem::absolute(pictures).string());

        testkit::ModalScript script;
        script.ChooseMenuItem(IDM_LIBRARY_EDITOR)
            .Then([this](user::ModalLoop& loop) {
                Check(loop.Kind() == user::ModalKind::MessageBox, "the editor told of no absent types");
                // The running message box is shown again as a window of its own from its recorded
                // caption, text and style, so that there is something to photograph. It is
                // destroyed before the script answers the real box.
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
                // CB_SETCURSEL sends the parent no notification, so the close-up a user would
                // cause is sent by hand; the type must be chosen before the new library is asked
                // for.
                SendEditorCommand(part, IDC_LIBEDIT_TYPE, CBN_CLOSEUP);
                // This opens the name dialog, which the next two steps fill in and accept.
                SendEditorCommand(part, IDC_LIBEDIT_NEWLIB, BN_CLICKED);
            })
            .SetControlText(1057, "Flowers")
            .Click(IDOK)
            .Then([folder](user::ModalLoop& loop) {
                // Into the pictures' folder, then the three of them added at once.
                SetDlgItemTextA(loop.Window(), edt1, folder.c_str());
                // OK on a folder's path moves the file dialog into that folder and leaves it open,
                // so the bare names below are found there. Several names at once must each be
                // quoted.
                SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0);
                SetDlgItemTextA(loop.Window(), edt1, "\"daisy.bmp\" \"rose.bmp\" \"tulip.bmp\"");
                SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0);
            })
            .Then([this](user::ModalLoop& loop) {
                HWND part = FindEditorPart(loop.Window());
                for (int box : { IDC_LIBEDIT_SHOWPREVIEW, IDC_LIBEDIT_SHOWITEMPREVIEW }) {
                    // CheckDlgButton only changes the mark, so the click is sent too for the
                    // editor to act on it.
                    CheckDlgButton(part, box, BST_CHECKED);
                    SendEditorCommand(part, box, BN_CLICKED);
                }
                HWND items = GetDlgItem(part, IDC_LIBEDIT_ITEMLIST);
                const auto count = SendMessageA(items, LVM_GETITEMCOUNT, 0, 0);
                Check(count == 3, "the library lists " + std::to_string(count) + " items, not 3");
                // Rows count from 0. The item and the file chosen differ, so the two previews can
                // be told apart in the picture.
                SelectOnlyRow(items, 2); // tulip
                SelectOnlyRow(GetDlgItem(loop.Window(), lst1), 1); // rose.bmp
                SetFocus(items); // the previewed item shows as chosen
                testkit::PumpMessages();
                // STM_GETIMAGE gives 0 for a control with no bitmap, which is how an empty preview
                // is found.
                for (int preview : { IDC_LIBEDIT_PREVIEW, IDC_LIBEDIT_ITEMPREVIEW })
                    Check(SendDlgItemMessageA(part, preview, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
                        "a preview shows nothing");
                Picture(loop.Window(), "library-editor.png");
            })
            .Click(IDCANCEL);
        // The steps above are carried out while this menu and the dialogs it leads to are running,
        // so the script's results are read only afterwards.
        Check(testkit::OpenMenuBarMenu(m_host, 0), "the menu bar has no File menu");
        Check(script.PendingSteps() == 0,
            std::to_string(script.PendingSteps()) + " editor steps were not taken");
        for (const std::string& problem : script.Errors())
            m_result.problems.push_back(problem);
        // Only the source pictures go, once the editor is closed; the "Flowers" library stays, as
        // the item list's part of the tour opens it again.
        std::filesystem::remove_all(pictures, error);
    }

private:
    void Picture(HWND hwnd, const char* name)
    {
        const std::filesystem::path path = m_folder / name;
        const bool saved = testkit::SaveScreenshot(hwnd, path.string());
        Check(saved, "cannot write " + path.string());
        if (saved)
            m_result.pictures.push_back(path);
    }

    // The text is built by the caller even when the check holds, but recorded only when it fails;
    // the tour continues either way.
    void Check(bool holds, std::string problem)
    {
        if (!holds)
            m_result.problems.push_back(std::move(problem));
    }

    // Both references are to the caller's objects, so the tour must not outlive the call that made
    // it.
    const std::filesystem::path& m_folder;
    TourResult& m_result;
    HWND m_host;
};

} // namespace

// Must run before TakeItemListPictures, which looks for the library made here.
void TakeLibraryEditorPictures(const std::filesystem::path& folder, TourResult& result, HWND host)
{
    LibraryEditorTour(folder, result, host).Take();
}

} // namespace host
