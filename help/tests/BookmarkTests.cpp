// The bookmarks model: sorted list, exact-name lookup, add, overwrite and delete, and the file
// it saves; saving never loses the file it replaces.
#include "CStringText.h"

#include "Bookmarks.h"

#include "HelpTestSupport.h"

#include <pravane/kernel/Faults.h>

#include <string>

namespace {

using namespace help;
using helptest::FileBytes;

using helptest::Str;

std::vector<std::string> Names(const BookmarkList& list)
{
    std::vector<std::string> names;
    for (const Bookmark& b : list.Items())
        names.push_back(Str(b.name));
    return names;
}

class BookmarkTest : public helptest::ScratchFolderTest {
protected:
    std::string File() const { return Path("Help.bmk"); }
};

TEST_F(BookmarkTest, AddOverwriteDeleteAndSave)
{
    BookmarkList list;
    EXPECT_EQ(list.Load(File().c_str()), ReadStatus::Missing);
    EXPECT_TRUE(list.Items().empty());
    EXPECT_FALSE(list.IsModified());

    // Sorted without regard to case, whatever the order of adding; names that differ only in
    // case are different bookmarks.
    list.Add("zebra", "u1");
    list.Add("Apple", "u2");
    list.Add("apple", "u3");
    list.Add("Mango", "u4");
    EXPECT_EQ(Names(list), (std::vector<std::string> { "Apple", "apple", "Mango", "zebra" }));
    EXPECT_TRUE(list.IsModified());

    // Overwriting is finding the exact name, removing it and adding it again.
    EXPECT_EQ(list.FindExact("APPLE"), -1);
    const int old = list.FindExact("apple");
    ASSERT_EQ(old, 1);
    list.RemoveAt(old);
    list.Add("apple", "u5");
    list.RemoveAt(list.FindExact("Mango"));
    list.RemoveAt(17); // no such item: nothing happens

    ASSERT_EQ(list.Save(File().c_str()), SaveResult::Saved);
    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(helptest::ReadBytes(File()),
        FileBytes().Int(3).Str("Apple").Str("u2").Str("apple").Str("u5").Str("zebra").Str("u1").Get());

    BookmarkList again;
    EXPECT_EQ(again.Load(File().c_str()), ReadStatus::Ok);
    EXPECT_EQ(Names(again), (std::vector<std::string> { "Apple", "apple", "zebra" }));
    EXPECT_EQ(Str(again.Items()[1].url), "u5");
}

TEST_F(BookmarkTest, FileOrderIsSortedOnLoad)
{
    helptest::WriteBytes(File(), FileBytes().Int(2).Str("b").Str("u1").Str("A").Str("u2").Get());
    BookmarkList list;
    EXPECT_EQ(list.Load(File().c_str()), ReadStatus::Ok);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "A", "b" }));
    EXPECT_FALSE(list.IsModified());
}

TEST_F(BookmarkTest, FailedWriteLeavesTheOldFileIntact)
{
    const auto original = FileBytes().Int(1).Str("Keep").Str("u").Get();
    helptest::WriteBytes(File(), original);
    BookmarkList list;
    ASSERT_EQ(list.Load(File().c_str()), ReadStatus::Ok);
    list.Add("New", "n");

    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::FileWrite);
    EXPECT_EQ(list.Save(File().c_str()), SaveResult::Failed);
    EXPECT_EQ(helptest::ReadBytes(File()), original);
    EXPECT_TRUE(list.IsModified());
    EXPECT_FALSE(std::filesystem::exists(File() + ".new"));

    // The next save goes through.
    EXPECT_EQ(list.Save(File().c_str()), SaveResult::Saved);
    EXPECT_EQ(helptest::ReadBytes(File()), FileBytes().Int(2).Str("Keep").Str("u").Str("New").Str("n").Get());
}

TEST_F(BookmarkTest, DamagedFileIsNotReplacedUnlessAsked)
{
    // The second bookmark's URL is cut short: the first is read, the file is damaged.
    auto damaged = FileBytes().Int(2).Str("First").Str("u1").Str("Second").Str("long url").Get();
    damaged.resize(damaged.size() - 3);
    helptest::WriteBytes(File(), damaged);

    BookmarkList list;
    EXPECT_EQ(list.Load(File().c_str()), ReadStatus::Damaged);
    EXPECT_EQ(Names(list), std::vector<std::string> { "First" });
    list.Add("Third", "u3");

    EXPECT_EQ(list.Save(File().c_str()), SaveResult::DamagedFileKept);
    EXPECT_EQ(helptest::ReadBytes(File()), damaged);

    EXPECT_EQ(list.Save(File().c_str(), DamagedFile::Replace), SaveResult::Saved);
    EXPECT_EQ(
        helptest::ReadBytes(File()), FileBytes().Int(2).Str("First").Str("u1").Str("Third").Str("u3").Get());
}

} // namespace
