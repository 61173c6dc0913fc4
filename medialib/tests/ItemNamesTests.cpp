// How item files are named: after the picture imported, and when pasted beside a namesake.
#include "MediaTestSupport.h"

#include "ItemClipboard.h"
#include "ItemNames.h"

#include <testkit/TempFolderTest.h>

namespace {

TEST(ItemNameForFile, Table)
{
    struct Case {
        const char* file;
        const char* name;
    };
    constexpr Case kCases[] = {
        { "C:\\pics\\Rose.bmp", "Rose" },
        { "/home/me/pics/rose.tar.gif", "rose.tar" },
        { "C:\\pics\\Rose", "Rose" },
        { "C:\\pics.d\\Rose", "Rose" }, // a dot in a folder is no extension
        { "Tulip.jpg", "Tulip" },
        { "C:\\pics\\.gif", ".gif" }, // nothing before the extension: the whole name
        { "C:\\pics\\..gif", "..gif" },
        { "C:\\pics\\...gif", "...gif" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(zqlib::ItemNameForFile(c.file), c.name);
    }
}

using PasteNames = testkit::TempFolderTest;

TEST_F(PasteNames, FirstFreeNameOfTheCopySeries)
{
    const CString folder = CString(Windows().c_str()) + "\\";
    EXPECT_STREQ(zqlib::FreePasteName(folder, "Rose", "Copy of "), "Rose");
    WriteText("Rose", "");
    EXPECT_STREQ(zqlib::FreePasteName(folder, "Rose", "Copy of "), "Copy of Rose");
    WriteText("Copy of Rose", "");
    WriteText("Copy (3) of Rose", "");
    EXPECT_STREQ(zqlib::FreePasteName(folder, "Rose", "Copy of "), "Copy (2) of Rose");
    WriteText("Copy (2) of Rose", "");
    EXPECT_STREQ(zqlib::FreePasteName(folder, "Rose", "Copy of "), "Copy (4) of Rose");
}

// A renamed entry keeps its cut mark; a removal takes the plain entry before the cut one.
TEST(ItemClipboard, EntriesFollowRenamesAndRemovals)
{
    zqlib::ItemClipboard clipboard;
    clipboard.Fill({ "C:\\lib\\Rose", "C:\\lib\\Lily" }, true);
    EXPECT_TRUE(clipboard.HoldsCut());
    clipboard.Rename("C:\\lib\\Rose", "C:\\lib\\Tulip");
    EXPECT_TRUE(clipboard.IsCut("C:\\lib\\Tulip"));
    EXPECT_FALSE(clipboard.IsCut("C:\\lib\\Rose"));
    clipboard.Remove("C:\\lib\\Lily");
    const std::vector<CString> entries = clipboard.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0], "*C:\\lib\\Tulip");
    clipboard.Fill({ "C:\\lib\\Iris" }, false);
    EXPECT_FALSE(clipboard.HoldsCut());
    EXPECT_FALSE(clipboard.IsCut("C:\\lib\\Iris"));
}

} // namespace
