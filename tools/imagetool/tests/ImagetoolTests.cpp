// imagetool through its command line: the sheet against its golden picture, a file described,
// converted and filtered, and refusals with their reasons and exit statuses.
#include "GreyBmp.h"
#include "RunTool.h"

#include <jvimage32/ImageFiles.h>
#include <pravane/kernel/Guards.h>
#include <pravane/kernel/Paths.h>

#include <win32/GdiTypes.h>

#include <testkit/Pictures.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using tooltest::RunTool;

using ImagetoolTest = tooltest::ToolFolderTest;

// The golden sheet was made by `imagetool sheet` and looked at: the sample and each filter's
// effect in a labelled cell. Label glyph edges may move by a pixel between font builds.
TEST_F(ImagetoolTest, TheSheetMatchesItsGoldenPicture)
{
    const auto run = RunTool("imagetool", { "sheet", "sheet.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const testkit::PictureComparison comparison = testkit::ComparePngWithGolden(
        (m_folder / "sheet.png").string(), std::string(IMAGETOOL_GOLDEN_DIR) + "/sheet.png", 16, 3000);
    if (!comparison.matches) {
        std::filesystem::copy_file(m_folder / "sheet.png",
            std::filesystem::path(TOOL_BIN_DIR) / "imagetool-actual-sheet.png",
            std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(comparison.matches) << comparison.problem << " " << comparison.differingPixels
                                    << " pixels differ, the largest by " << comparison.largestDifference;
}

TEST_F(ImagetoolTest, ConvertsFiltersAndDescribes)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    auto run = RunTool("imagetool", { "convert", sample, "sample.bmp", "--options", "0" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool(
        "imagetool", { "filter", "KodalithImage", "128", "sample.bmp", "black-white.tif" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool(
        "imagetool", { "filter", "coverimage", "50", "sample.bmp", sample, "covered.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("imagetool", { "info", "sample.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "format: BMP\nsize: 120 x 90\ndepth: 24\ncolors: 0\ntransparent index: none\ncompression: none\n"
        "frames: 1\n");
    run = RunTool("imagetool", { "info", "covered.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("size: 120 x 90\n"), std::string::npos) << run.out;
}

// Without --options and --value, convert writes what people expect: a JPEG as close to its source
// as Pillow's at its default quality, and a compressed PNG.
TEST_F(ImagetoolTest, ConvertWritesJpegAndPngAtTheUsualSettings)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    ASSERT_EQ(RunTool("imagetool", { "convert", sample, "a.bmp" }, m_folder).status, 0);
    auto run = RunTool("imagetool", { "convert", "a.bmp", "a.jpg" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = tooltest::RunProgram("/usr/bin/python3",
        { "python3", std::string(IMAGETOOL_GOLDEN_DIR) + "/../jpeg_error.py", "a.bmp", "a.jpg" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    double ours = 0, pillows = 0;
    std::istringstream(run.out) >> ours >> pillows;
    EXPECT_GT(pillows, 0) << run.out;
    EXPECT_LE(ours, pillows) << "mean error of ours, then Pillow's";

    // A flat grey picture of 256 x 256, one colour in a 1-bit palette: deflate shrinks it fiftyfold;
    // level 0 stores it.
    tooltest::WriteGreyBmp(m_folder / "flat.bmp", 256, 256, '\x80');
    ASSERT_EQ(RunTool("imagetool", { "convert", "flat.bmp", "flat.png" }, m_folder).status, 0);
    ASSERT_EQ(
        RunTool("imagetool", { "convert", "flat.bmp", "stored.png", "--options", "0" }, m_folder).status, 0);
    EXPECT_LT(std::filesystem::file_size(m_folder / "flat.png") * 50,
        std::filesystem::file_size(m_folder / "stored.png"));
    const auto help = RunTool("imagetool", { "--help" }, m_folder);
    EXPECT_NE(
        help.out.find("JPEG at quality 75 (--value), PNG at deflate level 6 (--options)"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("filter and op write their pictures the same way"), std::string::npos);
    // Each writer's options are told here, not left to a library's documentation.
    for (const char* format : { "BMP", "GIF", "PNG", "JPEG", "TIFF", "TARGA", "PCX" })
        EXPECT_NE(help.out.find("\n  " + std::string(format) + " "), std::string::npos) << format;
    EXPECT_EQ(help.out.find("see jvimage32"), std::string::npos);

    // filter and op write their PNGs as convert does: no larger than convert's of the same pixels.
    const std::vector<std::vector<std::string>> writers {
        { "filter", "KodalithImage", "128", sample, "written.png" },
        { "op", "rotate", "90", sample, "written.png" },
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer[0]);
        ASSERT_EQ(RunTool("imagetool", writer, m_folder).status, 0);
        ASSERT_EQ(RunTool("imagetool", { "convert", "written.png", "converted.png" }, m_folder).status, 0);
        EXPECT_LE(std::filesystem::file_size(m_folder / "written.png") * 2,
            std::filesystem::file_size(m_folder / "converted.png") * 3);
    }
}

// The PCX writer's reduction of a 24-bit picture is said on standard error and in the help; a
// palette picture goes in as it is, without a word.
TEST_F(ImagetoolTest, APcxOfATrueColourPictureSaysItIsReduced)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    ASSERT_EQ(RunTool("imagetool", { "convert", sample, "sample.bmp" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("imagetool", { "convert", "sample.bmp", "sample.gif" }, m_folder).status, 0);
    const auto colour = RunTool("imagetool", { "convert", "sample.bmp", "colour.pcx" }, m_folder);
    EXPECT_EQ(colour.status, 0);
    EXPECT_EQ(colour.err,
        "imagetool: colour.pcx: the PCX writer takes 8 bits at most: the 24-bit picture is reduced to 256 "
        "colours (dithered) where it has more\n");
    const auto palette = RunTool("imagetool", { "convert", "sample.gif", "palette.pcx" }, m_folder);
    EXPECT_EQ(palette.status, 0);
    EXPECT_EQ(palette.err, "");
    const auto help = RunTool("imagetool", { "--help" }, m_folder);
    EXPECT_NE(help.out.find("PCX    none: run lengths always; 24-bit pictures are reduced to 256 colours"),
        std::string::npos)
        << help.out;
}

// A GIF converted to a GIF keeps its transparent colour unless the options say otherwise, which is
// then named, status 3.
TEST_F(ImagetoolTest, AGifWrittenFromAGifKeepsItsTransparentColour)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    ASSERT_EQ(
        RunTool("imagetool", { "convert", sample, "clear.gif", "--options", "2", "--value", "5" }, m_folder)
            .status,
        0);
    struct Case {
        std::vector<std::string> args;
        const char* transparent;
        int status;
    };
    const Case cases[] = {
        { { "clear.gif", "copy.gif" }, "5", 0 },
        { { "clear.gif", "given.gif", "--value", "7" }, "7", 0 },
        { { "clear.gif", "interlaced.gif", "--options", "1" }, "none", 3 },
        { { sample, "opaque.gif" }, "none", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args { "convert" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(RunTool("imagetool", args, m_folder).status, c.status);
        const auto run = RunTool("imagetool", { "info", c.args[1] }, m_folder);
        EXPECT_NE(run.out.find("transparent index: " + std::string(c.transparent) + "\n"), std::string::npos)
            << run.out;
    }
}

// "W x H, D bits" of a picture the tool wrote, read here through jvimage32.
std::string SizeAndDepth(const std::filesystem::path& path)
{
    const std::string name = kernel::ToWindowsPath(path.string());
    const std::string extension = path.extension().string();
    int error = 0;
    const kernel::GlobalMemory dib(extension == ".png" ? ReadPNG(name.c_str(), &error, 0)
            : extension == ".gif"                      ? ReadGIF(name.c_str(), &error, nullptr, 0)
                                                       : ReadBMP(name.c_str(), &error, 0));
    const kernel::GlobalLockGuard lock(dib.Get());
    if (!lock)
        return "unreadable: " + std::to_string(error);
    const auto* header = lock.As<BITMAPINFOHEADER>();
    return std::to_string(header->biWidth) + " x " + std::to_string(header->biHeight) + ", "
        + std::to_string(header->biBitCount) + " bits";
}

// A photograph-sized picture the tool wrote reads back, bitmap and uncompressed TIFF alike, though
// each file is past the 64 MiB the tools read of other inputs; a file far larger than the picture
// its header states is refused before it is read.
TEST_F(ImagetoolTest, APhotographSizedPictureReadsBack)
{
    tooltest::WriteGreyBmp(m_folder / "black.bmp", 6000, 4000);
    const std::vector<std::vector<std::string>> runs {
        { "convert", "black.bmp", "black.png" },
        { "convert", "black.png", "back.bmp" },
        { "convert", "black.bmp", "written.bmp" },
        { "convert", "written.bmp", "written.tif" },
        { "convert", "written.tif", "back.png" },
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run[1] + " to " + run[2]);
        const auto result = RunTool("imagetool", run, m_folder);
        EXPECT_EQ(result.status, 0) << result.err;
    }
    EXPECT_GT(std::filesystem::file_size(m_folder / "written.tif"), uintmax_t { 64 } << 20);
    EXPECT_EQ(SizeAndDepth(m_folder / "back.png"), "6000 x 4000, 1 bits"); // black: one gray
    const auto described = RunTool("imagetool", { "info", "written.bmp" }, m_folder);
    EXPECT_NE(described.out.find("size: 6000 x 4000\n"), std::string::npos) << described.err;

    // The same header before 512 MiB: twice what its pixels take at 32 bits, and more.
    std::filesystem::resize_file(m_folder / "black.bmp", uintmax_t { 512 } << 20);
    const std::vector<std::vector<std::string>> refusals { { "info", "black.bmp" },
        { "convert", "black.bmp", "out.png" } };
    for (const auto& run : refusals) {
        SCOPED_TRACE(run[0]);
        const auto refused = RunTool("imagetool", run, m_folder);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err,
            "imagetool: cannot read black.bmp: larger than its 6000 x 4000 picture can need (185 MiB)\n");
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
}

// Each operation from the command line, its result read back; a histogram printed.
TEST_F(ImagetoolTest, OperationsWriteTheirResults)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    struct Case {
        std::vector<std::string> args; // the result is the last
        const char* sizeAndDepth;
    };
    const Case cases[] = {
        { { "stretch", "60", "45", sample, "stretched.png" }, "60 x 45, 24 bits" },
        { { "crop", "10", "10", "20", "30", "0", "0", sample, "cropped.bmp" }, "10 x 20, 24 bits" },
        { { "crop", "10", "10", "20", "30", "5", "4", sample, "shrunk.bmp" }, "5 x 4, 24 bits" },
        { { "rotate", "90", sample, "turned.png" }, "90 x 120, 8 bits" }, // the sample's 207 colours
        { { "convert", sample, "converted.gif" }, "120 x 90, 8 bits" },
        { { "convert", "converted.gif", "back.bmp" }, "120 x 90, 24 bits" },
        { { "reduce", "16", sample, "reduced.bmp" }, "120 x 90, 8 bits" },
        { { "match", "reduced.bmp", "turned.png", "matched.bmp" }, "90 x 120, 8 bits" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args { "op" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunTool("imagetool", args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SizeAndDepth(m_folder / c.args.back()), c.sizeAndDepth);
    }
    // The reduced picture's histogram: at most 16 indices used, counting every pixel.
    const auto run = RunTool("imagetool", { "op", "histogram", "reduced.bmp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    int index = 0, used = 0;
    long count = 0, pixels = 0;
    while (lines >> index >> count) {
        EXPECT_TRUE(index >= 0 && index < 256 && count > 0) << index << " " << count;
        ++used;
        pixels += count;
    }
    EXPECT_LE(used, 16);
    EXPECT_EQ(pixels, 120 * 90);
}

TEST_F(ImagetoolTest, RefusesWithReasons)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "filter", "GammaBrightenImage", "0", sample, "g.png" }, 1,
            "imagetool: GammaBrightenImage failed: Value(s) out of range (-1)" },
        { { "filter", "PixellizeImage", "0", sample, "p.png" }, 1, "Value(s) out of range (-1)" },
        { { "filter", "Sharpen", sample, "s.png" }, 2, "no filter is called Sharpen" },
        { { "filter", "BlurThreshImage", sample, "b.png" }, 2, "BlurThreshImage takes THRESHOLD IN OUT" },
        { { "filter", "ChangeImageBright", "bright", sample, "b.png" }, 2, "bright is not a number" },
        { { "convert", sample, "out.xyz" }, 2,
            "cannot write out.xyz: the name must end in the extension of what this command writes" },
        { { "convert", "missing.png", "out.bmp" }, 1, "cannot read missing.png" },
        // A name past the file system's 255 bytes, though the path is not long.
        { { "convert", sample, std::string(300, 'n') + ".png" }, 1, ".png: File name too long\n" },
        { { "info", "notes.txt" }, 1, "is no picture file" },
        { { "info", "flat.tga" }, 1,
            "imagetool: cannot read flat.tga: the picture has no width or height (-1)" },
        { { "convert", "flat.tga", "out.bmp" }, 1,
            "imagetool: cannot read flat.tga: the picture has no width or height (-1)" },
        { { "convert", sample, "out.bmp", "--options" }, 2, "--options needs a whole number" },
        { { "paint" }, 2, "unknown command" },
        { { "op", "stretch", "120", "90", sample, "s.png" }, 1,
            "stretch failed: Value(s) out of range (-1)" },
        { { "op", "crop", "0", "0", "121", "90", "0", "0", sample, "c.png" }, 1,
            "crop failed: Value(s) out of range (-1)" },
        { { "op", "histogram", sample }, 1, "histogram failed: error (-50); it needs an 8-bit picture" },
        { { "op", "stretch", "1.5", "2", sample, "s.png" }, 2, "1.5 is not a whole number" },
        { { "op", "rotate", "nan", sample, "r.png" }, 2, "nan is not a number" },
        { { "op", "rotate", sample, "r.png" }, 2, "rotate takes DEGREES IN OUT" },
        { { "op", "twist", sample, "t.png" }, 2, "no operation is called twist" },
        { { "op", "reduce", "0", sample, "r.bmp" }, 2, "COLORS is 1 to 256, not 0" },
        { { "op", "reduce", "257", sample, "r.bmp" }, 2, "COLORS is 1 to 256, not 257" },
        { { "info", "huge.png" }, 1,
            "imagetool: cannot read huge.png: the picture is 9000 x 9000 (81000000 pixels), past the size "
            "limit of 32768 pixels a side and 67108864 pixels in all\n" },
        { { "convert", "huge.png", "huge.bmp" }, 1,
            "imagetool: cannot read huge.png: the picture is 9000 x 9000 (81000000 pixels)" },
        { { "info", "claims.bmp" }, 1,
            "imagetool: cannot read claims.bmp: the picture is 30000 x 30000 (900000000 pixels), past the "
            "size limit" },
        { { "filter", "NegativeImage", "claims.bmp", "n.png" }, 1,
            "imagetool: cannot read claims.bmp: the picture is 30000 x 30000" },
    };
    std::ofstream(m_folder / "notes.txt") << "not a picture";
    // A TARGA header of a true-colour picture with no sides, and a pixel's bytes after it.
    constexpr char kFlatTarga[21] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0, 1, 2, 3 };
    std::ofstream(m_folder / "flat.tga", std::ios::binary).write(kFlatTarga, sizeof kFlatTarga);
    // Headers of pictures past the size limit, with a few bytes after them: a PNG's by its pixels
    // in all, a bitmap's the same though each side is within.
    constexpr unsigned char kHugePng[40] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I',
        'H', 'D', 'R', 0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28, 8, 2 };
    std::ofstream(m_folder / "huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kHugePng), sizeof kHugePng);
    constexpr unsigned char kClaimingBmp[60] = { 'B', 'M', 60, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
        0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0, 1, 0, 24 };
    std::ofstream(m_folder / "claims.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(kClaimingBmp), sizeof kClaimingBmp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const auto run = RunTool("imagetool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "r.bmp"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "huge.bmp"));
    const auto help = RunTool("imagetool", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  ExchangeImageLevel LOW HIGH LEVEL\n"), std::string::npos) << help.out;
}

// The codec libraries are loaded at their format's first use: one that cannot be loaded (here a
// file of that name that is no library, found first) refuses its format, reading as a damaged
// file and writing as a format not supported, while the other formats work on.
TEST_F(ImagetoolTest, AFormatWhoseLibraryCannotBeLoadedIsRefused)
{
    const std::string sample = std::string(IMAGETOOL_GOLDEN_DIR) + "/../../gallery/res/sample.png";
    struct Case {
        const char* extension;
        const char* library; // the name the kit loads it by
        const char* unreadable;
    };
    const Case cases[] = {
        { "gif", "libgif.so.7", "Unreadable GIF format (-17)" },
        { "jpg", "libjpeg.so.62", "Unreadable JPG format (-43)" },
        { "tif", "libtiff.so.6", "Unreadable TIF format (-6)" },
    };
    const std::filesystem::path libraries = m_root / "libraries";
    std::filesystem::create_directory(libraries);
    for (const Case& c : cases) {
        const std::string picture = std::string("sample.") + c.extension;
        ASSERT_EQ(RunTool("imagetool", { "convert", sample, picture }, m_folder).status, 0) << picture;
        std::ofstream(libraries / c.library) << "not a library";
    }
    auto runWithout = [&](std::vector<std::string> args) {
        const std::string program = std::string(TOOL_BIN_DIR) + "/imagetool";
        std::vector<std::string> argv { "sh", "-c", "LD_LIBRARY_PATH=\"$0\" exec \"$@\"", libraries.string(),
            program };
        argv.insert(argv.end(), args.begin(), args.end());
        return tooltest::RunProgram("/bin/sh", argv, m_folder);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        const std::string picture = std::string("sample.") + c.extension;
        auto run = runWithout({ "info", picture });
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot read " + picture + ": " + c.unreadable), std::string::npos) << run.err;
        const std::string written = std::string("written.") + c.extension;
        run = runWithout({ "convert", sample, written });
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot write " + written + ": error (-50)"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder / written));
    }
    const auto run = runWithout({ "convert", sample, "written.bmp" });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SizeAndDepth(m_folder / "written.bmp"), "120 x 90, 24 bits");
}

} // namespace
