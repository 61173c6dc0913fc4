// What the property dialog's tests share: a program folder of the test's own (the libraries
// live below it), a line to edit, a scripted run of the dialog, and steps that act on its pages
// as a user does.
#pragma once

#include <zqtext32/TLine.h>
#include <zqtext32/TextPropDlg.h>
#include <zqcolor/ColorMessages.h>

#include "TextPropIds.h"

#include <pravane/kernel/Modules.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tlinetest {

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

// Tells a control's parent what the control says when the user changes it.
inline void Notify(HWND control, WORD code)
{
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
        reinterpret_cast<LPARAM>(control));
}

// A click in the middle of a window, as the user makes it, handled before the call returns.
inline void ClickOn(HWND hwnd)
{
    RECT rc {};
    GetClientRect(hwnd, &rc);
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(hwnd, rc.right / 2, rc.bottom / 2));
    testkit::PumpMessages();
}

// A click on a tab of a tab control, handled before the call returns.
inline void ClickTab(HWND tab, int index)
{
    RECT rc {};
    SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    testkit::Click(testkit::MouseButton::Left,
        testkit::ClientPoint(tab, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    testkit::PumpMessages();
}

// Selects an entry of a list box or a drop-down list as a pick by the user does.
inline void PickListEntry(HWND list, const std::string& text)
{
    char cls[32] = {};
    GetClassNameA(list, cls, sizeof cls);
    const bool combo = std::string(cls) == "ComboBox";
    const LRESULT entry = SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
        static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_GE(entry, 0) << text;
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    Notify(list, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
}

// The text of a list box's or drop-down list's selected entry; empty with none.
inline std::string SelectedEntry(HWND list)
{
    char cls[32] = {};
    GetClassNameA(list, cls, sizeof cls);
    const bool combo = std::string(cls) == "ComboBox";
    const LRESULT entry = SendMessageA(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    if (entry < 0)
        return {};
    char text[256] = {};
    SendMessageA(
        list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text));
    return text;
}

// The pixels of the preview the dialog shows; empty when it shows none.
inline std::vector<uint32_t> PreviewPixels(HWND dialog)
{
    const auto bitmap = reinterpret_cast<HBITMAP>(
        SendDlgItemMessageA(dialog, IDC_TLINE_PREVIEW, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return {};
    BITMAPINFO header {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

class TextPropDlgTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        std::filesystem::create_directories(Posix("program"));
        kernel::SetProgramPathForTests(Posix("program/zq"));
        testkit::ClearUiLog();
    }

    void TearDown() override
    {
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }

    // Runs the dialog on `line` over the steps; every step must be taken without a mismatch.
    INT_PTR Run(DTLine& line, int firstPage,
        const std::function<void(testkit::ModalScript&, DTextPropDlg&)>& steps, int lockText = 0)
    {
        DTextPropDlg dialog(&line, firstPage, nullptr, lockText);
        testkit::ModalScript script;
        steps(script, dialog);
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(script.PendingSteps(), 0u);
        for (const std::string& error : script.Errors())
            ADD_FAILURE() << error;
        testkit::PumpMessages();
        return result;
    }

    // A control of a page of the running dialog.
    static HWND Item(DTextPropDlg& dialog, int page, int id)
    {
        return ::GetDlgItem(dialog.GetPage(page)->m_hWnd, id);
    }

    // A library file below the program folder.
    std::string LibraryFile(const std::string& folder, const std::string& name) const
    {
        return Posix("program/Library/" + folder + "/" + name);
    }

private:
    std::string m_realProgram;
};

} // namespace tlinetest
