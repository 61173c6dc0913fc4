// The library editor: opening over a missing library base, adding files (questions, failures,
// many at once), library create, rename and delete with hostile names, the type change and the
// item clipboard, previews and the settings kept between runs.
#include "ItemClipboard.h"
#include "LibEditorSupport.h"
#include "LibraryFolders.h"

#include <jv32/Settings.h>
#include <twaintesting/TwainTestFolder.h>

#include <cstdio>
#include <utility>

namespace libedittest {
namespace {

using medialibtest::Bytes;

// A selection is either one full path or a folder followed by quoted names. Each name is put
// behind the folder unless it is a full path itself, as "D:\\other\\b.bmp" is. Splitting ends at
// the first text that is not a whole quoted name, so after "junk" even the well-formed "b.bmp" is
// left out.
TEST(LibrarySelection, SplitsTheDialogsSelectionIntoFiles)
{
    const struct {
        const char* selection;
        std::vector<std::string> files;
    } cases[] = {
        { "", {} },
        { "C:\\pics\\rose.bmp", { "C:\\pics\\rose.bmp" } },
        { "C:\\pics\\\"a.bmp\" \"b c.gif\"", { "C:\\pics\\a.bmp", "C:\\pics\\b c.gif" } },
        { "C:\\\"a.bmp\" \"b.bmp\"", { "C:\\a.bmp", "C:\\b.bmp" } },
        { "C:\\pics\\\"a.bmp\" \"D:\\other\\b.bmp\"", { "C:\\pics\\a.bmp", "D:\\other\\b.bmp" } },
        // Text cut in a name: the names before it are whole, the cut one is left out.
        { "C:\\pics\\\"a.bmp\" \"b.bmp\" \"c.b", { "C:\\pics\\a.bmp", "C:\\pics\\b.bmp" } },
        { "C:\\pics\\\"a.bmp\" junk \"b.bmp\"", { "C:\\pics\\a.bmp" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> files;
        // The results are copied into std::string so that the whole vector can be compared, and
        // printed, in one check.
        for (const CString& file : zqlib::SplitSelection(c.selection))
            files.emplace_back(file);
        EXPECT_EQ(files, c.files) << c.selection;
    }
}

TEST_F(LibEditorTest, NamesThatWouldLeaveTheirFolderAreRefused)
{
    // Dots are refused only when they are the whole name: "." and ".." fail, while "a.b" and
    // "...x" pass. A colon is refused because "c:x" would name a file on another drive's current
    // folder.
    const struct {
        const char* name;
        int valid;
    } cases[] = {
        { "Flowers", 1 },
        { "my flowers 2", 1 },
        { "a.b", 1 },
        { "...x", 1 },
        { "", 0 },
        { ".", 0 },
        { "..", 0 },
        { "..\\up", 0 },
        { "a/b", 0 },
        { "c:x", 0 },
        { "a*", 0 },
        { "a?", 0 },
        { "\"q\"", 0 },
        { "<a>", 0 },
        { "a|b", 0 },
    };
    for (const auto& c : cases) {
        // The log gathers boxes from call to call, so it is emptied for each name; otherwise the
        // count below would include earlier refusals.
        testkit::ClearUiLog();
        EXPECT_EQ(IsValidFileName(c.name, nullptr), c.valid) << c.name;
        const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
        // An accepted name must stay silent and a refused one must show exactly one box. The
        // assertion also guards the indexing of boxes[0].
        ASSERT_EQ(boxes.size(), c.valid ? 0u : 1u) << c.name;
        if (!c.valid) {
            EXPECT_EQ(boxes[0].text, "Invalid Library Name");
            EXPECT_EQ(boxes[0].caption, "Error");
            // The box's flags also hold its buttons, so only the icon bits are compared.
            EXPECT_EQ(boxes[0].value & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(LibEditorTest, AMissingBaseIsMadeWithEveryTypeAndTheTypesAreNamed)
{
    // The controls are gone once the dialog closes, so the steps copy what they see into these
    // variables and the checks follow the run. `cancelShown` starts as TRUE, so a step that never
    // ran cannot pass for a hidden button.
    std::vector<std::string> types, filters;
    std::string addText;
    LRESULT standardTypes = 0, standardChoice = 0;
    BOOL cancelShown = TRUE;
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        // The box about absent types comes up while the editor opens, so its answer has to be the
        // first step.
        s.AnswerMessageBox(IDOK).Then([&](user::ModalLoop&) {
            types = ComboTexts(Own(dialog, IDC_LIBEDIT_TYPE));
            filters = ComboTexts(Own(dialog, IDC_LIBEDIT_FILTER));
            char text[32] = {};
            ::GetDlgItemTextA(Frame(dialog), IDOK, text, sizeof text);
            addText = text;
            standardTypes = ::SendDlgItemMessageA(Frame(dialog), cmb1, CB_GETCOUNT, 0, 0);
            cancelShown = ::IsWindowVisible(::GetDlgItem(Frame(dialog), IDCANCEL));
            // A raster type's third entry is the standard list's entry after both vector
            // types' four.
            Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
            // The editor's own filter list shows just the current type's entries, while the
            // standard list holds those of all types in a row. Types 0 and 1 take entries 0 to 7,
            // so entry 2 of type 2 is 8 + 2 = 10 there.
            Choose(dialog, IDC_LIBEDIT_FILTER, 2);
            standardChoice = ::SendDlgItemMessageA(Frame(dialog), cmb1, CB_GETCURSEL, 0, 0);
        });
    });
    // The expected message lists the types in index order, one to a line, so it is built in the
    // same loop that checks their folders.
    std::string named;
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        EXPECT_TRUE(std::filesystem::is_directory(TypeFolder(type))) << type;
        named += std::string(DLibrary::GetLibType(type).lpszName) + "\n";
    }
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
        "Following library types are absent or corrupted:\n " + named
            + " \nCorresponding folders will be created.");
    EXPECT_EQ(types.size(), 10u);
    EXPECT_EQ(types[kRasterType], "Raster Image library");
    ASSERT_FALSE(filters.empty());
    EXPECT_EQ(filters.front(), "All Importable Files");
    EXPECT_EQ(filters.size(), 4u); // type 0 is a vector type
    // 4 x 4 + 6 x 8 = 64. Adding a type or a filter changes this sum, and the offset checked on
    // the next line if it comes before the raster type.
    EXPECT_EQ(standardTypes, 64); // 4 vector types of 4 entries, 6 raster types of 8
    EXPECT_EQ(standardChoice, 4 + 4 + 2);
    EXPECT_EQ(addText, "Add");
    EXPECT_FALSE(cancelShown);
}

// Three files at once: one no reader takes is named with its full path and the others are
// still imported; a name already in the library asks first, and No keeps the old item.
TEST_F(LibEditorTest, AddingSeveralFilesImportsEachWithItsOwnQuestions)
{
    // With the type folders in place, opening the editor shows no box, so the two scripted answers
    // go to the questions raised by the adding.
    MakeTypeFolders();
    std::filesystem::create_directories(LibraryFolder(kRasterType, "Flowers"));
    std::filesystem::create_directories(Posix("pics"));
    HGLOBAL dib = medialibtest::MakeFramedDib(40, 30);
    WritePicture("pics/rose.bmp", dib, false);
    WritePicture("pics/tulip.gif", dib, true);
    GlobalFree(dib);
    // The extension is right and the content is not, so it is the reader that has to turn this
    // file away.
    WriteText("pics/notes.bmp", "not a picture");
    const std::string oldRose = "an old item named rose";
    // An item has no extension, so this file is the namesake that "rose.bmp" runs into. The folder
    // is spelled out here and must stay the one that LibraryFolder gives for kRasterType.
    WriteText("program/Library/Raster Image library/Flowers/rose", oldRose);

    std::vector<std::string> listed;
    const std::string pictures = Windows("pics");
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        dialog.m_ofn.lpstrInitialDir = pictures.c_str();
        s.Then([&](user::ModalLoop&) {
             Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
             ChooseLibrary(dialog, "Flowers");
             // The files are taken in the order typed, which fixes the order of the answers: No to
             // overwriting "rose", then OK to the message about "notes.bmp". "tulip.gif" comes
             // last to show that neither stops the rest.
             AddFiles(dialog, "\"rose.bmp\" \"notes.bmp\" \"tulip.gif\"");
         })
            .AnswerMessageBox(IDNO)
            .AnswerMessageBox(IDOK)
            .Then([&](user::ModalLoop&) { listed = ListedItems(dialog); });
    });
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "File rose already exists in this library.\nDo you want to overwrite it ?");
    EXPECT_EQ(texts[1],
        "File " + Windows("pics/notes.bmp")
            + " is not a proper format for this library type or file is corrupted.");
    // The old item is plain text, which no import would write, so equal content proves that it was
    // left alone.
    EXPECT_EQ(ReadText("program/Library/Raster Image library/Flowers/rose"), oldRose);
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Flowers")), (std::vector<std::string> { "rose", "tulip" }));
    EXPECT_EQ(listed, (std::vector<std::string> { "rose", "tulip" }));
}

// A choice of 300 files with long names is stored whole and every file becomes an item once.
TEST_F(LibEditorTest, ThreeHundredLongNamesAreEachImportedOnce)
{
    MakeTypeFolders();
    std::filesystem::create_directories(LibraryFolder(kBulletType, "Many"));
    HGLOBAL dib = medialibtest::MakeFramedDib(8, 8);
    std::filesystem::create_directories(Posix("many"));
    std::string field;
    const std::string folder = Windows("many");
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        char name[96];
        // The name is 56 characters long, well within the buffer. With ".bmp", two quotes and a
        // space it adds 63 characters to the field, 18900 for all 300.
        std::snprintf(name, sizeof name, "a picture with a rather long descriptive name number %03d", i);
        WritePicture(std::string("many/") + name + ".bmp", dib, false);
        field += std::string("\"") + name + ".bmp\" ";
        expected.emplace_back(name);
    }
    GlobalFree(dib);
    // Checks the test's own premise: if the names are ever shortened, it fails here rather than
    // passing without a long selection.
    ASSERT_GT(field.size(), 16000u);
    std::sort(expected.begin(), expected.end());
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        s.Then([&](user::ModalLoop&) {
            Choose(dialog, IDC_LIBEDIT_TYPE, kBulletType);
            ChooseLibrary(dialog, "Many");
            AddFiles(dialog, field);
        });
    });
    // Importing a name twice would have asked about overwriting, so no boxes means that each file
    // was taken once.
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Listing(LibraryFolder(kBulletType, "Many")), expected);
}

// Names that would reach outside the type folder make nothing on create and change nothing on
// rename; a sound rename moves the folder.
TEST_F(LibEditorTest, LibraryCreateAndRenameTakeOnlySoundNames)
{
    MakeTypeFolders();
    // This is the type's only library, so choosing the type is enough to make it the one the
    // renames act on.
    std::filesystem::create_directories(LibraryFolder(kRasterType, "Roses"));
    WriteText("program/Library/Raster Image library/Roses/red", "item");
    // Each name would lead out of the type folder or is no folder name at all; "..\\Clipart
    // library" would land beside it, among the folders of the other types.
    const char* hostile[] = { "..", ".", "a:b", "..\\Clipart library", "x/y" };
    std::vector<std::string> libraries;
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        s.Then([&](user::ModalLoop&) { Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType); });
        for (const char* name : hostile) {
            // These steps are played after the loop has ended, so the lambdas may use `dialog` but
            // not the loop's `name`; the name is handed to SetControlText directly instead.
            s.Then([&](user::ModalLoop&) { ClickOwn(dialog, IDC_LIBEDIT_NEWLIB); })
                .SetControlText(1057, name)
                .Click(IDOK)
                .AnswerMessageBox(IDOK)
                .Then([&](user::ModalLoop&) { ClickOwn(dialog, IDC_LIBEDIT_RENAMELIB); })
                .SetControlText(1057, name)
                .Click(IDOK)
                .AnswerMessageBox(IDOK);
        }
        // Renames "Roses", which is still the current library after all the refusals.
        s.Then([&](user::ModalLoop&) { ClickOwn(dialog, IDC_LIBEDIT_RENAMELIB); })
            .SetControlText(1057, "Red Roses")
            .Click(IDOK)
            .Then([&](user::ModalLoop&) { libraries = ComboTexts(Own(dialog, IDC_LIBEDIT_LIBRARY)); });
    });
    for (const std::string& text : BoxTexts())
        EXPECT_EQ(text, "Invalid Library Name");
    // Five names, each tried once for a new library and once for a rename, give ten refusals. The
    // sound rename at the end shows no box.
    EXPECT_EQ(BoxTexts().size(), 10u);
    EXPECT_EQ(Listing(TypeFolder(kRasterType)), (std::vector<std::string> { "Red Roses/" }));
    // The item moved along with its folder.
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Red Roses")), (std::vector<std::string> { "red" }));
    EXPECT_EQ(libraries, (std::vector<std::string> { "Red Roses" }));
    // One folder for each of the ten types: no name slipped through to make a folder beside them.
    EXPECT_EQ(Listing(Posix("program/Library")).size(), 10u);
}

// A library holding a subfolder or a read-only file is refused before anything is deleted,
// with what is in the way named; a library of items only goes.
TEST_F(LibEditorTest, DeletingALibraryRefusesWhatItCannotRemove)
{
    MakeTypeFolders();
    WriteText("program/Library/Raster Image library/Mixed/rose", "item");
    // The subfolder is what makes this library undeletable; "rose" beside it is an ordinary item.
    std::filesystem::create_directories(LibraryFolder(kRasterType, "Mixed") + "/keep");
    WriteText("program/Library/Raster Image library/Plain/tulip", "item");
    std::vector<std::string> after;
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        s.Then([&](user::ModalLoop&) {
             // Deleting "Mixed" takes two answers: Yes to the question, then OK to the refusal.
             Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
             ChooseLibrary(dialog, "Mixed");
             ClickOwn(dialog, IDC_LIBEDIT_DELETELIB);
         })
            .AnswerMessageBox(IDYES)
            .AnswerMessageBox(IDOK)
            .Then([&](user::ModalLoop&) {
                // The same command on a library without a subfolder needs only the Yes.
                ChooseLibrary(dialog, "Plain");
                ClickOwn(dialog, IDC_LIBEDIT_DELETELIB);
            })
            .AnswerMessageBox(IDYES)
            .Then([&](user::ModalLoop&) { after = ComboTexts(Own(dialog, IDC_LIBEDIT_LIBRARY)); });
    });
    const std::vector<std::string> texts = BoxTexts();
    // Question and refusal for "Mixed", then the question for "Plain".
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Are you sure you want to delete library ?");
    EXPECT_EQ(texts[1],
        "Cannot delete library. Besides its items the folder holds:\nkeep\n\nMove or delete these first.");
    // "rose" is still there, so the folder was looked through before the first deletion. A delete
    // that stopped on reaching "keep" could have lost it.
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Mixed")), (std::vector<std::string> { "keep/", "rose" }));
    EXPECT_FALSE(std::filesystem::exists(LibraryFolder(kRasterType, "Plain")));
    EXPECT_EQ(after, (std::vector<std::string> { "Mixed" }));
}

// The item clipboard survives a change to a type of the same item class and thumbnail size.
TEST_F(LibEditorTest, TheClipboardIsKeptOnlyForALikeType)
{
    MakeTypeFolders();
    WriteText("program/Library/Raster Image library/Flowers/rose", "item");
    // Starting from 64 x 64 DIB items, the brush type matches in both class and size, the bullet
    // type differs in size (32 x 32), and the vector type holds another class of item.
    const struct {
        int to;
        bool kept;
    } cases[] = { { kRasterBrushType, true }, { kBulletType, false }, { kVectorType, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        bool pasteable = false;
        // Each case gets a dialog of its own and copies again, so a clipboard emptied by one case
        // cannot affect the next.
        Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
            s.Then([&](user::ModalLoop&) {
                Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
                ChooseLibrary(dialog, "Flowers");
                // "rose" is the only item, so row 0 is the one to select. The copy command is sent
                // to the list itself, not to the dialog.
                HWND list = Own(dialog, IDC_LIBEDIT_ITEMLIST);
                LVITEMA state {};
                state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
                ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
                ::SendMessageA(list, WM_COMMAND, 32868, 0); // Copy
                Choose(dialog, IDC_LIBEDIT_TYPE, c.to);
                // Read while the dialog is still running and before anything else can touch the
                // clipboard.
                pasteable = !dialog.GetItemList().GetClipboard().IsEmpty();
            });
        });
        EXPECT_EQ(pasteable, c.kept);
    }
}

// Position and both check boxes come back on the next run; a missing "PreviewItem" follows
// "PreviewFile".
TEST_F(LibEditorTest, TheDialogKeepsItsPlaceAndPreviewChoices)
{
    MakeTypeFolders();
    RECT placed {};
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        // BM_SETCHECK sends no click notification, so the saved value can only come from the state
        // of the box itself. The item preview box is left alone and stays unchecked.
        s.Then([&](user::ModalLoop&) {
            ::SetWindowPos(Frame(dialog), nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ::SendMessageA(Own(dialog, IDC_LIBEDIT_SHOWPREVIEW), BM_SETCHECK, BST_CHECKED, 0);
        });
    });
    // Neither value is ever stored as -1 here, so a key that was not read cannot pass for a saved
    // one.
    int previewFile = -1, previewItem = -1;
    EXPECT_TRUE(ReadDialogKey("LibEditDlg", "PreviewFile", previewFile, HKEY_PRODUCT_USER));
    EXPECT_TRUE(ReadDialogKey("LibEditDlg", "PreviewItem", previewItem, HKEY_PRODUCT_USER));
    EXPECT_EQ(previewFile, 1);
    EXPECT_EQ(previewItem, 0);

    // The first run reads back the two different values stored above. The second has no item key,
    // and the item box then comes up checked like the file box, where the stored 0 would have left
    // it unchecked.
    const struct {
        bool deleteItemKey;
        UINT file, item;
    } runs[] = { { false, BST_CHECKED, BST_UNCHECKED }, { true, BST_CHECKED, BST_CHECKED } };
    for (const auto& run : runs) {
        // Deleted just before the run that needs it missing, after the earlier run has closed.
        if (run.deleteItemKey)
            DeleteDialogKey("LibEditDlg", "PreviewItem", HKEY_PRODUCT_USER);
        UINT file = 0, item = 0;
        Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
            s.Then([&](user::ModalLoop&) {
                ::GetWindowRect(Frame(dialog), &placed);
                file = static_cast<UINT>(
                    ::SendMessageA(Own(dialog, IDC_LIBEDIT_SHOWPREVIEW), BM_GETCHECK, 0, 0));
                item = static_cast<UINT>(
                    ::SendMessageA(Own(dialog, IDC_LIBEDIT_SHOWITEMPREVIEW), BM_GETCHECK, 0, 0));
            });
        });
        // Nothing moves the window in these runs, so the position must come from the settings, and
        // it must still hold on the second one.
        EXPECT_EQ(placed.left, 37);
        EXPECT_EQ(placed.top, 41);
        EXPECT_EQ(file, run.file);
        EXPECT_EQ(item, run.item);
    }
}

// The item preview reads through the checked reader: a sound item is drawn, a damaged one
// leaves the blank picture.
TEST_F(LibEditorTest, TheItemPreviewShowsOnlySoundItems)
{
    MakeTypeFolders();
    std::filesystem::create_directories(LibraryFolder(kRasterType, "Flowers"));
    HGLOBAL dib = medialibtest::MakeFramedDib(40, 30);
    DLibDib item;
    // The handle now belongs with the item's DIB, so it is not freed here as in the tests that
    // only write pictures.
    item.GetDIB().m_hImage = dib;
    // Written by the item's own code, because the preview needs a file that its reader accepts;
    // the plain text used as an item in other tests would not do.
    ASSERT_TRUE(
        item.WriteItem(CSize(64, 64), Windows("program/Library/Raster Image library/Flowers/rose").c_str()));
    Bytes damaged = testkit::ReadWhole<Bytes>(LibraryFolder(kRasterType, "Flowers") + "/rose");
    // Half the file keeps a good beginning, so the damage shows only when the data runs out.
    damaged.resize(damaged.size() / 2);
    medialibtest::WriteBytes(LibraryFolder(kRasterType, "Flowers") + "/torn", damaged);
    // Set before the dialog is made, so that the item preview is on from the start.
    WriteDialogKey("LibEditDlg", "PreviewItem", 1, HKEY_PRODUCT_USER);

    std::vector<bool> drawn;
    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        s.Then([&](user::ModalLoop&) {
            Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
            ChooseLibrary(dialog, "Flowers");
            HWND list = Own(dialog, IDC_LIBEDIT_ITEMLIST);
            HWND preview = Own(dialog, IDC_LIBEDIT_ITEMPREVIEW);
            // Taken before any item is selected: this is the handle that a preview showing nothing
            // goes back to.
            const auto blank = ::SendMessageA(preview, STM_GETIMAGE, IMAGE_BITMAP, 0);
            // The damaged item comes second on purpose: the preview has to drop the picture of
            // "rose", not merely fail to draw a new one.
            for (int index : { 0, 1 }) { // rose, torn
                LVITEMA state {};
                state.stateMask = LVIS_SELECTED;
                ::SendMessageA(
                    list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
                state.state = LVIS_SELECTED;
                ::SendMessageA(
                    list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
                drawn.push_back(::SendMessageA(preview, STM_GETIMAGE, IMAGE_BITMAP, 0) != blank);
            }
        });
    });
    EXPECT_EQ(drawn, (std::vector<bool> { true, false }));
}

// Scanning through the scripted source into the chosen library.
class ScanTest : public LibEditorTest {
protected:
    void SetUp() override
    {
        LibEditorTest::SetUp();
        MakeTypeFolders();
        std::filesystem::create_directories(LibraryFolder(kRasterType, "Scans"));
        // The chosen source is shared by the whole process, so a choice made by an earlier test is
        // cleared here.
        CTwain::SelectedSource() = {};
        CTwain::SetBusyMarker(1);
    }
    void TearDown() override
    {
        // Events left by the source go before the base class pumps the remaining messages, so none
        // of them is handled while the test is being taken down.
        twaintesting::DropSourceEvents();
        // The environment outlasts the test, so the variable is removed before another test can
        // see it.
        unsetenv("PRAVANE_TWAIN_TRACE");
        LibEditorTest::TearDown();
    }

    // Scans with the script, then names the image as the steps say.
    std::vector<std::string> Scan(
        const char* source, const std::function<void(testkit::ModalScript&)>& naming)
    {
        // The folder with the scripted source has to be in place before the editor looks for one,
        // so it is laid out ahead of the run.
        twaintesting::LayOutTwainFolder(Posix("windows"), source, Posix("trace.txt"));
        std::vector<std::string> listed;
        Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
            s.Then([&](user::ModalLoop&) {
                 Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType);
                 ChooseLibrary(dialog, "Scans");
                 ClickOwn(dialog, IDC_LIBEDIT_ACQUIRE);
             })
                .Click(IDOK) // the acquire dialog
                .Then([&](user::ModalLoop&) { enabledWhileScanning = CloseAndAcquireEnabled(dialog); });
            // The caller's steps are queued between the scan and the final look at the list, so
            // they must answer everything the scan brings up.
            naming(s);
            s.Then([&](user::ModalLoop&) {
                listed = ListedItems(dialog);
                enabledAfter = CloseAndAcquireEnabled(dialog);
            });
        });
        // Closing the editor or starting a second scan must be impossible while an image is under
        // way, and both must be possible again afterwards, whether the image was stored or
        // refused.
        EXPECT_EQ(enabledWhileScanning, (std::pair { false, false }));
        EXPECT_EQ(enabledAfter, (std::pair { true, true }));
        return listed;
    }

    // The first value is for the close button, the second for the acquire button.
    static std::pair<bool, bool> CloseAndAcquireEnabled(DLibEditDialog& dialog)
    {
        return { ::IsWindowEnabled(Own(dialog, IDCANCEL)) != FALSE,
            ::IsWindowEnabled(Own(dialog, IDC_LIBEDIT_ACQUIRE)) != FALSE };
    }

    // Both pairs start as the opposite of what Scan expects, so a step that was never played fails
    // the check.
    std::pair<bool, bool> enabledWhileScanning { true, true };
    std::pair<bool, bool> enabledAfter { false, false };
};

// The image is named into an item; a name that would leave the library is asked for again.
TEST_F(ScanTest, AScannedImageIsNamedIntoAnItem)
{
    // The second name is typed without another scan: after the refusal the same naming dialog is
    // still open and the image is kept.
    const auto listed = Scan("product Flatbed\nimage 40 30 24 ramp\n", [](testkit::ModalScript& s) {
        s.SetControlText(1002, "..\\escape")
            .Click(IDOK)
            .AnswerMessageBox(IDOK)
            .SetControlText(1002, "Sunset")
            .Click(IDOK);
    });
    EXPECT_EQ(BoxTexts(), (std::vector<std::string> { "Invalid Library Name" }));
    EXPECT_EQ(listed, (std::vector<std::string> { "Sunset" }));
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Scans")), (std::vector<std::string> { "Sunset" }));
    CFile file;
    ASSERT_TRUE(
        file.Open(Windows("program/Library/Raster Image library/Scans/Sunset").c_str(), CFile::modeRead));
    // ReadItem hands over a new item, which the pointer frees; null means that the file could not
    // be read as one.
    std::unique_ptr<DLibItem> item(DLibItem::ReadItem(file));
    ASSERT_TRUE(item);
    // The item keeps the scan's own size, not the 64 x 64 of the type's thumbnails.
    EXPECT_EQ(item->GetSize(), CSize(40, 30));
}

// An image whose header claims more rows than its block holds is refused with a message.
TEST_F(ScanTest, AScannedImageWhoseHeaderLiesIsNotStored)
{
    // The message is the only step given. A naming dialog would find no step to answer it, so the
    // refusal has to come before a name is asked for.
    const auto listed = Scan("product Flatbed\nimage 40 30 24 ramp\nlie 1\n",
        [](testkit::ModalScript& s) { s.AnswerMessageBox(IDOK); });
    EXPECT_EQ(
        BoxTexts(), (std::vector<std::string> { "The scanned image is damaged and cannot be stored." }));
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(Listing(LibraryFolder(kRasterType, "Scans")).empty());
}

} // namespace
} // namespace libedittest
