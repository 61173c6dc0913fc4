// dingbattool through its command line: the names, numbers found and refused, and the sheet.
#include "RunTool.h"

#include <dingbat/DingbatWin.h>
#include <testkit/Pictures.h>

#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

// Runs the tool as a command and checks its exit status, output and error text. Expected names and
// pixels come from calling DDingbatWin directly in the test, so the tool is held to what the
// picker itself answers. The sheet is written to the fixture's folder and read back from there.
class DingbattoolTest : public tooltest::ToolFolderTest { };

TEST_F(DingbattoolTest, ListsTheNamesInOrder)
{
    const auto run = RunTool("dingbattool", { "names" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected;
    // The count is written out, so a change in the number of icons fails here instead of passing
    // along with the tool.
    for (int i = 0; i < 41; ++i)
        expected += std::to_string(i) + "\t" + static_cast<LPCTSTR>(DDingbatWin::GetName(i)) + "\n";
    EXPECT_EQ(run.out, expected);
    // Pins one line literally, since the text above would follow a changed name. "0", a tab,
    // "archive" and a newline make the 10 characters.
    EXPECT_EQ(run.out.substr(0, 10), "0\tarchive\n");
}

TEST_F(DingbattoolTest, FindsNumbersAndRefusesUnknownNames)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;
        // A fragment to look for, not the whole text. An empty one is found in anything, so the
        // successful cases do not check the error output.
        const char* err;
    };
    const Case cases[] = {
        { { "number", "archive" }, 0, "0\n", "" },
        { { "number", "mail.in" }, 0, "25\n", "" },
        { { "number", "uuencoded.document" }, 0, "40\n", "" },
        // The picker's own answer for these is 0, which the tool does not pass off as "archive".
        { { "number", "Archive" }, 1, "", "dingbattool: \"Archive\" names no icon" },
        { { "number", "Empty" }, 1, "", "names no icon" },
        { { "number", std::string(10000, 'x') }, 1, "", "names no icon" },
        { { "number" }, 2, "", "number takes one name" },
        { { "names", "extra" }, 2, "", "names takes no argument" },
        { { "sheet" }, 2, "", "sheet takes one output file" },
        { { "draw" }, 2, "", "unknown command draw" },
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that the 10000-character name does not flood a failure message.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1].substr(0, 20) : ""));
        const auto run = RunTool("dingbattool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(DingbattoolTest, SheetShowsEachIconAboveItsName)
{
    const auto run = RunTool("dingbattool", { "sheet", "sheet.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto sheet = testkit::ReadPicture((m_folder / "sheet.png").string());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Width(), 6 * 128);
    ASSERT_EQ(sheet->Height(), 7 * 64);

    // Each cell holds the icon the picker draws for its number, 48 pixels in and 6 down.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info {};
    // The negative height puts the top row first in memory, so drawn[y * 32 + x] counts down from
    // the top as the sheet's rows do. At 32 bits a pixel the rows have no padding.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The first cell, one in the second row and column, and the last: icon 40 lies at 4 * 128 + 48
    // = 560 across and 6 * 64 + 6 = 390 down.
    for (int i : { 0, 7, 40 }) {
        SCOPED_TRACE(i);
        // Wipes the previous icon, which would otherwise show wherever the next one leaves pixels
        // untouched.
        PatBlt(dc, 0, 0, 32, 32, WHITENESS);
        DDingbatWin::Draw(dc, POINT { 0, 0 }, i);
        const LONG left = i % 6 * 128 + 48, top = i / 6 * 64 + 6;
        // The mask in the comparison drops the top byte, which holds no colour in a BI_RGB bitmap.
        const auto* drawn = static_cast<const uint32_t*>(bits);
        for (LONG y = 0; y < 32; ++y)
            for (LONG x = 0; x < 32; ++x)
                ASSERT_EQ(sheet->At(left + x, top + y), drawn[y * 32 + x] & 0xFFFFFF) << x << ',' << y;
        // The name goes below the icon: dark pixels in the label's band.
        bool labelled = false;
        // The icon ends 32 rows below top, so a pixel that is not white in rows 36 to 55 comes
        // from the text.
        for (LONG y = top + 36; y < top + 56 && !labelled; ++y)
            for (LONG x = i % 6 * 128; x < i % 6 * 128 + 128 && !labelled; ++x)
                labelled = sheet->At(x, y) != 0xFFFFFF;
        EXPECT_TRUE(labelled);
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // A folder that cannot take the picture is reported, with nothing written.
    const auto failed = RunTool("dingbattool", { "sheet", "missing/sheet.png" }, m_folder);
    // Status 1, not 2: the file name itself is acceptable, and it is making the picture there that
    // fails.
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("missing/sheet.png"), std::string::npos) << failed.err;
}

} // namespace
