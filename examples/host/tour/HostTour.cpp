// The sample host's tour, as a script of the modal loops a user passes through.
#include "HostTour.h"

#include "ChartDialogPictures.h"
#include "ChartSampleWindows.h"
#include "ControlPictures.h"
#include "DatabasePictures.h"
#include "ColorWindows.h"
#include "EmbeddedObjectsWindow.h"
#include "HostIds.h"
#include "HostWindow.h"
#include "ImageFiltersWindow.h"
#include "LibraryBarTour.h"
#include "PublishedScriptWindow.h"
#include "RecordedBox.h"
#include "RichTextPane.h"
#include "QueryTour.h"
#include "SampleForm.h"
#include "SampleQuery.h"
#include "SampleSheet.h"
#include "ItemListTour.h"
#include "LibraryEditorTour.h"
#include "LibraryWindowTour.h"
#include "ScanningTour.h"
#include "TextLineDialog.h"
#include "TourPart.h"

#include "ColorIds.h"
#include "FormIds.h"
#include "HelpIds.h"
#include "TextPropIds.h"

#include <FormInBrowser.h>
#include <zqcolor/ChooseColorDlg.h>
#include <zqcolor/ColorApp.h>
#include <jvchart/Chart.h>
#include <jvchart/ChartPropDlg.h>
#include <jvembed32/jvembed32.h>
#include <zqhelp/HelpButton.h>
#include <zqhelp/HelpViewerModal.h>
#include <jvimage32/ImageFiles.h>
#include <jvimage32/ImageFilters.h>

#include <pravane/kernel/Paths.h>
#include <pravane/webbrowser/WebBrowser.h>
#include <testkit/Input.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>

#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

namespace host {

namespace {

std::string Str(const CString& text)
{
    return std::string(static_cast<LPCTSTR>(text));
}

// The viewer that the About dialog's Help button opened, or null.
DHelpViewerModal* ViewerOf(HWND aboutDialog)
{
    auto* help = reinterpret_cast<DHelpButton*>(GetWindowLongPtrA(aboutDialog, DWLP_USER));
    return help ? help->GetViewer() : nullptr;
}

// The centre of a window in screen coordinates.
POINT CentreOf(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return POINT { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

// Clicks the browser where its page shows a link to a page whose URL ends with `target`.
bool ClickLink(DHelpViewerModal& viewer, const std::string& target)
{
    HWND browserWindow = viewer.GetContainer().GetBrowser().m_hWnd;
    outside::WebBrowser* browser = outside::WebBrowserFromWindow(browserWindow);
    if (!browser)
        return false;
    RECT client;
    GetClientRect(browserWindow, &client);
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 4)
            if (browser->LinkAt(POINT { x, y }).ends_with(target)) {
                testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(browserWindow, x, y));
                return true;
            }
    return false;
}

// A point of a window's close box in screen coordinates, found by the window's own hit test.
std::optional<POINT> CloseBoxOf(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    for (int y = rc.top; y < rc.top + 40; ++y)
        for (int x = rc.right - 1; x > rc.right - 60; --x)
            if (SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return POINT { x, y };
    return std::nullopt;
}

// The child page of the search dialog that holds control `id`.
HWND PageWith(HWND searchDialog, int id)
{
    for (HWND child = GetWindow(searchDialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

// The menu bar: File, Forms, Help.
constexpr int kFileMenu = 0;
constexpr int kFormsMenu = 1;
constexpr int kHelpMenu = 2;

class Tour : TourPart {
public:
    Tour(const std::filesystem::path& folder, TourResult& result)
        : TourPart(folder, result)
    {
    }

    void Take();

private:
    void CheckUrl(const char* ending)
    {
        const std::string url = Str(m_viewer->GetContainer().GetLocationURL());
        Check(url.ends_with(ending), "the viewer shows " + url + ", not " + ending);
    }
    void CheckTitle(const char* title)
    {
        const std::string shown = Str(m_viewer->GetContainer().GetTitle());
        Check(shown == title, "the viewer's title is \"" + shown + "\", not \"" + title + "\"");
    }

    void AddMenuSteps(testkit::ModalScript& script, const char* picture, UINT choice);
    void AddHelpSteps(testkit::ModalScript& script);
    void TakeFormDialogs(testkit::ModalScript& script);
    void TakeQueryWizard(testkit::ModalScript& script);
    void TakeColorWindows(testkit::ModalScript& script);
    void TakeGallery(testkit::ModalScript& script);
    void TakeImageFilters(testkit::ModalScript& script);
    void TakeOpenDialog(testkit::ModalScript& script);
    void TakePropertySheet(testkit::ModalScript& script);
    void TakeTextLineDialog(testkit::ModalScript& script);
    void TakeChartWindows();
    void TakeChartProperties(testkit::ModalScript& script);
    void TakeEmbeddedObjects(testkit::ModalScript& script);
    void TakeRichTextPane();
    void TakeFormInBrowser();

    HWND m_host = nullptr;
    HWND m_about = nullptr;
    DHelpViewerModal* m_viewer = nullptr;
};

void Tour::Take()
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    WriteSampleLibrary();
    m_host = CreateHostWindow(GetModuleHandleA(nullptr));
    if (!m_host) {
        m_result.problems.push_back("cannot create the main window");
        return;
    }
    testkit::PumpMessages();
    Picture(m_host, "main-window.png");
    TakeRichTextPane();
    TakeLibraryBarPictures(m_host, m_folder, m_result);

    testkit::ModalScript script;
    AddMenuSteps(script, "main-window-file-menu.png", 0);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");
    // The Help menu's About command opens the dialog the help tour starts from.
    AddMenuSteps(script, "main-window-help-menu.png", IDM_ABOUT);
    AddHelpSteps(script);
    Check(testkit::OpenMenuBarMenu(m_host, kHelpMenu), "the menu bar has no Help menu");
    TakeFormDialogs(script);
    TakeDatabaseDialogs(m_host, script,
        { [this](HWND hwnd, const char* name) { Picture(hwnd, name); },
            [this](bool holds, std::string problem) { Check(holds, std::move(problem)); },
            [this] {
                Check(testkit::OpenMenuBarMenu(m_host, kFormsMenu), "the menu bar has no Forms menu");
            } });
    TakeQueryWizard(script);
    TakeColorWindows(script);
    TakeGallery(script);
    TakeImageFilters(script);
    TakeOpenDialog(script);
    TakePropertySheet(script);
    TakeTextLineDialog(script);
    TakeEmbeddedObjects(script);
    TakeChartProperties(script);
    Check(script.PendingSteps() == 0, std::to_string(script.PendingSteps()) + " steps were not taken");
    NoteErrorsOf(script);
    TakeChartWindows();
    TakeChartDialogPictures(m_host, m_folder, m_result);
    TakeFormInBrowser();
    TakeScanningPictures(m_folder, m_result, m_host);
    TakeLibraryEditorPictures(m_folder, m_result, m_host);
    TakeItemListPictures(m_folder, m_result, m_host);
    TakeLibraryWindowPictures(m_folder, m_result, m_host);

    // Windows apart from the main one, which gets the activation back as each goes.
    TakeRulerPicture(m_folder, m_result);
    TakeDingbatsPicture(m_folder, m_result, m_host);
    TakeSplashPicture(m_folder, m_result);

    // The main window ends the program as it goes; the tour's caller goes on.
    DestroyWindow(m_host);
    testkit::PumpMessages();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// A click in the rich-text pane activates its view: the pane takes the focus and shows the
// caret. Then a sentence is typed at the end of the document, its last word made bold, and the
// bold undone and redone, each shown. The focus goes back to the main window for the menus.
void Tour::TakeRichTextPane()
{
    HWND pane = GetDlgItem(m_host, kRichTextPaneId);
    if (!pane) {
        Check(false, "the page has no rich-text pane");
        return;
    }
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(pane, 40, 40));
    testkit::PumpMessages();
    Check(GetFocus() == pane, "a click in the rich-text pane did not give it the focus");
    Picture(pane, "rich-text-pane.png");

    const auto press = [](int key, testkit::Modifiers held = testkit::Modifiers::None) {
        testkit::PressKey(key, held);
        testkit::PumpMessages();
    };
    press(VK_END, testkit::Modifiers::Control);
    press(VK_RETURN);
    testkit::TypeText("Typed on the tour, then made bold");
    testkit::PumpMessages();
    press(VK_LEFT, testkit::Modifiers::Shift | testkit::Modifiers::Control);
    press('B', testkit::Modifiers::Control);
    Picture(pane, "rich-text-edited.png");
    press('Z', testkit::Modifiers::Control);
    Picture(pane, "rich-text-undone.png");
    press('Y', testkit::Modifiers::Control);
    Picture(pane, "rich-text-redone.png");
    SetFocus(m_host);
    testkit::PumpMessages();
}

void Tour::AddMenuSteps(testkit::ModalScript& script, const char* picture, UINT choice)
{
    script.Then([this, picture](user::ModalLoop&) { Picture(m_host, picture, true); }).ChooseMenuItem(choice);
}

void Tour::AddHelpSteps(testkit::ModalScript& script)
{
    script
        .Then([this](user::ModalLoop& loop) {
            m_about = loop.Window();
            Picture(m_about, "about-dialog.png");
            char caption[32] = {};
            GetDlgItemTextA(m_about, IDC_ABOUT_HELP, caption, sizeof caption);
            Check(std::string_view(caption) == "&Help", "the About dialog's Help button is missing");
            testkit::Click(testkit::MouseButton::Left, CentreOf(GetDlgItem(m_about, IDC_ABOUT_HELP)));
        })
        .Then([this](user::ModalLoop& loop) {
            m_viewer = ViewerOf(m_about);
            if (!m_viewer) {
                Check(false, "the Help button opened no viewer");
                loop.End(IDCANCEL);
                return;
            }
            CheckUrl("/Help/dialog/zqabout.htm");
            CheckTitle("About the Sample Host");
            HWND seeAlso = m_viewer->GetBar().GetSeeAlsoButton().m_hWnd;
            Check(IsWindowEnabled(seeAlso), "See Also is disabled on a page with related topics");
            testkit::Click(testkit::MouseButton::Left, CentreOf(seeAlso));
        })
        .ChooseMenuItem(ID_SEEALSO_FIRST) // "Help contents"
        .Then([this](user::ModalLoop&) {
            CheckUrl("/Help/content.htm");
            CheckTitle("Help Contents");
            Check(ClickLink(*m_viewer, "/Help/topics/viewer.htm"),
                "the contents page has no link to the viewer's page");
        })
        .Then([this](user::ModalLoop&) {
            CheckUrl("/Help/topics/viewer.htm");
            CheckTitle("Using the Help Viewer");
            // What the Help button's timer does every 200 ms: Back now leads somewhere, Forward not.
            m_viewer->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, FALSE);
            testkit::PumpMessages();
            HWND bar = m_viewer->GetBar().m_hWnd;
            Check(SendMessageA(bar, TB_ISBUTTONENABLED, ID_HVIEW_BACK, 0), "Back is disabled after a link");
            Check(
                !SendMessageA(bar, TB_ISBUTTONENABLED, ID_HVIEW_FORWARD, 0), "Forward is enabled at the end");
            Picture(m_viewer->m_hWnd, "help-viewer.png");
            PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HVIEW_BACK, 0);
        })
        .Then([this](user::ModalLoop&) {
            CheckUrl("/Help/content.htm");
            PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HIEW_ADDBMMK, 0);
        })
        .Then([this](user::ModalLoop& loop) {
            // The bookmarks dialog offers the page's title as the name.
            char name[64] = {};
            GetDlgItemTextA(loop.Window(), IDC_BOOKMARK_NAME, name, sizeof name);
            Check(std::string_view(name) == "Help Contents", "the bookmark's name is not the page's title");
        })
        .Click(IDC_BOOKMARK_ADD)
        .Then([this](user::ModalLoop& loop) {
            Picture(loop.Window(), "help-bookmarks.png");
            loop.End(IDCANCEL);
        })
        .Then([this](user::ModalLoop&) { PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HIEW_SEARCH, 0); })
        .Then([this](user::ModalLoop& loop) {
            HWND search = loop.Window();
            HWND tab = GetDlgItem(search, IDC_SEARCH_TAB);
            SendMessageA(tab, TCM_SETCURSEL, 1, 0);
            NMHDR change { tab, IDC_SEARCH_TAB, TCN_SELCHANGE };
            SendMessageA(search, WM_NOTIFY, IDC_SEARCH_TAB, reinterpret_cast<LPARAM>(&change));
            HWND page = PageWith(search, IDC_SEARCH_RESULTS);
            if (!page) {
                Check(false, "the search dialog has no word-search page");
                return;
            }
            SetDlgItemTextA(page, IDC_SEARCH_TEXT, "Bookmarks");
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_FIND, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SEARCH_FIND)));
            Check(SendDlgItemMessageA(page, IDC_SEARCH_RESULTS, LB_GETCOUNT, 0, 0) > 0,
                "searching for \"Bookmarks\" finds nothing");
        })
        .Then([this](user::ModalLoop& loop) { Picture(loop.Window(), "help-search.png"); })
        .Click(IDOK) // opens the first result
        .Then([this](user::ModalLoop&) {
            const std::string url = Str(m_viewer->GetContainer().GetLocationURL());
            Check(url.find("/Help/") != std::string::npos && !url.ends_with("/Help/content.htm"),
                "the first search result did not open: the viewer shows " + url);
            // The close box asks the Help button to close the viewer.
            const std::optional<POINT> closeBox = CloseBoxOf(m_viewer->m_hWnd);
            Check(closeBox.has_value(), "the viewer has no close box");
            if (closeBox)
                testkit::Click(testkit::MouseButton::Left, *closeBox);
        })
        .Then([this](user::ModalLoop& loop) {
            Check(ViewerOf(m_about) == nullptr, "the close box left the viewer open");
            loop.End(IDOK);
        });
}

// The sample form's dialogs from the Forms menu: each field's property dialog, the text line's
// extra attributes, the drop-down list's item properties and the form's Remote CGI properties;
// a taken name brings its message.
void Tour::TakeFormDialogs(testkit::ModalScript& script)
{
    SampleForm& form = TheSampleForm();
    const auto fieldOf = [&form](R_FFType type) {
        for (int i = 0; i < form.FieldCount(); ++i)
            if (form.Field(i).GetFieldType() == type)
                return IDM_FORM_FIELD + static_cast<UINT>(i);
        return 0u;
    };
    const auto openFormsMenu
        = [this] { Check(testkit::OpenMenuBarMenu(m_host, kFormsMenu), "the menu bar has no Forms menu"); };
    const auto picture = [this](const char* name) {
        return [this, name](user::ModalLoop& loop) { Picture(loop.Window(), name); };
    };

    AddMenuSteps(script, "main-window-forms-menu.png", fieldOf(R_FF_TEXTLINE));
    script.Then(picture("form-text-line.png"))
        .Click(IDC_TEXTLINE_EXTRA)
        .Then(picture("form-extra-html-attributes.png"))
        .Click(IDCANCEL)
        .Click(IDCANCEL);
    openFormsMenu();

    struct Shown {
        R_FFType type;
        const char* picture;
    };
    constexpr Shown kDialogs[]
        = { { R_FF_TEXTBOX, "form-text-box.png" }, { R_FF_RADIOBUTTON, "form-radio-button.png" },
              { R_FF_PUSHBUTTON, "form-push-button.png" }, { R_FF_LISTBOX, "form-list-box.png" } };
    for (const Shown& shown : kDialogs) {
        script.ChooseMenuItem(fieldOf(shown.type)).Then(picture(shown.picture)).Click(IDCANCEL);
        openFormsMenu();
    }

    script.ChooseMenuItem(fieldOf(R_FF_COMBOBOX))
        .Then(picture("form-combo-box.png"))
        .Click(IDC_COMBOBOX_ADD)
        .Then(picture("form-item-properties.png"))
        .Click(IDCANCEL)
        .Click(IDCANCEL);
    openFormsMenu();

    // The check box takes the text line's name: OK brings the message and the dialog stays. The
    // desktop's message boxes have no window, so the box is pictured as recorded.
    const std::string taken = Str(form.Field(0).GetName());
    script.ChooseMenuItem(fieldOf(R_FF_CHECKBOX))
        .Then(picture("form-check-box.png"))
        .SetControlText(IDC_CHECKBOX_NAME, taken)
        .Click(IDOK)
        .Then([this](user::ModalLoop& loop) {
            Check(loop.Kind() == user::ModalKind::MessageBox
                    && loop.Text() == "Field Name in Form is not unique",
                "a check box named like the text line brought no \"not unique\" message");
            if (HWND box = ShowRecordedBox(loop.Window(), loop.Caption(), loop.Text(), loop.Style())) {
                testkit::PumpMessages();
                Picture(box, "form-name-not-unique.png");
                DestroyWindow(box);
            }
        })
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL);
    openFormsMenu();

    script.ChooseMenuItem(IDM_FORM_ACTION).Then(picture("form-remote-cgi.png")).Click(IDCANCEL);
    openFormsMenu();

    script.ChooseMenuItem(IDM_PUBLISH_QUERY);
    openFormsMenu();
    testkit::PumpMessages();
    HWND published = FindPublishedScriptWindow();
    Check(published != nullptr, "Forms > Publish Query Script opened no window");
    if (published) {
        Picture(published, "form-published-script.png");
        DestroyWindow(published);
        testkit::PumpMessages();
    }
}

// The Query Wizard from the Forms menu on the sample SELECT, through each page of its sheet and
// the dialogs they open, and on the sample UPDATE, through the Value page and Set Value; both
// are cancelled. The data-source step answers as the tour chooses.
void Tour::TakeQueryWizard(testkit::ModalScript& script)
{
    const TourPicture picture = [this](HWND window, const char* name) { Picture(window, name); };
    {
        const TourDataSource source(SampleDatabase(), "SELECT");
        script.ChooseMenuItem(IDM_FORM_QUERY);
        AddSelectSheetSteps(script, picture);
        Check(testkit::OpenMenuBarMenu(m_host, kFormsMenu), "the menu bar has no Forms menu");
    }
    const TourDataSource source(SampleDatabase(), "UPDATE");
    AddUpdateSheetSteps(script, picture);
    RunQueryWizard("Reprice");
}

// The sample form's page as a browser shows it, when the headless browser is installed.
void Tour::TakeFormInBrowser()
{
    if (!formhtml::BrowserInstalled())
        return;
    std::error_code error;
    const std::filesystem::path scratch = m_folder / "form-page";
    std::filesystem::create_directories(scratch, error);
    std::ofstream(scratch / "form.html", std::ios::binary) << TheSampleForm().Html();
    const std::filesystem::path picture = m_folder / "form-in-browser.png";
    const std::string problem = formhtml::ShowInBrowser(
        scratch / "form.html", picture, scratch / "form-dom.html", 640, 480, scratch);
    Check(problem.empty(), "the browser did not show the form's page: " + problem);
    if (problem.empty())
        m_result.pictures.push_back(picture);
    else
        std::filesystem::rename(scratch / "browser.log", m_folder / "form-in-browser.log", error);
    std::filesystem::remove_all(scratch, error);
}

// The palette window, the choose-colour dialog with a pick in it, and the colour-library editor,
// each reached from the File menu.
void Tour::TakeColorWindows(testkit::ModalScript& script)
{
    script.ChooseMenuItem(IDM_PALETTE);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");
    testkit::PumpMessages();
    HWND palette = FindPaletteWindow();
    Check(palette != nullptr, "File > Palette opened no palette window");
    if (palette) {
        Picture(palette, "palette-window.png");
        DestroyWindow(palette);
        testkit::PumpMessages();
    }

    script.ChooseMenuItem(IDM_CHOOSECOLOR)
        .Then([this](user::ModalLoop& loop) {
            Picture(loop.Window(), "choose-colour-dialog.png");
            Check(!IsWindowEnabled(GetDlgItem(loop.Window(), IDOK)), "OK is enabled before a pick");
            // A click on the cube's fifth swatch, as the user picks it.
            for (HWND child = GetWindow(loop.Window(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                if (HWND list = GetDlgItem(child, IDC_PALETTE_LIST)) {
                    RECT rc {};
                    SendMessageA(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rc));
                    testkit::Click(testkit::MouseButton::Left,
                        testkit::ClientPoint(list, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
                }
        })
        .Then([this](user::ModalLoop& loop) {
            Check(IsWindowEnabled(GetDlgItem(loop.Window(), IDOK)), "a pick left OK disabled");
        })
        .Click(IDOK);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");

    script.ChooseMenuItem(IDM_COLORLIBS)
        .Then([this](user::ModalLoop& loop) { Picture(loop.Window(), "colour-library-editor.png"); })
        .Click(IDCANCEL);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");
}

// The controls gallery from the File menu, as it opens and with its date picker's calendar
// dropped down on a fixed today.
void Tour::TakeGallery(testkit::ModalScript& script)
{
    script.ChooseMenuItem(IDM_GALLERY)
        .Then([this](user::ModalLoop& loop) {
            Picture(loop.Window(), "controls-gallery.png");
            HWND date = GetDlgItem(loop.Window(), IDC_GALLERY_DATE);
            SetFocus(date);
            testkit::PressKey(VK_F4);
        })
        .Then([this](user::ModalLoop& loop) {
            HWND calendar = DateTime_GetMonthCal(GetDlgItem(loop.Window(), IDC_GALLERY_DATE));
            Check(calendar != nullptr, "F4 dropped no calendar from the gallery's date picker");
            if (calendar) {
                SYSTEMTIME today { 2026, 12, 2, 15, 0, 0, 0, 0 };
                SendMessageA(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
                testkit::PumpMessages();
            }
            Picture(loop.Window(), "controls-gallery-calendar.png");
        })
        .Click(IDCANCEL);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");
}

// The image filters window from the File menu; then a file that is no PNG, read as the window
// reads its sample, and the box that shows its error.
void Tour::TakeImageFilters(testkit::ModalScript& script)
{
    script.ChooseMenuItem(IDM_IMAGEFILTERS);
    Check(testkit::OpenMenuBarMenu(m_host, 0), "the menu bar has no File menu");
    testkit::PumpMessages();
    HWND filters = FindImageFiltersWindow();
    Check(filters != nullptr, "File > Image Filters opened no window");
    if (filters) {
        Picture(filters, "image-filters.png");
        DestroyWindow(filters);
        testkit::PumpMessages();
    }

    std::error_code error;
    const std::filesystem::path notPicture = std::filesystem::absolute(m_folder / "not-a-picture.png", error);
    std::ofstream(notPicture) << "a note, not a picture\n";
    int code = 0;
    const HGLOBAL dib = ReadPNG(kernel::ToWindowsPath(notPicture.string()).c_str(), &code, 0);
    Check(!dib && code < 0, "a file that is no PNG was read");
    GlobalFree(dib);
    std::filesystem::remove(notPicture, error);
    script
        .Then([this](user::ModalLoop& loop) {
            Check(loop.Kind() == user::ModalKind::MessageBox, "VicMessageBox showed no message box");
            if (HWND box = ShowRecordedBox(loop.Window(), loop.Caption(), loop.Text(), loop.Style())) {
                testkit::PumpMessages();
                Picture(box, "unreadable-file-box.png");
                DestroyWindow(box);
            }
        })
        .AnswerMessageBox(IDOK);
    Check(VicMessageBox(m_host, code, 0x7FFFFFFF) == code, "VicMessageBox did not give its code back");
}

// The Open dialog over a small sample folder made for it, with a file picked.
void Tour::TakeOpenDialog(testkit::ModalScript& script)
{
    std::error_code error;
    const std::filesystem::path scratch = m_folder / "open-dialog-sample";
    const std::filesystem::path samples = scratch / "Samples";
    for (const char* folder : { "Letters", "Pictures" })
        std::filesystem::create_directories(samples / folder, error);
    for (const char* file : { "Welcome.txt", "Notes.txt", "Index.htm", "Colours.txt" })
        std::ofstream(samples / file) << "sample\n";

    const std::string folder = kernel::ToWindowsPath(std::filesystem::absolute(samples).string());
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_host;
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    script
        .Then([this](user::ModalLoop& loop) {
            HWND list = GetDlgItem(loop.Window(), lst1);
            const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
            Check(count == 6, "the Open dialog lists " + std::to_string(count) + " entries, not 6");
            LVITEMA item {};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&item)); // Notes.txt
            SetFocus(list);
            testkit::PumpMessages();
            Picture(loop.Window(), "open-dialog.png");
        })
        .Click(IDCANCEL);
    Check(!GetOpenFileNameA(&ofn) && CommDlgExtendedError() == 0, "the Open dialog did not end on Cancel");
    std::filesystem::remove_all(scratch, error);
}

// The sample property sheet of three pages, as it opens on its first page.
void Tour::TakePropertySheet(testkit::ModalScript& script)
{
    script.Then([this](user::ModalLoop& loop) { Picture(loop.Window(), "property-sheet.png"); })
        .Click(IDCANCEL);
    Check(RunSampleSheet(m_host) == 0, "the sample property sheet saved without a change");
}

// The text line property dialog on the sample line, opened on each of its pages in turn.
void Tour::TakeTextLineDialog(testkit::ModalScript& script)
{
    constexpr const char* kPictures[] = { "text-line-properties-text.png", "text-line-properties-font.png",
        "text-line-properties-colors.png", "text-line-properties-effect.png" };
    for (int page = 0; page < static_cast<int>(std::size(kPictures)); ++page) {
        script
            .Then([this, page, picture = kPictures[page]](user::ModalLoop& loop) {
                const int shown = static_cast<int>(
                    SendDlgItemMessageA(loop.Window(), IDC_TLINE_TAB, TCM_GETCURSEL, 0, 0));
                Check(shown == page,
                    "the text line dialog opened on page " + std::to_string(shown) + ", not "
                        + std::to_string(page));
                Picture(loop.Window(), picture);
            })
            .Click(IDCANCEL);
        Check(RunTextLineProperties(m_host, page) == IDCANCEL, "the text line dialog did not end on Cancel");
    }
}

// Line, area and high-low charts of the sample data in windows of their own, each drawn by the
// chart object with its legend.
void Tour::TakeChartWindows()
{
    constexpr std::pair<SampleChart, const char*> kCharts[] = {
        { SampleChart::Line2D, "chart-line-2d.png" },
        { SampleChart::Area3D, "chart-area-3d.png" },
        { SampleChart::Line3DTurned, "chart-line-3d-turned.png" },
        { SampleChart::HiLoKinds, "chart-hilo.png" },
        { SampleChart::PiePie, "chart-pie.png" },
        { SampleChart::PiesMultipleComplex, "chart-pies-multiple.png" },
    };
    for (const auto& [chart, name] : kCharts) {
        HWND window = OpenChartSampleWindow(m_host, chart);
        Check(window != nullptr, std::string("no window for ") + name);
        if (!window)
            continue;
        testkit::PumpMessages();
        Picture(window, name);
        DestroyWindow(window);
        testkit::PumpMessages();
    }
}

// The chart properties dialog on the pages of a chart's type and style: a bar chart on the Type
// and Style tabs, and a high-low chart on its Style tab.
void Tour::TakeChartProperties(testkit::ModalScript& script)
{
    constexpr struct {
        DCHARTTYPE type;
        int tab;
        const char* picture;
    } kShots[] = {
        { CT_BAR, DChartPropDlg::TabType, "chart-properties-type.png" },
        { CT_BAR, DChartPropDlg::TabStyle, "chart-properties-bar-style.png" },
        { CT_HILO, DChartPropDlg::TabStyle, "chart-properties-hilo-style.png" },
    };
    for (const auto& shot : kShots) {
        script
            .Then([this, picture = shot.picture](user::ModalLoop& loop) { Picture(loop.Window(), picture); })
            .Click(IDCANCEL);
        DChart chart(shot.type);
        Check(chart.EditProp(shot.tab) == 0,
            std::string("the chart dialog for ") + shot.picture + " took edits");
    }
}

// The embedded objects window from the File menu, with its picture and note; the Insert Object
// dialog from its Object menu, cancelled; and the note opened through its verb in that menu,
// edited in its own window and closed, which stores the edit.
void Tour::TakeEmbeddedObjects(testkit::ModalScript& script)
{
    script.ChooseMenuItem(IDM_EMBEDDED_OBJECTS);
    Check(testkit::OpenMenuBarMenu(m_host, kFileMenu), "the menu bar has no File menu");
    testkit::PumpMessages();
    const HWND objects = FindEmbeddedObjectsWindow();
    Check(objects != nullptr, "File > Embedded Objects opened no window");
    if (!objects)
        return;
    Picture(objects, "embedded-objects.png");

    script.ChooseMenuItem(IDM_OBJ_INSERT)
        .Then([this](user::ModalLoop& loop) { Picture(loop.Window(), "insert-object.png"); })
        .Click(IDCANCEL);
    Check(testkit::OpenMenuBarMenu(objects, 0), "the embedded objects window has no Object menu");

    script.ChooseMenuItem(ID_OLE_VERB_FIRST);
    Check(testkit::OpenMenuBarMenu(objects, 0), "the embedded objects window has no Object menu");
    testkit::PumpMessages();
    const HWND note = FindWindowA("PravaneEmbeddedObject", nullptr);
    Check(note != nullptr && IsSampleNoteOpen(), "the note's verb opened no window");
    if (note) {
        SetWindowTextA(GetWindow(note, GW_CHILD), "A note edited\r\nin its own window,\r\nline by line.");
        testkit::PumpMessages();
        Picture(note, "note-editing.png");
        SendMessageA(note, WM_CLOSE, 0, 0);
        testkit::PumpMessages();
    }
    Check(!IsSampleNoteOpen(), "the note's window stayed open");
    DestroyWindow(objects);
    testkit::PumpMessages();
}

} // namespace

TourResult TakeTour(const std::filesystem::path& folder)
{
    TourResult result;
    Tour(folder, result).Take();
    return result;
}

} // namespace host
