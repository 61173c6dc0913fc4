// imagetool's scanning commands over the scripted source: the listed sources, one page or every
// page of a feeder as BMP files, and the refusals.
#include "RunTool.h"

#include <twaintesting/TwainTestFolder.h>

#include <jvimage32/ImageFiles.h>

#include <win32/GdiTypes.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using tooltest::RunTool;

// The tests run imagetool through RunTool against a scripted TWAIN source and check its status,
// its messages and the BMP files it leaves. SetUp lays out a Windows folder holding the source and
// its script, then points PRAVANE_WINDIR at it, so this must be done before a test calls RunTool.
// The tool works in m_folder, while the script and the trace lie under m_root. Pages are read back
// through ReadBMP or byte by byte. The environment belongs to the whole process, so TearDown puts
// the earlier folder back.
class ImagetoolScanTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first because the paths below are built from m_root.
        ToolFolderTest::SetUp();
        const std::string windows = (m_root / "windows").string();
        // The second product name has 36 characters, more than a TWAIN name field holds, and the
        // three images are the feeder's pages in order.
        twaintesting::LayOutTwainFolder(windows,
            "product Flatbed\nproduct ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"
            "image 30 20 24 ramp\nimage 16 16 8 checker\nimage 9 9 1 checker\n",
            (m_root / "trace.txt").string());
        // Copied into a string because setenv may invalidate the pointer getenv returned.
        if (const char* saved = std::getenv("PRAVANE_WINDIR"))
            m_savedWindir = saved;
        setenv("PRAVANE_WINDIR", windows.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_savedWindir)
            setenv("PRAVANE_WINDIR", m_savedWindir->c_str(), 1);
        else
            unsetenv("PRAVANE_WINDIR");
        // SetUp keeps no earlier value of this variable, so it is removed, not restored.
        unsetenv("PRAVANE_TWAIN_TRACE");
        ToolFolderTest::TearDown();
    }

    // "W x H x bits" of a BMP the tool wrote, read back through jvimage32.
    std::string Described(const std::string& name) const
    {
        int error = 0;
        HGLOBAL dib = ReadBMP((m_folder / name).string().c_str(), &error, 0);
        // The error number becomes part of the text, so a failed comparison shows why the file did
        // not read.
        if (!dib)
            return "unreadable " + std::to_string(error);
        // The header pointer holds only while the handle is locked, so the text is built before
        // the unlock.
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        const std::string text = std::to_string(header->biWidth) + " x " + std::to_string(header->biHeight)
            + " x " + std::to_string(header->biBitCount);
        GlobalUnlock(dib);
        GlobalFree(dib);
        return text;
    }

    // Empty when the variable was not set, which TearDown must tell from set to an empty string.
    std::optional<std::string> m_savedWindir;
};

TEST_F(ImagetoolScanTest, ListsTheSourcesWithLongNamesCut)
{
    const auto run = RunTool("imagetool", { "sources" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // 33 of the 36 characters remain: a TW_STR32 has 34 bytes, the last for the terminator.
    EXPECT_EQ(run.out, "Flatbed\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\n");
}

TEST_F(ImagetoolScanTest, ScansOnePageOrEveryPage)
{
    auto run = RunTool(
        "imagetool", { "scan", "--resolution", "150", "--pixel-type", "gray", "one.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // The page comes as scripted, 24 bits deep, although gray was asked for.
    EXPECT_EQ(Described("one.bmp"), "30 x 20 x 24");
    // The source is chosen by its cut name, the form in which the listing shows it.
    run = RunTool("imagetool",
        { "scan", "--source", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "--all", "page%d.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Described("page1.bmp"), "30 x 20 x 24");
    EXPECT_EQ(Described("page2.bmp"), "16 x 16 x 8");
    EXPECT_EQ(Described("page3.bmp"), "9 x 9 x 1");
    // The script has three images, so the end of the feeder must not leave a fourth file.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "page4.bmp"));
    EXPECT_EQ(twaintesting::SequenceErrors((m_root / "trace.txt").string()), 0);
}

// A page's file is the file header before the source's DIB as it came: the sizes and the
// offset agree with the file, and the source's resolution (100 dpi) stays in the header.
TEST_F(ImagetoolScanTest, PagesAreTheSourcesDibsBehindAFileHeader)
{
    const auto run = RunTool("imagetool", { "scan", "--all", "page%d.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // Rows are padded to four bytes: 30 pixels of 24 bits take 90 bytes, stored as 92; 9 pixels of
    // 1 bit take 2, stored as 4.
    const struct {
        const char* file;
        uint32_t stride;
        uint32_t colours;
    } pages[] = { { "page1.bmp", 92, 0 }, { "page2.bmp", 16, 256 }, { "page3.bmp", 4, 2 } };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.file);
        const std::string bytes = testkit::ReadWhole(m_folder / page.file);
        BITMAPFILEHEADER file {};
        BITMAPINFOHEADER info {};
        // An assertion, since the copies below would read past the end of a shorter file.
        ASSERT_GE(bytes.size(), sizeof file + sizeof info);
        std::memcpy(&file, bytes.data(), sizeof file);
        std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
        // Copied out: the file header is packed, and its fields may not be bound unaligned.
        const uint32_t fileSize = file.bfSize;
        const uint32_t bitsOffset = file.bfOffBits;
        EXPECT_EQ(file.bfType, 0x4D42);
        EXPECT_EQ(fileSize, bytes.size());
        EXPECT_EQ(bitsOffset, sizeof file + sizeof info + page.colours * sizeof(RGBQUAD));
        // For page1.bmp this is 54 + 92 * 20 = 1894 bytes, for page3.bmp 62 + 4 * 9 = 98.
        EXPECT_EQ(bitsOffset + page.stride * static_cast<uint32_t>(info.biHeight), bytes.size());
        // 100 dots per inch / 0.0254 metres per inch gives 3937 dots per metre.
        EXPECT_EQ(info.biXPelsPerMeter, 3937);
    }
}

TEST_F(ImagetoolScanTest, ADibWhoseHeaderLiesIsNotWritten)
{
    // Replaces the fixture's script. The stream is a temporary, so the file is flushed and closed
    // before the tool runs.
    std::ofstream(m_root / "windows" / "twain_32" / "scripted.txt")
        << "product Flatbed\nimage 30 20 24 ramp\nlie 1\n";
    const auto run = RunTool("imagetool", { "scan", "one.bmp" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write one.bmp"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "one.bmp"));
}

TEST_F(ImagetoolScanTest, RefusalsSayWhy)
{
    // Status 2 marks a command line that is wrong in itself, 1 a request that failed when tried.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        { { "scan", "--source", "Nothing", "x.bmp" }, 1, "no source is called Nothing" },
        { { "scan", "--pixel-type", "sepia", "x.bmp" }, 2, "bw, gray or rgb" },
        { { "scan" }, 2, "scan takes OUT.bmp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const auto run = RunTool("imagetool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // Removed only after the table, whose first case needs a source manager to look the name up
    // in.
    std::filesystem::remove(m_root / "windows" / "libTWAIN_32.so");
    const auto run = RunTool("imagetool", { "sources" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no source manager in the Windows folder " + (m_root / "windows").string()),
        std::string::npos)
        << run.err;
}

} // namespace
