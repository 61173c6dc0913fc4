// Test support for the colour windows: a program folder of the test's own with a colour-library
// folder, library files written by hand, and a parent window that records the palette's picks.
#pragma once

#include <zqcolor/ColorApp.h>

#include <pravane/kernel/Modules.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>
#include <testkit/TempFolderTest.h>
#include <win32/Modules.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colortest {

constexpr COLORREF Rgb(int r, int g, int b)
{
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

// A colour library of three blues, as its file holds it.
inline const std::string kBlues = "ZQCL 0003 00FF0000 00C00000 00800000";

// One notification the parent got: the message, wParam, and a copy of the item it pointed at.
struct Pick {
    UINT message;
    COLORREF color;
    DColorItem item;
};

class PaletteParent : public CWnd {
public:
    std::vector<Pick> picks;

protected:
    LRESULT OnChooseColor(WPARAM wParam, LPARAM lParam)
    {
        picks.push_back(
            Pick { WM_CHOOSECOLOR, static_cast<COLORREF>(wParam), *reinterpret_cast<DColorItem*>(lParam) });
        return 1;
    }
    LRESULT OnChooseColorDouble(WPARAM wParam, LPARAM lParam)
    {
        picks.push_back(Pick {
            WM_CHOOSECOLORDOUBLE, static_cast<COLORREF>(wParam), *reinterpret_cast<DColorItem*>(lParam) });
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

class ColorFolderTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(Posix("program/Library/Color Library"));
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        kernel::SetProgramPathForTests(Posix("program/zq"));
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }
    // A library file of the folder, written by hand.
    void WriteLibrary(const std::string& name, const std::string& bytes)
    {
        WriteText("program/Library/Color Library/" + name, bytes);
    }
    std::string ReadLibrary(const std::string& name)
    {
        return ReadText("program/Library/Color Library/" + name);
    }
    bool LibraryExists(const std::string& name) { return Exists("program/Library/Color Library/" + name); }

    // The parent of a palette: a plain visible top-level window.
    void CreateParent()
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Palette parent",
            WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }

    std::string m_realProgram;
    PaletteParent m_parent;
};

// The names in a palette's combo, in order.
inline std::vector<std::string> ComboNames(DColorApp& palette)
{
    std::vector<std::string> names;
    for (int i = 0; i < palette.GetCombo().GetCount(); ++i) {
        CString name;
        palette.GetCombo().GetLBText(i, name);
        names.emplace_back(static_cast<LPCTSTR>(name));
    }
    return names;
}

} // namespace colortest
