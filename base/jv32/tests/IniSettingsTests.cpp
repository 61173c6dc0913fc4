// INI settings of a module: file names, window positions with clamping, values and the
// working folder. Every test keeps its INI file in its own Windows folder (flag 0x100).
#include <jv32/IniSettings.h>

#include "Jv32Fixture.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr int kInWindows = 0x100;

class IniTest : public Jv32Test {
protected:
    void SetUp() override
    {
        Jv32Test::SetUp();
        char path[MAX_PATH];
        IniFileName(m_module, path, sizeof path, kInWindows);
        m_iniName = std::filesystem::path(kernel::ResolvePath(path)).filename().string();
    }

    void CreateIni(std::string_view text = "") { WriteText("windows/" + m_iniName, text); }
    std::string IniText() const { return ReadText("windows/" + m_iniName); }

    HINSTANCE m_module = GetModuleHandleA(nullptr);
    std::string m_iniName;
};

TEST_F(IniTest, FileNameBesideModuleOrInWindowsFolder)
{
    char besides[MAX_PATH];
    char module[MAX_PATH];
    GetModuleFileNameA(m_module, module, sizeof module);
    EXPECT_EQ(IniFileName(m_module, besides, sizeof besides, 0), 0);
    EXPECT_EQ(std::string(besides), std::string(module) + ".INI"); // the test program has no extension

    char inWindows[MAX_PATH];
    EXPECT_EQ(IniFileName(m_module, inWindows, sizeof inWindows, kInWindows), 0);
    EXPECT_EQ(std::string(inWindows), Windows("windows") + "\\" + m_iniName);
    CreateIni();
    EXPECT_EQ(IniFileName(m_module, inWindows, sizeof inWindows, kInWindows), 1);

    char tiny[4] = "xyz";
    EXPECT_EQ(IniFileName(m_module, tiny, sizeof tiny, kInWindows), 0);
    EXPECT_STREQ(tiny, "");
}

TEST_F(IniTest, WindowPositionRoundTripUsesTitleAsSection)
{
    CreateIni();
    HWND window = CreateTestWindow(WS_POPUP | WS_THICKFRAME, { 100, 50, 400, 250 }, "Find & Replace");
    ASSERT_EQ(IniWindowPos(m_module, window, nullptr, 2 | kInWindows), 1);
    EXPECT_NE(IniText().find("[Find]"), std::string::npos);
    char stored[64] = {};
    GetPrivateProfileStringA(
        "Find", "POSITION", "", stored, sizeof stored, (Windows("windows") + "\\" + m_iniName).c_str());
    EXPECT_STREQ(stored, "100 50 300 200");

    SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
    ASSERT_EQ(IniWindowPos(m_module, window, nullptr, 1 | kInWindows), 1);
    RECT rc = WindowRect(window);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 50);
    EXPECT_EQ(rc.right, 400);
    EXPECT_EQ(rc.bottom, 250);
}

TEST_F(IniTest, ReadPositionIsClampedAndSizedOnlyWithSizingBorder)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* stored;
        DWORD style;
        RECT want;
    };
    const Case kCases[] = {
        { "-40 10 200 100", WS_POPUP | WS_THICKFRAME, { 0, 10, 200, 110 } },
        { "2000 3000 200 100", WS_POPUP | WS_THICKFRAME, { cx - 200, cy - 100, cx, cy } },
        { "0x20 010 200 100", WS_POPUP | WS_THICKFRAME, { 32, 8, 232, 108 } }, // base 0 numbers
        { "30 40 200 100", WS_POPUP, { 30, 40, 80, 60 } }, // no sizing border
        { "30 40 0 0", WS_POPUP | WS_THICKFRAME, { 30, 40, 80, 60 } }, // no size stored
        { "2000 40 0 0", WS_POPUP | WS_THICKFRAME, { cx - 50, 40, cx, 60 } }, // clamped by the size
        { "10 50 300 2000", WS_POPUP | WS_THICKFRAME, { 10, 0, 310, 2000 } }, // taller than the screen
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        CreateIni(std::string("[Pos]\nPOSITION=") + c.stored + "\n");
        HWND window = CreateTestWindow(c.style, { 5, 5, 55, 25 });
        ASSERT_EQ(IniWindowPos(m_module, window, "Pos", 1 | kInWindows), 1);
        RECT rc = WindowRect(window);
        EXPECT_EQ(rc.left, c.want.left);
        EXPECT_EQ(rc.top, c.want.top);
        EXPECT_EQ(rc.right, c.want.right);
        EXPECT_EQ(rc.bottom, c.want.bottom);
    }
}

TEST_F(IniTest, WindowPositionNeedsFileSectionAndMode)
{
    HWND untitled = CreateTestWindow(WS_POPUP, { 5, 5, 55, 25 });
    EXPECT_EQ(IniWindowPos(m_module, untitled, "Pos", 2 | kInWindows), 0); // no INI file yet
    CreateIni("[Pos]\n");
    EXPECT_EQ(IniWindowPos(m_module, untitled, nullptr, 2 | kInWindows), 0); // no title
    EXPECT_EQ(IniWindowPos(m_module, untitled, "Pos", 1 | kInWindows), 0); // nothing stored
    EXPECT_EQ(IniWindowPos(m_module, untitled, "Pos", 3 | kInWindows), 0);
    EXPECT_EQ(WindowRect(untitled).left, 5);
}

TEST_F(IniTest, IntegersAndYesNoValues)
{
    EXPECT_EQ(IniInt(m_module, "Options", "Zoom", 125, 1 | kInWindows), 125); // no file: the default
    EXPECT_EQ(IniBool(m_module, "Options", "Grid", 1, 1 | kInWindows), 1);
    EXPECT_EQ(IniInt(m_module, "Options", "Zoom", 150, 2 | kInWindows), 150); // creates the file
    EXPECT_EQ(IniInt(m_module, "Options", "Zoom", 0, 1 | kInWindows), 150);
    EXPECT_EQ(IniInt(m_module, "Options", "Missing", 7, 1 | kInWindows), 7);
    EXPECT_EQ(IniInt(m_module, nullptr, "Zoom", 7, 1 | kInWindows), 0);
    EXPECT_EQ(IniInt(m_module, "Options", "Zoom", 7, 3 | kInWindows), 0);

    struct Case {
        const char* stored;
        int want;
    };
    const Case kCases[]
        = { { "YES", 1 }, { "yes", 1 }, { "Yes", 1 }, { "1", 0 }, { "NO", 0 }, { "yess", 0 } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        CreateIni(std::string("[Options]\nGrid=") + c.stored + "\n");
        EXPECT_EQ(IniBool(m_module, "Options", "Grid", 1, 1 | kInWindows), c.want);
    }
    EXPECT_NE(IniBool(m_module, "Options", "Grid", 0, 2 | kInWindows), 0);
    EXPECT_EQ(IniBool(m_module, "Options", "Grid", 1, 1 | kInWindows), 0);
    EXPECT_EQ(IniBool(m_module, "Options", "Missing", 0, 1 | kInWindows), 0);
}

TEST_F(IniTest, StringReadTakesCapacityFromItsFirstTwoBytes)
{
    char text[32] = "a longer text";
    EXPECT_NE(IniString(m_module, "Names", "Title", text, 2 | kInWindows), 0);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    buffer[0] = 6;
    buffer[1] = 0;
    EXPECT_EQ(IniString(m_module, "Names", "Title", buffer, 1 | kInWindows), 5);
    EXPECT_STREQ(buffer, "a lon");
    EXPECT_EQ(buffer[6], '#');
    buffer[0] = 32;
    EXPECT_EQ(IniString(m_module, "Names", "Title", buffer, 1 | kInWindows), 13);
    EXPECT_STREQ(buffer, "a longer text");
    EXPECT_EQ(IniString(m_module, nullptr, "Title", buffer, 1 | kInWindows), 0);
}

TEST_F(IniTest, WorkingFolderIsStoredAndRestored)
{
    std::filesystem::create_directories(Posix("work"));
    std::filesystem::current_path(Posix("work"));
    CreateIni();
    HWND window = CreateTestWindow(WS_POPUP, { 0, 0, 10, 10 }, "Editor: main");
    char moduleFolder[MAX_PATH];
    ASSERT_TRUE(GetModulePath(m_module, moduleFolder, sizeof moduleFolder));

    ASSERT_EQ(ChangeCurDir(m_module, window, nullptr, 1 | kInWindows), 1);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(std::string(current) + "\\", moduleFolder);
    ASSERT_EQ(ChangeCurDir(m_module, window, nullptr, 2 | kInWindows), 1);
    EXPECT_EQ(std::filesystem::current_path().string(), Posix("work"));

    // A stored folder that is gone, or a file, leaves the current folder alone.
    for (std::string stored : { Windows("gone"), Windows("windows") + "\\" + m_iniName }) {
        SCOPED_TRACE(stored);
        CreateIni("[Editor]\nWORK DIR=" + stored + "\n");
        EXPECT_EQ(ChangeCurDir(m_module, window, nullptr, 2 | kInWindows), 0);
        EXPECT_EQ(std::filesystem::current_path().string(), Posix("work"));
    }
    EXPECT_EQ(ChangeCurDir(m_module, window, "Nothing", 2 | kInWindows), 0);
    EXPECT_EQ(ChangeCurDir(m_module, nullptr, "Editor", 4), 1);
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(std::string(current) + "\\", moduleFolder);
}

TEST_F(IniTest, ModulePathAndFileExistence)
{
    char folder[MAX_PATH];
    char module[MAX_PATH];
    ASSERT_EQ(GetModulePath(m_module, folder, sizeof folder), 1);
    GetModuleFileNameA(m_module, module, sizeof module);
    EXPECT_EQ(std::string(module).rfind(folder, 0), 0u);
    EXPECT_EQ(std::string(folder).back(), '\\');
    char tiny[4];
    EXPECT_EQ(GetModulePath(m_module, tiny, sizeof tiny), 0);

    CreateIni();
    EXPECT_EQ(IsFileExist((Windows("windows") + "\\" + m_iniName).c_str()), 1);
    EXPECT_EQ(IsFileExist(Windows("missing.txt").c_str()), 0);
    EXPECT_EQ(IsFileExist(nullptr), 0);
}

} // namespace
