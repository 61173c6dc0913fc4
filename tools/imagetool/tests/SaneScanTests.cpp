// imagetool scanning from SANE's test device through the source manager and the SANE source,
// held to what scanimage gives with the same options. The tests name only the test backend in
// a private SANE configuration, and scan small areas.
#include "RunTool.h"

#include <jvimage32/ImageFiles.h>

#include <win32/GdiTypes.h>
#include <win32/Memory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunProgram;
using tooltest::RunTool;

// The line `imagetool sources` is expected to print for the first test device, given whole to
// `--source`. scanimage takes the short form `test:0` for the same device.
constexpr const char* kTestSource = "test:0 frontend-tester";

// A picture as rows of RGB triples, top-down.
struct Pixels {
    int width = 0;
    int height = 0;
    // Three bytes a pixel with no padding between rows, so both readers leave 3 * width * height
    // bytes here whatever the file's depth or row alignment was.
    std::vector<uint8_t> rgb;
    // Compares width, height and every byte, so pictures with equal bytes but different shapes are
    // still unequal.
    bool operator==(const Pixels&) const = default;
};

// Walks the folders of PATH in order and returns the first candidate the process may execute, or
// nullopt when there is none. An unset PATH is read as an empty one, and empty entries are passed
// over instead of being taken as the current folder.
std::optional<std::string> FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::nullopt;
}

// A PNM file as scanimage writes it: P4 (1 = black), P5 and P6 at 255 or 65535 (the high byte
// first).
std::optional<Pixels> ReadPnm(const std::filesystem::path& path)
{
    const std::string bytes = testkit::ReadWhole(path);
    size_t at = 0;
    // Returns the next header word and leaves `at` on the blank that ends it. Blanks and `#`
    // comments before the word are skipped, and the loop starts again after each comment because
    // more blanks or another comment may follow.
    const auto token = [&]() {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
                ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                at = bytes.find('\n', at);
                continue;
            }
            break;
        }
        const size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        return bytes.substr(start, at - start);
    };
    const std::string magic = token();
    Pixels pixels;
    pixels.width = std::atoi(token().c_str());
    pixels.height = std::atoi(token().c_str());
    // P4 has no maxval in its header. Asking for another token there would eat bytes of the
    // picture itself.
    const int maxval = magic == "P4" ? 1 : std::atoi(token().c_str());
    // Exactly one byte is skipped, not a run of blanks, since the first sample may itself have the
    // value of a blank character.
    ++at; // the one blank before the samples
    const size_t sampleBytes = maxval > 255 ? 2 : 1;
    const size_t channels = magic == "P6" ? 3 : 1;
    // Bytes in one row. P4 packs eight pixels to a byte and pads each row to a whole byte, so a
    // width of 87 takes (87 + 7) / 8 = 11 bytes; a P6 row of 87 pixels at 255 takes 87 * 3 * 1 =
    // 261.
    const size_t line = magic == "P4" ? (pixels.width + 7) / 8 : pixels.width * channels * sampleBytes;
    // The sizes are tested before the length, so the product is not relied on for a zero or
    // negative width or height. A file cut short gives nullopt here, before the loops index into
    // it.
    if (pixels.width <= 0 || pixels.height <= 0 || bytes.size() < at + line * pixels.height)
        return std::nullopt;
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(bytes.data() + at + y * line);
        for (int x = 0; x < pixels.width; ++x) {
            if (magic == "P4") {
                // The leftmost pixel is the highest bit. For x = 10 this tests byte 1 with 0x80 >>
                // 2 = 0x20, and a set bit becomes 0 because 1 means black.
                const uint8_t level = row[x / 8] & (0x80 >> (x % 8)) ? 0 : 255;
                pixels.rgb.insert(pixels.rgb.end(), { level, level, level });
            } else {
                // Gray repeats its one sample three times, while colour takes samples 0, 1 and 2
                // of the pixel. With two-byte samples the index lands on the high byte: in 16-bit
                // colour, x = 2 and c = 1 give (6 + 1) * 2 = byte 14. The low byte is dropped, so
                // 16-bit pages are compared at eight bits.
                for (size_t c = 0; c < 3; ++c)
                    pixels.rgb.push_back(row[(x * channels + (channels == 3 ? c : 0)) * sampleBytes]);
            }
        }
    }
    return pixels;
}

// A BMP file read through jvimage32, each pixel through its colour table.
std::optional<Pixels> ReadBmpPixels(const std::filesystem::path& path)
{
    int error = 0;
    HGLOBAL dib = ReadBMP(path.string().c_str(), &error, 0);
    if (!dib)
        return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    // The header is copied out, so its fields can be read without treating the locked bytes as a
    // structure.
    std::memcpy(&header, bytes, sizeof header);
    const int bits = header.biBitCount;
    // Entries in the colour table that lies between the header and the rows. A biClrUsed of zero
    // stands for the full table, 256 entries at 8 bits and 2 at 1 bit; a 24-bit picture is taken
    // to have none.
    const size_t colours = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << bits) : 0;
    const auto* table = reinterpret_cast<const RGBQUAD*>(bytes + header.biSize);
    const uint8_t* rows = bytes + header.biSize + colours * sizeof(RGBQUAD);
    // DIB rows are padded to a multiple of four bytes. For 87 pixels at 24 bits, (2088 + 31) / 32
    // * 4 = 264 bytes, of which 261 hold pixels.
    const size_t stride = (static_cast<size_t>(header.biWidth) * bits + 31) / 32 * 4;
    Pixels pixels { header.biWidth, header.biHeight, {} };
    for (int y = 0; y < pixels.height; ++y) {
        // The rows are stored bottom-up, so y = 0 reads the last one and the result is top-down
        // like that of ReadPnm.
        const uint8_t* row = rows + (pixels.height - 1 - y) * stride;
        for (int x = 0; x < pixels.width; ++x) {
            if (bits == 24) {
                // A 24-bit DIB pixel is stored blue, green, red, and is turned round here into
                // RGB.
                pixels.rgb.insert(pixels.rgb.end(), { row[x * 3 + 2], row[x * 3 + 1], row[x * 3] });
                continue;
            }
            // A depth other than 24 or 8 is read as one bit a pixel, highest bit leftmost. The bit
            // is a table index, so black or white comes from the table and not from the bit
            // itself.
            const size_t index = bits == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
            pixels.rgb.insert(
                pixels.rgb.end(), { table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue });
        }
    }
    GlobalUnlock(dib);
    GlobalFree(dib);
    return pixels;
}

// Gives each test its own Windows folder and SANE configuration under m_root and points the
// environment at them. Values changed through Save are put back in TearDown, so one test's
// settings do not reach the next.
class SaneScanTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        m_scanimage = FindProgram("scanimage");
        // Skipping in SetUp keeps the test body from running, so the bodies may use m_scanimage
        // unchecked. TearDown still runs, with nothing yet saved.
        if (!m_scanimage)
            GTEST_SKIP() << "scanimage is not installed";
        const std::filesystem::path windows = m_root / "windows";
        std::filesystem::create_directories(windows / "twain_32");
        // The built libraries are linked into the private folder, so the sane.ini that
        // WriteSettings puts in twain_32 lies under m_root and not in the build's folder.
        std::filesystem::create_symlink(PRAVANE_TWAIN_MANAGER, windows / "libTWAIN_32.so");
        std::filesystem::create_symlink(PRAVANE_TWAIN_SANE, windows / "twain_32" / "sane.ds");
        const std::filesystem::path config = m_root / "sane.d";
        std::filesystem::create_directories(config);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before any program reads it.
        std::ofstream(config / "dll.conf") << "test\n";
        Save("PRAVANE_WINDIR", windows.string());
        Save("SANE_CONFIG_DIR", config.string());
    }
    // Variables that were unset before are removed again and not left empty. The loop runs in the
    // order of saving, so a name must be saved once in a test: a second entry would bring back the
    // test's own value last.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ToolFolderTest::TearDown();
    }

    void Save(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    // sane.ini's section for test:0, each setting a line.
    void WriteSettings(const std::vector<std::string>& settings)
    {
        // Opening the stream empties the file, so each call replaces the settings of the one
        // before.
        std::ofstream ini(m_root / "windows" / "twain_32" / "sane.ini");
        ini << "[test:0]\n";
        for (const std::string& setting : settings)
            ini << setting << "\n";
    }

    tooltest::ToolRun Scanimage(std::vector<std::string> args)
    {
        // The program's own path goes first as its argv[0], then the device, then the caller's
        // options.
        args.insert(args.begin(), { *m_scanimage, "-d", "test:0" });
        return RunProgram(*m_scanimage, args, m_folder);
    }

    std::optional<std::string> m_scanimage;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(SaneScanTest, ListsTheTestDevices)
{
    const auto run = RunTool("imagetool", { "sources" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "test:0 frontend-tester\ntest:1 frontend-tester\n");
}

// With no Windows folder of the user's holding a source manager and no PRAVANE_WINDIR, the
// tool takes the build's own (beside its bin folder), which has the SANE source.
TEST_F(SaneScanTest, AFreshBuildFindsItsOwnSourceManager)
{
    // SetUp has already saved this variable, so it can be unset directly and TearDown still
    // restores it.
    unsetenv("PRAVANE_WINDIR");
    Save("HOME", (m_root / "home").string());
    Save("XDG_DATA_HOME", (m_root / "data").string());
    const auto run = RunTool("imagetool", { "sources" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("test:0 frontend-tester\n"), std::string::npos) << run.out;
}

// A fresh build with SANE's stock settings (the test backend commented out) and no scanner: no
// source is listed, the scripted test source among them, a scan fails with the reason and writes
// nothing, and the build's Windows folder is left as it was.
TEST_F(SaneScanTest, AFreshBuildWithNoScannerSaysSoAndWritesNothing)
{
    unsetenv("PRAVANE_WINDIR");
    Save("HOME", (m_root / "home").string());
    Save("XDG_DATA_HOME", (m_root / "data").string());
    // Replaces the file SetUp wrote, leaving a comment and no backend.
    std::ofstream(m_root / "sane.d" / "dll.conf") << "#test\n";
    // Two steps up from the SANE source: the folder that holds its twain_32 folder.
    const std::filesystem::path build = std::filesystem::path(PRAVANE_TWAIN_SANE).parent_path().parent_path();
    const auto entries = [&build] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(build))
            names.push_back(entry.path().string());
        // Directory iteration has no set order, so the names are sorted to make the two lists
        // comparable. Names are compared, not contents.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    for (const std::vector<std::string>& args :
        { std::vector<std::string> { "sources" }, std::vector<std::string> { "scan", "page.bmp" } }) {
        SCOPED_TRACE(args[0]);
        const auto run = RunTool("imagetool", args, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("no scanner was found"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("a line \"test\""), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "page.bmp"));
    EXPECT_EQ(entries(), before);
}

TEST_F(SaneScanTest, PagesEqualScanimagesInEveryMode)
{
    const struct {
        const char* what;
        const char* pixelType;
        const char* mode;
        const char* depth;
    } modes[] = {
        { "colour", "rgb", "Color", "8" },
        { "gray 8", "gray", "Gray", "8" },
        { "gray 16", "gray", "Gray", "16" },
        { "lineart", "bw", "Gray", "1" },
    };
    for (const char* picture : { "Color pattern", "Grid" }) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(picture) + ", " + m.what);
            // The depth of gray and colour comes from the settings; lineart sets its own.
            const std::string depth = std::string(m.depth) == "1" ? "8" : m.depth;
            // br-x and br-y are the far corner while scanimage's -x and -y are a width and a
            // height. They describe the same area as long as the near corner stays at 0.
            WriteSettings({ std::string("test-picture=") + picture, "depth=" + depth, "br-x=22", "br-y=13" });
            const auto ours = RunTool("imagetool",
                { "scan", "--source", kTestSource, "--pixel-type", m.pixelType, "--resolution", "100",
                    "ours.bmp" },
                m_folder);
            ASSERT_EQ(ours.status, 0) << ours.err;
            const auto theirs = Scanimage({ "--mode", m.mode, "--depth", m.depth, "--resolution", "100",
                "--test-picture", picture, "-x", "22", "-y", "13", "--format=pnm", "-o", "theirs.pnm" });
            ASSERT_EQ(theirs.status, 0) << theirs.err;
            const std::optional<Pixels> expected = ReadPnm(m_folder / "theirs.pnm");
            const std::optional<Pixels> got = ReadBmpPixels(m_folder / "ours.bmp");
            ASSERT_TRUE(expected && got);
            // Sizes are compared apart from the pixels, so a mismatch shows its numbers; the last
            // check can only say true or false.
            EXPECT_EQ(got->width, expected->width);
            EXPECT_EQ(got->height, expected->height);
            EXPECT_TRUE(*got == *expected);
        }
    }
}

TEST_F(SaneScanTest, TheFeederGivesEveryPageScanimageCounts)
{
    WriteSettings({ "source=Automatic Document Feeder", "test-picture=Grid", "br-x=25", "br-y=25" });
    const auto ours = RunTool("imagetool",
        { "scan", "--source", kTestSource, "--resolution", "50", "--all", "page%d.bmp" }, m_folder);
    ASSERT_EQ(ours.status, 0) << ours.err;
    const auto theirs = Scanimage({ "--source", "Automatic Document Feeder", "--test-picture", "Grid",
        "--resolution", "50", "-x", "25", "-y", "25", "--format=pnm", "--batch=theirs%d.pnm" });
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    int ourPages = 0;
    int theirPages = 0;
    // Counts the files really written, by their prefix, so a page too many is noticed as well as
    // one too few.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        ourPages += name.starts_with("page");
        theirPages += name.starts_with("theirs");
    }
    EXPECT_EQ(ourPages, 10);
    EXPECT_EQ(ourPages, theirPages);
    // Page numbers start at 1 on both sides, so the tenth files are the last page of each run.
    const std::optional<Pixels> got = ReadBmpPixels(m_folder / "page10.bmp");
    const std::optional<Pixels> expected = ReadPnm(m_folder / "theirs10.pnm");
    ASSERT_TRUE(got && expected);
    EXPECT_EQ(got->width, expected->width);
    EXPECT_EQ(got->height, expected->height);
    EXPECT_TRUE(*got == *expected);
}

TEST_F(SaneScanTest, BadSettingsAreNamedAndTheScanGoesOn)
{
    // The two bad settings come before the good ones, and the run must still exit with 0 and leave
    // a readable page.
    WriteSettings({ "no-such-option=1", "depth=seven", "br-x=5", "br-y=5" });
    const auto run = RunTool("imagetool", { "scan", "--source", kTestSource, "one.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[test:0] no-such-option=1: no such active option"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[test:0] depth=seven: not a number"), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBmpPixels(m_folder / "one.bmp"));
}

// Settings of options the device's present mode does not have wait for the pixel type: here
// three passes of colour, which the SANE source refuses as the pixel type is set or the scan is
// enabled; in gray the setting never applies and is named.
TEST_F(SaneScanTest, ColourInThreePassesIsRefused)
{
    const struct {
        const char* name;
        std::vector<std::string> settings;
        // Null leaves `--pixel-type` off the command line, so the mode comes from the settings
        // alone.
        const char* pixelType;
        int status;
        const char* says;
    } cases[] = {
        { "rgb asked", { "three-pass=yes" }, "rgb", 1, "the source refused the pixel type" },
        { "colour set", { "mode=Color", "three-pass=yes" }, nullptr, 1, "could not be enabled" },
        { "gray asked", { "three-pass=yes" }, "gray", 0, "three-pass=yes: no such active option" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> settings = c.settings;
        settings.insert(settings.end(), { "br-x=5", "br-y=5" });
        WriteSettings(settings);
        std::vector<std::string> args { "scan", "--source", kTestSource, "one.bmp" };
        // Inserted after the first argument, because `scan` has to stay in front as the command.
        if (c.pixelType)
            args.insert(args.begin() + 1, { "--pixel-type", c.pixelType });
        const auto run = RunTool("imagetool", args, m_folder);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Both sides are truth values: the explanation must appear in the cases that fail and be
        // absent from the one that succeeds.
        EXPECT_EQ(run.err.find("sends colour in three separate passes") != std::string::npos, c.status != 0)
            << run.err;
        EXPECT_EQ(std::filesystem::exists(m_folder / "one.bmp"), c.status == 0);
        // The cases share m_folder, so a page left here could satisfy or spoil a later case's
        // existence check. Removing a file that is not there is no error.
        std::filesystem::remove(m_folder / "one.bmp");
    }
}

} // namespace
