// What the library editor's tests share: a program folder whose library base the editor
// fills, the editor run over a script, and its controls reached by id.
#pragma once

#include "LibEditorIds.h"
#include "MediaTestSupport.h"

#include <zqlib/LibEditDialog.h>
#include <zqlib/LibItemList.h>

#include <classlib/Afx.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>

#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace libedittest {

constexpr int kRasterType = 2; // "Raster Image library", 64 x 64 DIB items
constexpr int kVectorType = 1;
constexpr int kBulletType = 6; // 32 x 32 DIB items
constexpr int kRasterBrushType = 4; // 64 x 64 DIB items

class LibEditorTest : public medialibtest::MediaLibTest {
protected:
    void SetUp() override
    {
        MediaLibTest::SetUp();
        testkit::ClearUiLog();
    }

    void TearDown() override
    {
        testkit::PumpMessages();
        AfxDeleteTempObjects();
        MediaLibTest::TearDown();
    }

    // The POSIX path of a type's folder, or of a library or item in it.
    std::string TypeFolder(int type) const
    {
        return Posix(std::string("program/Library/") + DLibrary::GetLibType(type).lpszFolder);
    }
    std::string LibraryFolder(int type, const std::string& library) const
    {
        return TypeFolder(type) + "/" + library;
    }

    // Every type folder, so that opening the editor says nothing about absent types.
    void MakeTypeFolders() const
    {
        for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type)
            std::filesystem::create_directories(TypeFolder(type));
    }

    // Runs the editor over the steps; every step must be taken without a mismatch.
    void Run(const std::function<void(testkit::ModalScript&, DLibEditDialog&)>& steps)
    {
        DLibEditDialog dialog(nullptr);
        testkit::ModalScript script;
        steps(script, dialog);
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_EQ(script.PendingSteps(), 0u);
        for (const std::string& error : script.Errors())
            ADD_FAILURE() << error;
        testkit::PumpMessages();
    }

    // The message boxes shown so far, by text.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const testkit::UiEvent& box : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
            texts.push_back(box.text);
        return texts;
    }

    // The names in a folder, sorted; folders end in "/".
    static std::vector<std::string> Listing(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Controls of the running editor: its own (the child dialog) and the standard part's (the frame).
inline HWND Own(DLibEditDialog& dialog, int id)
{
    return ::GetDlgItem(dialog.GetSafeHwnd(), id);
}
inline HWND Frame(DLibEditDialog& dialog)
{
    return ::GetParent(dialog.GetSafeHwnd());
}

// Picks entry `index` of one of the editor's combos as a user does: the choice is acted on
// when the drop-down closes.
inline void Choose(DLibEditDialog& dialog, int comboId, int index)
{
    HWND combo = Own(dialog, comboId);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(
        dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(comboId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo));
}

// Picks a library by name.
inline void ChooseLibrary(DLibEditDialog& dialog, const char* name)
{
    const auto index = static_cast<int>(::SendMessageA(Own(dialog, IDC_LIBEDIT_LIBRARY), CB_FINDSTRINGEXACT,
        static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    ASSERT_GE(index, 0) << name;
    Choose(dialog, IDC_LIBEDIT_LIBRARY, index);
}

inline void ClickOwn(DLibEditDialog& dialog, int id)
{
    ::SendMessageA(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
        reinterpret_cast<LPARAM>(Own(dialog, id)));
}

// Types the names into the standard part's name field and presses "Add".
inline void AddFiles(DLibEditDialog& dialog, const std::string& nameField)
{
    ::SetDlgItemTextA(Frame(dialog), edt1, nameField.c_str());
    ::SendMessageA(Frame(dialog), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

inline std::vector<std::string> ComboTexts(HWND combo)
{
    std::vector<std::string> texts;
    const auto count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// The item list's names, in its order.
inline std::vector<std::string> ListedItems(DLibEditDialog& dialog)
{
    HWND list = Own(dialog, IDC_LIBEDIT_ITEMLIST);
    std::vector<std::string> names;
    const auto count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[MAX_PATH] = {};
        LVITEMA item {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        names.emplace_back(text);
    }
    return names;
}

} // namespace libedittest
