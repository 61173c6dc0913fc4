// itemtool through its command line, with the files it writes read by outside programs: the
// thumbnails by ImageMagick's identify, GIF contents by giftext, metafile contents by Inkscape; and
// pictures ImageMagick makes imported, their items read back by it.
#include "GreyBmp.h"
#include "MediaTestSupport.h"
#include "OutsidePlayback.h"
#include "RunTool.h"
#include "ToolLocale.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <testkit/CommandOutput.h>
#include <testkit/Pictures.h>

#include <algorithm>
#include <filesystem>

namespace {

using tooltest::RunTool;

constexpr const char* kImageMagick = "/usr/bin/convert-im6.q16";

class ItemtoolTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        medialibtest::WriteSamplePictures(m_folder);
    }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    // What identify says of a file: "FORMAT WIDTH HEIGHT DEPTH".
    std::string Identify(const std::string& name) const
    {
        return testkit::CommandOutput("identify -format '%m %w %h %z' '" + Path(name) + "' 2>/dev/null");
    }

    void Import(int type, const std::string& picture, const std::string& item)
    {
        const auto run
            = RunTool("itemtool", { "import", "--type", std::to_string(type), picture, item }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
    }
};

// Every type's thumbnail, at offset 8 of its item file, is a bitmap file of the type's size and
// 8 bits that an outside reader takes.
TEST_F(ItemtoolTest, ThumbnailsAreBitmapFilesOfTheTypesSize)
{
    std::string files;
    std::string expected;
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        SCOPED_TRACE(type);
        const DLibType& row = DLibrary::GetLibType(type);
        const std::string picture
            = row.nTypeID == LIBTYPE_METAFILE ? "pic.wmf" : (type % 2 ? "pic.gif" : "pic.bmp");
        const std::string item = "item" + std::to_string(type);
        Import(type, picture, item);
        const medialibtest::Bytes bytes = testkit::ReadWhole<medialibtest::Bytes>(Path(item));
        ASSERT_GT(bytes.size(), 14u);
        const uint32_t length = medialibtest::U32At(bytes, 10);
        ASSERT_LE(8 + length, bytes.size());
        medialibtest::WriteBytes(
            Path(item + ".bmp"), medialibtest::Bytes(bytes.begin() + 8, bytes.begin() + 8 + length));
        files += " '" + Path(item + ".bmp") + "'";
        expected += "BMP3 " + std::to_string(row.cxIcon) + " " + std::to_string(row.cyIcon) + " 8\n";
    }
    // One run of identify over them all.
    EXPECT_EQ(testkit::CommandOutput("identify -format '%m %w %h %z\\n'" + files + " 2>/dev/null"), expected);
}

TEST_F(ItemtoolTest, InfoDescribesTheItem)
{
    Import(2, "pic.gif", "masked");
    auto run = RunTool("itemtool", { "info", "masked" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("fingerprint")),
        "thumbnail: 64 x 64, 8 bits, mask: yes\ntype id: 2\ncontent: raster, 40 x 20, 8 bits, mask: yes\n");
    Import(1, "pic.wmf", "vector");
    run = RunTool("itemtool", { "info", "vector" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("type id: 1\ncontent: metafile, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", aspect 2\n"), std::string::npos) << run.out;
}

// The content as the item holds it: a GIF whose index 255 is transparent for a masked picture, a
// bitmap file for a plain one, an enhanced metafile for a vector one, framed as the item draws it:
// the whole window of its Windows metafile (which, as other programs write them, sets no map
// mode), at the item's aspect, not the box of what it draws.
TEST_F(ItemtoolTest, ExportedContentIsReadByOutsidePrograms)
{
    Import(2, "pic.gif", "masked");
    Import(2, "pic.bmp", "plain");
    Import(1, "pic.wmf", "vector");
    for (const auto& [item, out] :
        { std::pair { "masked", "masked.gif" }, { "plain", "plain.bmp" }, { "vector", "vector.emf" } }) {
        const auto run = RunTool("itemtool", { "export", item, out }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string gif = testkit::CommandOutput("giftext '" + Path("masked.gif") + "'");
    EXPECT_NE(gif.find("Transparency on: yes"), std::string::npos) << gif;
    EXPECT_NE(gif.find("Transparent Index: 255"), std::string::npos) << gif;
    EXPECT_EQ(Identify("plain.bmp"), "BMP3 40 20 8");
    EXPECT_EQ(Identify("masked.gif"), "GIF 40 20 8");

    HENHMETAFILE exported = GetEnhMetaFileA(Path("vector.emf").c_str());
    ASSERT_TRUE(exported);
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(exported, sizeof header, &header);
    DeleteEnhMetaFile(exported);
    EXPECT_NEAR(gdi::Width(header.rclFrame), 10000, 30);
    EXPECT_NEAR(gdi::Height(header.rclFrame), 5000, 30);

    // Inkscape takes a second or two to start; it runs once, over the picture and the export.
    const std::string command = "cd '" + m_folder.string()
        + "' && env HOME=inkscape-home timeout 300 inkscape pic.wmf vector.emf --export-type=png"
          " --export-width=200 --export-background=white --export-background-opacity=1 >inkscape.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testkit::ReadWhole(m_folder / "inkscape.log");
    const std::optional<testkit::Picture> source = testkit::ReadPicture(Path("pic.png"));
    const std::optional<testkit::Picture> drawn = testkit::ReadPicture(Path("vector.png"));
    ASSERT_TRUE(source && drawn);
    // The red square fills the left half of the window.
    EXPECT_EQ(drawn->Width(), 200);
    EXPECT_NEAR(drawn->Height(), 100, 2);
    const uint32_t left = drawn->At(50, drawn->Height() / 2);
    EXPECT_GT(left >> 16 & 0xFF, 150u) << std::hex << left;
    EXPECT_LT(left & 0xFFFF, 0x3C3Cu) << std::hex << left;
    EXPECT_EQ(drawn->At(150, drawn->Height() / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(tooltest::InkOverlapInPlace(*source, *drawn), 0.9);
}

// An item of a photograph-sized picture (72 MB, past the 64 MiB the tools read of other inputs)
// reads back, held to what its picture's header states: a file far larger than that picture, or
// shorter than it, is refused before anything is read.
TEST_F(ItemtoolTest, AnItemOfAPhotographSizedPictureReadsBack)
{
    const uintmax_t pictureSize = tooltest::WriteGreyBmp(Path("black.bmp"), 6000, 4000);
    Import(2, "black.bmp", "photo");
    const uintmax_t itemSize = std::filesystem::file_size(Path("photo"));
    ASSERT_GT(itemSize, uintmax_t { 64 } << 20);

    auto run = RunTool("itemtool", { "info", "photo" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("content: raster, 6000 x 4000, 24 bits, mask: no\n"), std::string::npos)
        << run.out;
    run = RunTool("itemtool", { "export", "photo", "photo.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Identify("photo.bmp"), "BMP3 6000 4000 8"); // 8 bits a channel
    EXPECT_EQ(std::filesystem::file_size(Path("photo.bmp")), pictureSize);

    // The same item before 512 MiB, and cut short of its pixels.
    struct Case {
        uintmax_t size;
        const char* says;
    };
    const Case kCases[] = {
        { uintmax_t { 512 } << 20,
            "itemtool: photo: larger than its 6000 x 4000 picture can need (185 MiB)\n" },
        { itemSize - 1, "itemtool: photo is a damaged library item file\n" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.size);
        std::filesystem::resize_file(Path("photo"), c.size);
        for (const std::vector<std::string>& args :
            { std::vector<std::string> { "info", "photo" }, { "export", "photo", "out.bmp" } }) {
            run = RunTool("itemtool", args, m_folder);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, c.says);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.bmp"));
}

TEST_F(ItemtoolTest, DrawsContentAndThumbnailsAndWritesThumbnails)
{
    Import(9, "pic.bmp", "rule");
    auto run = RunTool("itemtool", { "draw", "rule", "rule.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "rule.png"), std::pair(40, 20));
    run = RunTool("itemtool", { "draw", "rule", "thumb.png", "--thumbnail" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "thumb.png"), std::pair(128, 32));
    run = RunTool("itemtool", { "draw", "rule", "big.png", "--size", "90x30" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "big.png"), std::pair(90, 30));

    std::filesystem::copy_file(m_folder / "pic.bmp", m_folder / "other.bmp");
    run = RunTool(
        "itemtool", { "thumb", "--type", "6", "pic.gif", "other.bmp", "--out", "thumbs" }, m_folder);
    ASSERT_NE(run.status, 0); // the folder must exist
    std::filesystem::create_directory(m_folder / "thumbs");
    run = RunTool(
        "itemtool", { "thumb", "--type", "6", "pic.gif", "other.bmp", "--out", "thumbs" }, m_folder);
    // The GIF's transparent colour, the item's mask, is left out of the BMP.
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.err,
        "itemtool: thumbs/pic.bmp: the transparent colour of pic.gif is not kept: a BMP holds no mask, those "
        "pixels are black\n");
    EXPECT_EQ(Identify("thumbs/pic.bmp"), "BMP3 32 32 8");
    EXPECT_EQ(Identify("thumbs/other.bmp"), "BMP3 32 32 8");
}

// The width over the height of what a picture draws other than white.
double InkAspect(const testkit::Picture& picture)
{
    LONG left = picture.Width(), top = picture.Height(), right = -1, bottom = -1;
    for (LONG y = 0; y < picture.Height(); ++y)
        for (LONG x = 0; x < picture.Width(); ++x)
            if (picture.At(x, y) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? 0 : double(right - left + 1) / double(bottom - top + 1);
}

// An item keeps its picture's proportions: made from an enhanced metafile it exports a frame and
// bounds of the picture's aspect, a vector item drawn at any size is not stretched, and a thin
// rule keeps a thumbnail that shows it.
// A vector item whose metafile meets a full disk (the file size limit, past the thumbnail) is
// refused with the disk's reason: no item is made, and one already there stays byte for byte.
TEST_F(ItemtoolTest, AVectorItemCutShortByAFullDiskIsRefused)
{
    const RECT frame { 0, 0, 10000, 10000 };
    HDC recording = CreateEnhMetaFileA(nullptr, Path("big.emf").c_str(), &frame, nullptr);
    ASSERT_TRUE(recording);
    for (int i = 0; i < 5000; ++i) {
        MoveToEx(recording, i % 377, i % 233, nullptr);
        LineTo(recording, 377 - i % 377, 233 - i % 233);
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(recording));
    Import(1, "big.emf", "whole");
    const uintmax_t whole = std::filesystem::file_size(m_folder / "whole");
    ASSERT_GT(whole, uintmax_t { 64 } << 10); // the thumbnail, before the metafile, is some KB

    // Half the item's size fits: the thumbnail goes, the metafile does not.
    const std::string limited
        = "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(whole / 2) + " \"$0\" \"$@\"";
    Import(2, "pic.bmp", "raster");
    const auto entries = [this] { return std::distance(std::filesystem::directory_iterator(m_folder), {}); };
    for (const bool existing : { false, true }) {
        SCOPED_TRACE(existing ? "over an item" : "a new item");
        if (existing)
            std::filesystem::copy_file(m_folder / "raster", m_folder / "item");
        const auto before = entries();
        const auto run = tooltest::RunProgram("/bin/sh",
            { "sh", "-c", limited, std::string(TOOL_BIN_DIR) + "/itemtool", "import", "--type", "1",
                "big.emf", "item" },
            m_folder);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(
            run.err.find(
                "itemtool: cannot write item: the disk is full (no space left); nothing was replaced\n"),
            std::string::npos)
            << run.err;
        EXPECT_EQ(
            testkit::ReadWhole(m_folder / "item"), existing ? testkit::ReadWhole(m_folder / "raster") : "");
        EXPECT_EQ(std::filesystem::exists(m_folder / "item"), existing);
        EXPECT_EQ(entries(), before); // no temporary left beside it
    }
}

TEST_F(ItemtoolTest, ItemsKeepTheirPicturesProportions)
{
    const RECT frame { 0, 0, 6000, 3000 }; // 60 x 30 mm
    HDC recording = CreateEnhMetaFileA(nullptr, Path("wide.emf").c_str(), &frame, nullptr);
    ASSERT_TRUE(recording);
    SelectObject(recording, GetStockObject(BLACK_BRUSH));
    Ellipse(recording, 0, 0, 226, 113); // the frame at 96 pixels an inch
    DeleteEnhMetaFile(CloseEnhMetaFile(recording));
    Import(1, "wide.emf", "wide");
    auto run = RunTool("itemtool", { "export", "wide", "out.emf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    HENHMETAFILE exported = GetEnhMetaFileA(Path("out.emf").c_str());
    ASSERT_TRUE(exported);
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(exported, sizeof header, &header);
    DeleteEnhMetaFile(exported);
    for (const RECTL& box : { header.rclFrame, header.rclBounds }) {
        ASSERT_GT(gdi::Width(box), 0);
        EXPECT_NEAR(double(gdi::Width(box)) / gdi::Height(box), 2.0, 0.04);
    }
    for (const char* size : { "400x300", "200x400", "300x300" }) {
        SCOPED_TRACE(size);
        run = RunTool("itemtool", { "draw", "wide", "wide.png", "--size", size }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::optional<testkit::Picture> drawn = testkit::ReadPicture(Path("wide.png"));
        ASSERT_TRUE(drawn);
        EXPECT_NEAR(InkAspect(*drawn), 2.0, 0.04);
    }

    tooltest::WriteGreyBmp(Path("thin.bmp"), 600, 2, char(100));
    Import(2, "thin.bmp", "thin");
    run = RunTool("itemtool", { "draw", "thin", "thin.png", "--thumbnail" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<testkit::Picture> thumbnail = testkit::ReadPicture(Path("thin.png"));
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(InkAspect(*thumbnail), 10.0); // a line across, not nothing
}

// Vector items drawn at their size and in their thumbnails show each shape of their picture, and
// nothing a clip hides: Inkscape's picture of two shapes clipped, each followed by one that is not
// (what follows a clip is not clipped); its drawing of 79 x 53 cm, past the Windows form's 16-bit
// coordinates in the converting device's pixels (every shape, the circle round, the right edge
// kept); and a red rectangle hidden by an empty clip (two clip rectangles that do not meet).
TEST_F(ItemtoolTest, AVectorItemDrawsEveryShapeOfItsPicture)
{
    struct Colour {
        const char* name;
        int red, green, blue;
    };
    constexpr Colour kRed { "red", 0xE0, 0, 0 }, kGreen { "green", 0x20, 0x80, 0x20 },
        kBlue { "blue", 0x20, 0x40, 0xE0 }, kPureRed { "red", 0xFF, 0, 0 };
    struct Case {
        const char* fixture;
        std::vector<Colour> shown, hidden;
        bool roundBlue; // its blue shape is a circle
    };
    // clipped.emf's first clipped shape is black, which the thumbnail's mask takes out at any
    // rate; the second is green, the unclipped ones red and blue.
    const Case cases[] = {
        { "clipped.emf", { kRed, kGreen, kBlue }, {}, false },
        { "large.emf", { kRed, kGreen, kBlue }, {}, true },
        { "empty-clip.emf", { kBlue }, { kPureRed }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::filesystem::copy_file(
            std::filesystem::path(METAFILE_FIXTURE_DIR) / c.fixture, m_folder / c.fixture);
        const std::string item = std::filesystem::path(c.fixture).stem().string();
        Import(1, c.fixture, item);
        for (const bool thumbnail : { false, true }) {
            SCOPED_TRACE(thumbnail ? "thumbnail" : "drawn");
            std::vector<std::string> args { "draw", item, item + ".png" };
            if (thumbnail)
                args.push_back("--thumbnail");
            const auto run = RunTool("itemtool", args, m_folder);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::optional<testkit::Picture> drawn = testkit::ReadPicture(Path(item + ".png"));
            ASSERT_TRUE(drawn);
            // The pixels of a colour, and their box.
            const auto find = [&](const Colour& shape) {
                long pixels = 0;
                RECT box { drawn->Width(), drawn->Height(), 0, 0 };
                for (LONG y = 0; y < drawn->Height(); ++y)
                    for (LONG x = 0; x < drawn->Width(); ++x) {
                        const uint32_t p = drawn->At(x, y);
                        if (std::abs(int(p >> 16) - shape.red) + std::abs(int(p >> 8 & 0xFF) - shape.green)
                                + std::abs(int(p & 0xFF) - shape.blue)
                            < 96) {
                            ++pixels;
                            box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                std::max(box.bottom, y + 1) };
                        }
                    }
                return std::pair(pixels, box);
            };
            for (const Colour& shape : c.shown)
                EXPECT_GE(find(shape).first, 20) << shape.name;
            for (const Colour& shape : c.hidden)
                EXPECT_EQ(find(shape).first, 0) << shape.name;
            if (c.roundBlue) {
                const RECT circle = find(kBlue).second;
                EXPECT_NEAR(double(gdi::Width(circle)) / gdi::Height(circle), 1, 0.06);
                // From the red square's top left corner to the green one's bottom right: 770 x
                // 510 of the drawing's units.
                const RECT red = find(kRed).second, green = find(kGreen).second;
                EXPECT_NEAR(double(green.right - red.left) / (green.bottom - red.top), 770.0 / 510, 0.05);
            }
        }
    }
}

TEST_F(ItemtoolTest, RefusalsSayWhy)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case kCases[] = {
        { { "import", "--type", "10", "pic.bmp", "x" }, 2, "--type takes a library type" },
        { { "import", "pic.bmp", "x" }, 2, "needs --type" },
        { { "import", "--type", "2", "pic.wmf", "x" }, 1,
            "itemtool: pic.wmf is no picture the Raster Image library takes "
            "(it takes BMP, DIB, RLE, GIF, JPG, PCX, TGA, TIF files)" },
        { { "import", "--type", "1", "pic.bmp", "x" }, 1,
            "pic.bmp is no picture the Vector Image library takes (it takes WMF, EMF files)" },
        { { "info", "pic.bmp" }, 1, "itemtool: pic.bmp is not a library item file\n" },
        { { "info", "missing" }, 1, "missing" },
        { { "draw", "pic.bmp", "x.png", "--size", "0x5" }, 2, "--size takes WxH" },
        { { "frobnicate" }, 2, "unknown command" },
        { { "browse", "--type", "2", "--library", "No Such Library", "x" }, 1,
            "no library \"No Such Library\"" },
        { { "browse", "--type", "2", "--size", "300", "x" }, 2, "--size takes WxH" },
        { { "browse", "x" }, 2, "needs --type" },
        { { "libraries", "extra" }, 2, "unknown command" },
        { { "thumb", "--type", "6", "pic.gif", "pic.bmp", "--out", "thumbs" }, 1,
            "pic.gif and pic.bmp would both have the thumbnail thumbs/pic.bmp" },
        { { "thumb", "--type", "6", "pic.gif", "./pic.gif", "--out", "thumbs" }, 1,
            "itemtool: ./pic.gif is given twice (as pic.gif): its thumbnail thumbs/pic.bmp would be made "
            "twice\n" },
        { { "thumb", "--type", "6", "pic.gif", "pic.gif", "--out", "thumbs" }, 1,
            "itemtool: pic.gif is given twice: its thumbnail thumbs/pic.bmp would be made twice\n" },
        { { "thumb", "--type", "6", "pic.gif", "pic.bmp", "--out", "." }, 1,
            "the thumbnail of pic.gif would replace pic.bmp" },
    };
    std::filesystem::create_directory(m_folder / "thumbs");
    const medialibtest::Bytes picture = testkit::ReadWhole<medialibtest::Bytes>(Path("pic.bmp"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        const auto run = RunTool("itemtool", args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "x"));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "thumbs"));
    EXPECT_EQ(testkit::ReadWhole<medialibtest::Bytes>(Path("pic.bmp")), picture);
}

// The picture's pixels as ImageMagick reads them, 8 bits a channel; `flatten` lays them on white.
std::string Pixels(const std::filesystem::path& folder, const std::string& picture, bool flatten = false)
{
    std::vector<std::string> args { "convert", picture };
    if (flatten)
        args.insert(args.end(), { "-background", "white", "-flatten" });
    args.insert(args.end(), { "-depth", "8", "rgb:-" });
    const auto run = tooltest::RunProgram(kImageMagick, args, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// A picture the raster item's readers refuse is refused with the reason imagetool gives (a
// picture past the size limit, with its figures; damage); the kinds the type takes are named only
// for a kind it does not take. What an item does not keep of its file (the frames and pages after
// the first, an alpha channel, flattened on white, a bitmap's alpha mask, drawn opaque) is named,
// status 3, by import and by thumb; a GIF's transparent colour, which the item keeps as its mask,
// is named by thumb alone, whose BMP holds no mask. The item holds what is said.
TEST_F(ItemtoolTest, ImportNamesTheReadersReasonsAndWhatTheItemLeavesOut)
{
    ASSERT_TRUE(std::filesystem::exists(kImageMagick)) << kImageMagick << " is not installed";
    tooltest::WriteGreyBmp(Path("wide.bmp"), 33000, 10);
    medialibtest::Bytes bytes = testkit::ReadWhole<medialibtest::Bytes>(Path("pic.bmp"));
    bytes.resize(bytes.size() / 2);
    medialibtest::WriteBytes(Path("short.bmp"), bytes);
    for (const std::vector<std::string>& made :
        {
            std::vector<std::string> { "-size", "6x4", "xc:red", "xc:lime", "xc:blue", "three.gif" },
            { "-size", "6x4", "xc:red", "xc:lime", "xc:blue", "pages.tif" },
            { "-size", "8x6", "gradient:red-blue", "-alpha", "set", "-channel", "A", "-evaluate", "set",
                "50%", "+channel", "alpha.tif" },
            { "alpha.tif", "alpha.bmp" }, // 32 bits with an alpha mask, which the item draws opaque
            { "-size", "8x6", "xc:none", "-fill", "blue", "-draw", "rectangle 0,0 3,5", "clear.gif" },
            { "-size", "8x6", "xc:green", "green.png" },
            { "-size", "8x6", "xc:green", "BMP2:core.bmp" }, // a core header, which the item's reader refuses
        }) {
        std::vector<std::string> args { "convert" };
        args.insert(args.end(), made.begin(), made.end());
        const auto run = tooltest::RunProgram(kImageMagick, args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    std::filesystem::create_directory(m_folder / "thumbs");
    struct Case {
        const char* picture;
        int status;
        std::string err; // after "itemtool: "
        std::string thumbErr = err; // what thumb says, whose thumbnails keep no alpha
    };
    const Case kCases[] = {
        { "wide.bmp", 1,
            "cannot read wide.bmp: the picture is 33000 x 10 (330000 pixels), past the size limit of 32768 "
            "pixels a side and 67108864 pixels in all\n" },
        { "short.bmp", 1, "cannot read short.bmp: Unreadable BMP format (-27)\n" },
        { "core.bmp", 1, "cannot read core.bmp: the Raster Image library does not read this BMP picture\n" },
        { "green.png", 1,
            "green.png is no picture the Raster Image library takes (it takes BMP, DIB, RLE, GIF, JPG, PCX, "
            "TGA, TIF files)\n" },
        { "three.gif", 3, "three.gif: only the first picture is written; frames 2 to 3 are left out\n" },
        { "pages.tif", 3, "pages.tif: only the first picture is written; pages 2 to 3 are left out\n" },
        { "alpha.tif", 3,
            "alpha.tif: its transparency (an alpha channel) is not kept: it is flattened on white\n" },
        { "clear.gif", 0, "",
            "thumbs/clear.bmp: the transparent colour of clear.gif is not kept: a BMP holds no mask, "
            "those pixels are black\n" },
        { "alpha.bmp", 3,
            "alpha.bmp: its transparency (an alpha channel) is kept but not drawn: every pixel shows its "
            "colour as if opaque\n",
            "alpha.bmp: its transparency (an alpha channel) is not kept: every pixel shows its colour as if "
            "opaque\n" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture);
        const std::string said = c.err.empty() ? "" : "itemtool: " + c.err;
        auto run = RunTool("itemtool", { "import", "--type", "2", c.picture, "item" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, said);
        run = RunTool("itemtool", { "thumb", "--type", "2", c.picture, "--out", "thumbs" }, m_folder);
        EXPECT_EQ(run.status, c.status == 0 && !c.thumbErr.empty() ? 3 : c.status);
        EXPECT_EQ(run.err, c.thumbErr.empty() ? "" : "itemtool: " + c.thumbErr);
        if (c.status == 1) {
            // imagetool's reason, where it refuses the file.
            if (std::string(c.picture) == "wide.bmp" || std::string(c.picture) == "short.bmp") {
                const auto image = RunTool("imagetool", { "convert", c.picture, "out.png" }, m_folder);
                EXPECT_EQ(image.err, "imagetool: " + c.err);
            }
            EXPECT_FALSE(std::filesystem::exists(m_folder / "item"));
        }
    }

    // The items hold the first picture, the alpha flattened on white, the transparent colour as a mask.
    for (const char* picture : { "three.gif", "pages.tif", "alpha.tif" }) {
        SCOPED_TRACE(picture);
        ASSERT_EQ(RunTool("itemtool", { "import", "--type", "2", picture, "item" }, m_folder).status, 3);
        ASSERT_EQ(RunTool("itemtool", { "export", "item", "out.bmp" }, m_folder).status, 0);
        const std::string ours = Pixels(m_folder, "out.bmp");
        const bool alpha = std::string(picture) == "alpha.tif";
        const std::string theirs = Pixels(m_folder, picture + std::string(alpha ? "" : "[0]"), alpha);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_LE(std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i]))), alpha ? 3 : 0) << i;
    }
    Import(2, "clear.gif", "item");
    auto info = RunTool("itemtool", { "info", "item" }, m_folder);
    EXPECT_NE(info.out.find("content: raster, 8 x 6, 8 bits, mask: yes\n"), std::string::npos) << info.out;
    // The bitmap's alpha makes no mask: its half-transparent red top row is drawn full red.
    ASSERT_EQ(RunTool("itemtool", { "import", "--type", "2", "alpha.bmp", "item" }, m_folder).status, 3);
    info = RunTool("itemtool", { "info", "item" }, m_folder);
    EXPECT_NE(info.out.find("content: raster, 8 x 6, 32 bits, mask: no\n"), std::string::npos) << info.out;
    ASSERT_EQ(RunTool("itemtool", { "draw", "item", "drawn.png" }, m_folder).status, 0);
    const std::optional<testkit::Picture> drawn = testkit::ReadPicture(Path("drawn.png"));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->At(0, 0) & 0xFFFFFF, 0xFF0000u) << std::hex << drawn->At(0, 0);
    EXPECT_NE(RunTool("itemtool", { "--help" }, m_folder).out.find("named on standard error, status 3"),
        std::string::npos);
}

// A vector item holds a Windows metafile: what that form cannot carry of an enhanced metafile is
// named as mftool convert names it, status 3, the item written all the same; right-to-left text,
// which the item draws as stored, at the import and where its content is drawn. thumb, which draws
// the thumbnail anew, names the same of it.
TEST_F(ItemtoolTest, AVectorItemNamesWhatTheWindowsFormCouldNotCarry)
{
    const RECT frame { 0, 0, 4000, 2000 };
    struct Case {
        const char* picture;
        void (*draw)(HDC);
        int status;
        std::string err; // after "itemtool: item: "
    };
    const std::string rightToLeft = "right-to-left text is drawn left to right in the order stored, Arabic "
                                    "letters unjoined: U+05E9 U+05DC U+05D5 U+05DD\n";
    const Case cases[] = {
        { "cherokee.emf",
            [](HDC dc) {
                const std::u16string_view text = u"ᏣᎳᎩ Ж";
                ExtTextOutW(dc, 10, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
            },
            3,
            "no character set of a Windows metafile holds these characters of the text, written as '?': "
            "U+13E3 U+13B3 U+13A9\n" },
        { "cyrillic.emf",
            [](HDC dc) {
                const std::u16string_view text = u"Привет";
                ExtTextOutW(dc, 10, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
            },
            0, "" },
        // Kept in a font of the Hebrew set, and drawn as stored.
        { "hebrew.emf",
            [](HDC dc) {
                const std::u16string_view text = u"שלום";
                ExtTextOutW(dc, 10, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
            },
            3, rightToLeft },
        { "round.emf",
            [](HDC dc) {
                const gdi::GdiObject<HRGN> round(CreateEllipticRgn(0, 0, 60, 40));
                SelectClipRgn(dc, round.Get());
                Rectangle(dc, 0, 0, 100, 50);
            },
            3, "clip kept only at " },
    };
    std::filesystem::create_directory(m_folder / "thumbs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        HDC recording = CreateEnhMetaFileA(nullptr, Path(c.picture).c_str(), &frame, nullptr);
        ASSERT_TRUE(recording);
        c.draw(recording);
        DeleteEnhMetaFile(CloseEnhMetaFile(recording));
        const auto run = RunTool("itemtool", { "import", "--type", "1", c.picture, "item" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.starts_with(c.err.empty() ? "" : "itemtool: item: " + c.err)) << run.err;
        // The thumbnail, drawn anew, names the same of itself.
        const auto thumb
            = RunTool("itemtool", { "thumb", "--type", "1", c.picture, "--out", "thumbs" }, m_folder);
        EXPECT_EQ(thumb.status, c.status);
        std::string named = run.err;
        const std::string thumbnail = "thumbs/" + std::filesystem::path(c.picture).stem().string() + ".bmp: ";
        for (size_t at = 0; (at = named.find(" item: ", at)) != std::string::npos; at += thumbnail.size())
            named.replace(at + 1, 6, thumbnail);
        EXPECT_EQ(thumb.err, named);
        EXPECT_EQ(RunTool("itemtool", { "info", "item" }, m_folder).status, 0);
        const bool hebrew = c.err == rightToLeft;
        const auto drawn = RunTool("itemtool", { "draw", "item", "d.png" }, m_folder);
        EXPECT_EQ(drawn.status, hebrew ? 3 : 0);
        EXPECT_EQ(drawn.err, hebrew ? "itemtool: d.png: " + rightToLeft : "");
        EXPECT_EQ(RunTool("itemtool", { "draw", "item", "t.png", "--thumbnail" }, m_folder).status, 0);
    }
}

// A copy of the tool has a library base of its own beside it: every type is named in order
// with the folder its libraries go in, made or not, and its libraries under it. Browsing a type
// with no library, or a library with no items, has nothing to show: it says so and writes nothing.
TEST_F(ItemtoolTest, LibrariesShowEachTypesFolderAndBrowseShowsOnlyItems)
{
    const std::filesystem::path program = m_folder / "program";
    const std::filesystem::path base = program / "Library";
    std::filesystem::create_directories(base / "Raster Image library" / "Empty");
    std::filesystem::copy_file(std::filesystem::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
    const std::string tool = (program / "itemtool").string();

    const auto listed = tooltest::RunProgram(tool, { tool, "libraries" }, m_folder);
    ASSERT_EQ(listed.status, 0) << listed.err;
    size_t at = 0;
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        const std::string folder = DLibrary::GetLibType(type).lpszFolder;
        const bool made = std::filesystem::exists(base / folder);
        const std::string line = std::to_string(type) + " " + folder + ": " + (base / folder).string()
            + (made ? "\n" : " (not made yet)\n");
        at = listed.out.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << listed.out;
    }
    EXPECT_NE(listed.out.find("library\n  Empty: 0 items\n"), std::string::npos) << listed.out;

    struct Case {
        std::vector<std::string> args;
        const char* says; // null: drawn
    };
    const Case kCases[] = {
        { { "--type", "6" }, "nothing to show: the Bullet library has no libraries (folders in " },
        { { "--type", "2" }, "nothing to show: library \"Empty\" holds no items" },
        { { "--type", "2", "--library", "Empty" }, "nothing to show: library \"Empty\" holds no items" },
        { { "--type", "2", "--library", "Full" }, nullptr },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[3] : ""));
        if (!c.says) { // made last, so that the first library browsed is the empty one
            std::filesystem::create_directory(base / "Raster Image library" / "Full");
            Import(2, "pic.bmp", (base / "Raster Image library" / "Full" / "pic.itm").string());
        }
        std::vector<std::string> args { tool, "browse" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("out.png");
        const auto run = tooltest::RunProgram(tool, args, m_folder);
        EXPECT_EQ(run.status, c.says ? 1 : 0) << run.err;
        EXPECT_NE(run.err.find(c.says ? c.says : ""), std::string::npos) << run.err;
        EXPECT_EQ(std::filesystem::exists(m_folder / "out.png"), !c.says);
    }
}

// Library names are folder names held in the documents' code page: listed and taken in the
// locale's encoding. A copy of the tool has a library base of its own beside it.
TEST_F(ItemtoolTest, LibraryNamesCrossTheCommandLineInTheLocalesEncoding)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    const tooltest::ToolLocale locale("C.UTF-8");
    const std::filesystem::path program = m_folder / "program";
    const std::filesystem::path library = program / "Library" / "Clipart library" / "Blumen \303\204";
    std::filesystem::create_directories(library);
    std::filesystem::copy_file(std::filesystem::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
    Import(0, "pic.wmf", (library / "rose.itm").string());
    const std::string tool = (program / "itemtool").string();

    auto run = tooltest::RunProgram(tool, { tool, "libraries" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("0 Clipart library: " + (program / "Library" / "Clipart library").string()
                  + "\n  Blumen \303\204: 1 item\n"),
        std::string::npos)
        << run.out;
    run = tooltest::RunProgram(
        tool, { tool, "browse", "--type", "0", "--library", "Blumen \303\204", "b.png" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
    run = tooltest::RunProgram(
        tool, { tool, "browse", "--type", "0", "--library", "Blumen \303", "c.png" }, m_folder);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not text in the locale's encoding"), std::string::npos) << run.err;
}

} // namespace
