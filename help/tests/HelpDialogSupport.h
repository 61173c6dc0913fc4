// Shared support of the dialog tests: a program folder of the test's own (the bookmarks file
// beside the program, the help files below it), and steps that act on a running dialog.
#pragma once

#include "CStringText.h"

#include <pravane/kernel/Modules.h>
#include <testkit/ModalScript.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace helptest {

class ProgramFolderTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        std::filesystem::create_directories(Posix("program/Help"));
        kernel::SetProgramPathForTests(Posix("program/zq"));
        testkit::ClearUiLog();
    }

    void TearDown() override
    {
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }

    // A file of the program folder, as the data layer's readers and writers take it.
    std::string ProgramFile(std::string_view name) const { return Posix("program/" + std::string(name)); }

private:
    std::string m_realProgram;
};

inline std::string WindowText(HWND hwnd)
{
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The texts of the message boxes shown so far, in order.
inline std::vector<std::string> MessageBoxTexts()
{
    std::vector<std::string> texts;
    for (const testkit::UiEvent& event : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        texts.push_back(event.text);
    return texts;
}

// The text of every item of a list box.
inline std::vector<std::string> ListItems(HWND list)
{
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// Tells the list's parent what a user's click would: the selection changed.
inline void NotifySelChange(HWND list)
{
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
        reinterpret_cast<LPARAM>(list));
}

} // namespace helptest
