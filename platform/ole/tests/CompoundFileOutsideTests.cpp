// Our compound files as outside programs read them (olefile with the system's Python, gsf and
// file), and their files as we read them: both ways, element by element.
#include "StorageTestFiles.h"

#include <testkit/CommandOutput.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace stgtest;

// No two neighbouring bytes of this id are alike, so a field stored or read in the wrong byte
// order would show up as a different text in the listing.
constexpr CLSID kRootClass = { 0x7E570010, 0x1234, 0x5678, { 0x9A, 0xBC, 0xDE, 0xF0, 1, 2, 3, 4 } };
constexpr CLSID kSiteClass = { 0x00000315, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

// The lines of a command's output in text order, so that the order in which a tool walks the tree
// does not matter. Duplicates and empty lines are kept, and a last line without a newline still
// counts.
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Two lower-case digits for each byte, the high half first: 0x2A gives "2a". Empty bytes give an
// empty text.
std::string Hex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// A class id as olefile prints it.
std::string ClsidText(const CLSID& c)
{
    // The text is 32 digits and 4 dashes, 36 characters, and the NUL makes 37. kRootClass comes
    // out as 7E570010-1234-5678-9ABC-DEF001020304.
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", c.Data1, c.Data2,
        c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6],
        c.Data4[7]);
    return text;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before any command reads it. A file already there is cut to nothing first.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class CompoundFileOutside : public testkit::TempFolderTest {
protected:
    // A document's tree: a site storage with its class and two streams, and a stream in the root.
    static Bytes OurFile()
    {
        // An ASSERT that fails leaves only this lambda, not the test that called OurFile.
        return MakeFile([](IStorage* root) {
            EXPECT_EQ(WriteClassStg(root, kRootClass), S_OK);
            ole::ComPtr<IStorage> site;
            ASSERT_EQ(root->CreateStorage(u"Pravane_01", kTransactedMode, 0, 0, &site), S_OK);
            EXPECT_EQ(WriteClassStg(site.Get(), kSiteClass), S_OK);
            // The sizes fall on both sides of the format's 4096-byte limit: 5000 bytes get sectors
            // of their own, while 10 and 700 bytes go into the small-sector stream.
            WriteStream(site.Get(), u"CONTENTS", Pattern(5000));
            WriteStream(site.Get(), u"Small", Pattern(10, 2));
            // The site is transacted: without this commit its class and its two streams would
            // never reach the root.
            ASSERT_EQ(site->Commit(STGC_DEFAULT), S_OK);
            WriteStream(root, u"Top", Pattern(700, 3));
        });
    }
};

TEST_F(CompoundFileOutside, OlefileGsfAndFileReadOurs)
{
    WriteFileBytes(Posix("ours.cfb"), OurFile());
    // Four fields parted by tabs: path, kind, class and the data in hex. The root's path is empty,
    // a storage has no data, and a stream has no class, hence the doubled tab.
    const std::vector<std::string> expected = SortedLines("\troot\t" + ClsidText(kRootClass) + "\t\n"
        + "Pravane_01\tstorage\t" + ClsidText(kSiteClass) + "\t\n" + "Pravane_01/CONTENTS\tstream\t\t"
        + Hex(Pattern(5000)) + "\n" + "Pravane_01/Small\tstream\t\t" + Hex(Pattern(10, 2)) + "\n"
        + "Top\tstream\t\t" + Hex(Pattern(700, 3)) + "\n");
    // The file is named without a folder, so the command has to run in the test's own folder,
    // where Posix put it.
    EXPECT_EQ(SortedLines(testkit::CommandOutput(
                  "/usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py list ours.cfb")),
        expected);

    // gsf: a kind, a size and the path last on each line.
    std::vector<std::string> listed;
    for (const std::string& line : SortedLines(testkit::CommandOutput("gsf list ours.cfb"))) {
        std::istringstream fields(line);
        // Splitting at white space makes a run of padding count as one gap. It also means that a
        // path with a space in it would be cut, so the names in OurFile have none.
        std::vector<std::string> words { std::istream_iterator<std::string>(fields), {} };
        // Shorter lines are passed over. From longer ones only the first and the last two words
        // are kept, whatever stands between the kind and the size.
        if (words.size() >= 3)
            listed.push_back(words.front() + " " + words[words.size() - 2] + " " + words.back());
    }
    // The lines were sorted as gsf wrote them; with words left out their order can differ, so they
    // are sorted again.
    std::sort(listed.begin(), listed.end());
    // This list has to be in text order, where sizes compare digit by digit: 10, then 5000, then
    // 700.
    const std::vector<std::string> expectedListing = { "d 0 *root*", "d 0 Pravane_01",
        "f 10 Pravane_01/Small", "f 5000 Pravane_01/CONTENTS", "f 700 Top" };
    EXPECT_EQ(listed, expectedListing);
    const std::string contents = testkit::CommandOutput("gsf cat ours.cfb Pravane_01/CONTENTS");
    EXPECT_EQ(Bytes(contents.begin(), contents.end()), Pattern(5000));

    // Only the phrase is looked for, so the details that the tool adds after it may vary.
    EXPECT_NE(testkit::CommandOutput("file -b ours.cfb").find("Composite Document File"), std::string::npos);
}

TEST_F(CompoundFileOutside, StreamsOlefileRewroteReadBackChanged)
{
    WriteFileBytes(Posix("ours.cfb"), OurFile());
    // The new bytes are as long as the old, 5000 and 700, because olefile writes over a stream in
    // place and cannot resize it. "done" is printed only when both runs succeed.
    ASSERT_EQ(testkit::CommandOutput("/usr/bin/python3 " PRAVANE_OLE_TEST_DIR
                                     "/olefile_tree.py write ours.cfb Pravane_01/CONTENTS "
                  + Hex(Pattern(5000, 9))
                  + " && /usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py write ours.cfb Top "
                  + Hex(Pattern(700, 8)) + " && echo done"),
        "done\n");
    ole::ComPtr<IStorage> root = OpenFile(testkit::ReadWhole<Bytes>(Posix("ours.cfb")));
    ASSERT_TRUE(root);
    ole::ComPtr<IStorage> site;
    ASSERT_EQ(root->OpenStorage(u"Pravane_01", nullptr, kReadMode, nullptr, 0, &site), S_OK);
    EXPECT_EQ(ReadStream(site.Get(), u"CONTENTS"), Pattern(5000, 9));
    // This stream was not rewritten, so it must still hold its first bytes although its neighbours
    // changed.
    EXPECT_EQ(ReadStream(site.Get(), u"Small"), Pattern(10, 2));
    EXPECT_EQ(ReadStream(root.Get(), u"Top"), Pattern(700, 8));
}

TEST_F(CompoundFileOutside, FilesGsfMadeReadThroughOurs)
{
    WriteText("in/a.txt", "hello");
    // An ofstream makes no folders, so this comes after the call that puts a.txt in the same one.
    WriteFileBytes(Posix("in/big.bin"), Pattern(5000));
    WriteText("in/sub/n.txt", "nested");
    WriteText("in/empty", "");
    // Running inside "in" keeps that folder out of the element names. The tool's messages are
    // dropped, and "done" stands for its success.
    ASSERT_EQ(testkit::CommandOutput(
                  "cd in && gsf createole ../theirs.cfb a.txt big.bin sub empty 2>/dev/null && echo done"),
        "done\n");
    ole::ComPtr<IStorage> root = OpenFile(testkit::ReadWhole<Bytes>(Posix("theirs.cfb")));
    ASSERT_TRUE(root);
    EXPECT_EQ(ReadStream(root.Get(), u"a.txt"), Bytes({ 'h', 'e', 'l', 'l', 'o' }));
    EXPECT_EQ(ReadStream(root.Get(), u"big.bin"), Pattern(5000));
    // An empty stream reads as no bytes, which differs from the nullopt of a stream that is not
    // there.
    EXPECT_EQ(ReadStream(root.Get(), u"empty"), Bytes());
    ole::ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadMode, nullptr, 0, &sub), S_OK);
    EXPECT_EQ(ReadStream(sub.Get(), u"n.txt"), Bytes({ 'n', 'e', 's', 't', 'e', 'd' }));

    // Stored again by us, it lists alike through olefile.
    const std::string before
        = testkit::CommandOutput("/usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py list theirs.cfb");
    ole::ComPtr<ILockBytes> bytes = LockBytesWith(testkit::ReadWhole<Bytes>(Posix("theirs.cfb")));
    {
        // The storage lives only in this block, so it is released before BytesOf takes the bytes.
        ole::ComPtr<IStorage> again;
        ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kOpenMode, nullptr, 0, &again), S_OK);
        ASSERT_EQ(again->Commit(STGC_DEFAULT), S_OK);
    }
    WriteFileBytes(Posix("again.cfb"), BytesOf(bytes.Get()));
    // If the script failed on both files, two empty listings would be equal; this rules that out.
    EXPECT_NE(before, "");
    EXPECT_EQ(
        testkit::CommandOutput("/usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py list again.cfb"),
        before);
}

} // namespace
