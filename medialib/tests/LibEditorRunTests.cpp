// The editor tried as a new user would, from a program with no library base to a library of
// renamed, copied and moved items, checked by what is left on disk.
#include "ItemListIds.h"
#include "LibEditorSupport.h"

#include <testkit/ControlItems.h>
#include <testkit/FileDrop.h>
#include <testkit/Input.h>
#include <testkit/Keyboard.h>

namespace libedittest {
namespace {

// Sends one of the item list's menu commands, as its context menu does.
void ListCommand(DLibEditDialog& dialog, UINT command)
{
    ::SendMessageA(Own(dialog, IDC_LIBEDIT_ITEMLIST), WM_COMMAND, command, 0);
}

// The item commands sent after this act on the picked row, so each rename, copy or cut below
// starts with a pick.
void PickItem(DLibEditDialog& dialog, const char* name)
{
    testkit::PickListViewRow(Own(dialog, IDC_LIBEDIT_ITEMLIST), name);
}

// The steps of "Ne&w library" named `name`.
void NewLibrary(testkit::ModalScript& s, DLibEditDialog& dialog, const char* name)
{
    // Only queues steps: nothing is clicked until Run opens the dialog, which is why the lambda
    // holds `dialog` by reference.
    s.Then([&dialog](user::ModalLoop&) { ClickOwn(dialog, IDC_LIBEDIT_NEWLIB); })
        .SetControlText(1057, name)
        .Click(IDOK);
}

TEST_F(LibEditorTest, ANewUsersRunEndsWithTheLibrariesOnDisk)
{
    std::filesystem::create_directories(Posix("pictures"));
    HGLOBAL dib = medialibtest::MakeFramedDib(40, 30);
    for (const char* name : { "daisy.bmp", "rose.bmp", "lily.bmp", "iris.bmp" })
        WritePicture(std::string("pictures/") + name, dib, false);
    WritePicture("pictures/tulip.gif", dib, true);
    GlobalFree(dib);
    // The dialog structure keeps only a pointer to this text, so the string has to outlive the
    // run.
    const std::string pictures = Windows("pictures");

    Run([&](testkit::ModalScript& s, DLibEditDialog& dialog) {
        dialog.m_ofn.lpstrInitialDir = pictures.c_str();
        s.AnswerMessageBox(IDOK) // the library base is made
            .Then([&](user::ModalLoop&) { Choose(dialog, IDC_LIBEDIT_TYPE, kRasterType); });
        NewLibrary(s, dialog, "Flowers");
        s.Then([&](user::ModalLoop&) {
             // Both ways in are used: typed names are looked up in the initial folder, while
             // dropped files come with full paths.
             AddFiles(dialog, "\"daisy.bmp\" \"rose.bmp\" \"tulip.gif\"");
             EXPECT_TRUE(testkit::DropFiles(Own(dialog, IDC_LIBEDIT_ITEMLIST), POINT { 20, 20 },
                 { pictures + "\\lily.bmp", pictures + "\\iris.bmp" }));
         })
            .Then([&](user::ModalLoop&) {
                PickItem(dialog, "daisy");
                ListCommand(dialog, ID_ITEM_RENAME);
                // The list has an edit control only while a label is being edited, so a null here
                // means the rename command did not start.
                HWND edit = reinterpret_cast<HWND>(
                    ::SendMessageA(Own(dialog, IDC_LIBEDIT_ITEMLIST), LVM_GETEDITCONTROL, 0, 0));
                ASSERT_NE(edit, nullptr);
                ::SetWindowTextA(edit, "Marguerite");
                ::SetFocus(edit);
                testkit::PressKey(VK_RETURN);
            })
            .Then([&](user::ModalLoop&) {
                PickItem(dialog, "rose");
                ListCommand(dialog, ID_ITEM_COPY);
                // "rose" is taken, so the first paste makes "Copy of rose" and the second "Copy
                // (2) of rose".
                ListCommand(dialog, ID_ITEM_PASTE);
                ListCommand(dialog, ID_ITEM_PASTE);
            });
        NewLibrary(s, dialog, "Garden");
        s.Then([&](user::ModalLoop&) {
            // The cut has to outlast a change of library: "tulip" is cut in Flowers and pasted in
            // Garden.
            ChooseLibrary(dialog, "Flowers");
            PickItem(dialog, "tulip");
            ListCommand(dialog, ID_ITEM_CUT);
            ChooseLibrary(dialog, "Garden");
            ListCommand(dialog, ID_ITEM_PASTE);
        });
        NewLibrary(s, dialog, "Spare");
        // No library is chosen first; Spare goes because a library just made is the current one.
        s.Then([&](user::ModalLoop&) { ClickOwn(dialog, IDC_LIBEDIT_DELETELIB); }).AnswerMessageBox(IDYES);
    });

    EXPECT_EQ(BoxTexts().size(), 2u); // the absent types and the deletion's question
    EXPECT_EQ(Listing(TypeFolder(kRasterType)), (std::vector<std::string> { "Flowers/", "Garden/" }));
    // The sort is by byte, so capitals come before small letters and "(" before "o". "tulip" is
    // gone, as a pasted cut moves the file.
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Flowers")),
        (std::vector<std::string> {
            "Copy (2) of rose", "Copy of rose", "Marguerite", "iris", "lily", "rose" }));
    EXPECT_EQ(Listing(LibraryFolder(kRasterType, "Garden")), (std::vector<std::string> { "tulip" }));
    // Listing throws for a folder that does not exist, so this also proves that the other type
    // folders were made.
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        if (type != kRasterType) {
            EXPECT_TRUE(Listing(TypeFolder(type)).empty()) << type;
        }
    }
}

} // namespace
} // namespace libedittest
