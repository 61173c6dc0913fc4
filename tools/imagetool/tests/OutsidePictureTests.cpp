// Pictures ImageMagick makes that imagetool meets: an animated GIF and a TIFF of pages are read
// as their first picture by every command, with the others named and status 3, and counted by
// info; a 16-bit CMYK TIFF reads to ImageMagick's colours as an 8-bit one does; and a TIFF
// compression the writer's rule overrides is said, as the file has it. Fails, rather than skips, when
// ImageMagick or tiffinfo is missing: the setup script installs them.
#include "RunTool.h"

#include <testkit/FileBytes.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using tooltest::RunProgram;
using tooltest::RunTool;

constexpr const char* kImageMagick = "/usr/bin/convert-im6.q16";
constexpr const char* kTiffinfo = "/usr/bin/tiffinfo";

class OutsidePictures : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(kImageMagick)) << kImageMagick << " is not installed";
        ASSERT_TRUE(std::filesystem::exists(kTiffinfo)) << kTiffinfo << " is not installed";
    }

    void Make(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv { "convert" };
        argv.insert(argv.end(), args.begin(), args.end());
        const auto made = RunProgram(kImageMagick, argv, m_folder);
        ASSERT_EQ(made.status, 0) << made.err;
    }

    // The picture's pixels as ImageMagick reads them, 8 bits a channel.
    std::string Pixels(const std::string& picture)
    {
        const auto run = RunProgram(kImageMagick, { "convert", picture, "-depth", "8", "rgb:-" }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    std::string Described(const std::string& picture)
    {
        const auto run = RunTool("imagetool", { "info", picture }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

// Every command that reads a picture file takes its first picture and names the others, each
// file a line: what it makes is what it makes of that picture alone (as convert writes it, with
// ImageMagick's first-picture pixels).
TEST_F(OutsidePictures, OnlyTheFirstFrameIsWrittenAndTheOthersAreNamed)
{
    Make(
        { "-size", "6x4", "xc:red", "xc:lime", "xc:blue", "-set", "delay", "10", "-loop", "0", "three.gif" });
    Make({ "-size", "6x4", "gradient:", "gradient:white-gray", "-colorspace", "Gray", "-depth", "8",
        "two.tif" });
    Make({ "-size", "6x4", "xc:red", "one.gif" });
    struct Input {
        const char* file;
        const char* frames;
        const char* leftOut; // nothing when it holds one picture
    };
    const Input inputs[] = {
        { "three.gif", "frames: 3\n", "frames 2 to 3 are left out" },
        { "two.tif", "frames: 2\n", "page 2 is left out" },
        { "one.gif", "frames: 1\n", nullptr },
    };
    struct Command {
        std::vector<std::string> args; // "IN" stands for the input; OUT is out.png or out.bmp, if any
        const char* done;
    };
    const Command commands[] = {
        { { "convert", "IN", "out.png" }, "written" },
        { { "filter", "NegativeImage", "IN", "out.png" }, "written" },
        { { "op", "stretch", "12", "8", "IN", "out.bmp" }, "written" },
        { { "op", "match", "IN", "IN", "out.bmp" }, "written" },
        { { "op", "histogram", "IN" }, "counted" },
    };
    // The command on `in`, and what it made: the written picture's pixels, or what it printed.
    const auto runOn = [&](const Command& command, const std::string& in) {
        std::vector<std::string> args = command.args;
        std::replace(args.begin(), args.end(), std::string("IN"), in);
        auto run = RunTool("imagetool", args, m_folder);
        const std::string& out = args.back();
        if (out.starts_with("out.")) {
            run.out = Pixels(out);
            std::filesystem::remove(m_folder / out);
        }
        return run;
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.file);
        EXPECT_NE(Described(input.file).find(input.frames), std::string::npos);
        // The first picture alone, as convert writes it.
        ASSERT_EQ(RunTool("imagetool", { "convert", input.file, "first.bmp" }, m_folder).status,
            input.leftOut ? 3 : 0);
        EXPECT_EQ(Pixels("first.bmp"), Pixels(input.file + std::string("[0]")));
        for (const Command& command : commands) {
            SCOPED_TRACE(command.args[0] + " " + command.args[1]);
            const auto alone = runOn(command, "first.bmp");
            ASSERT_EQ(alone.status, 0) << alone.err;
            std::string says;
            for (const std::string& arg : command.args) {
                if (arg == "IN" && input.leftOut)
                    says += "imagetool: " + std::string(input.file) + ": only the first picture is "
                        + command.done + "; " + input.leftOut + "\n";
            }
            const auto run = runOn(command, input.file);
            EXPECT_EQ(run.status, input.leftOut ? 3 : 0);
            EXPECT_EQ(run.err, says);
            EXPECT_EQ(run.out, alone.out);
        }
    }
    const auto help = RunTool("imagetool", { "--help" }, m_folder);
    EXPECT_NE(help.out.find("pages, convert, filter and op read only the\n  first: the others are named on "
                            "standard error, with status 3"),
        std::string::npos)
        << help.out;
}

// ImageMagick's CMYK TIFF of a 16-bit picture, and of the same at 8 bits: both read, to
// ImageMagick's colours within a level of rounding.
TEST_F(OutsidePictures, ASixteenBitCmykTiffReadsAsAnEightBitOneDoes)
{
    Make({ "-size", "64x48", "gradient:#ff8000-#0040c0", "-depth", "16", "source.png" });
    Make({ "source.png", "-colorspace", "CMYK", "cmyk16.tif" });
    Make({ "source.png", "-depth", "8", "-colorspace", "CMYK", "cmyk8.tif" });
    for (const char* tiff : { "cmyk16.tif", "cmyk8.tif" }) {
        SCOPED_TRACE(tiff);
        EXPECT_NE(Described(tiff).find("depth: 24\n"), std::string::npos);
        const auto run = RunTool("imagetool", { "convert", tiff, "ours.bmp" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string ours = Pixels("ours.bmp");
        const std::string theirs = Pixels(tiff);
        ASSERT_EQ(ours.size(), 64u * 48 * 3);
        ASSERT_EQ(theirs.size(), ours.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i]))));
        EXPECT_LE(worst, 1);
    }
}

// TIFFs with alpha as Pillow and ImageMagick write them, gray and colour, 8 and 16 bits, the alpha
// unassociated or associated (and in separate planes, or in tiles): each reads to the picture
// flattened on white.
TEST_F(OutsidePictures, TiffAlphaIsReadAsTheFileStatesIt)
{
    const std::vector<std::string> alpha { "(", "-size", "48x64", "gradient:white-black", "-rotate", "90",
        ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite" };
    const auto source = [&](const char* colours, const char* type, const char* name) {
        std::vector<std::string> args { "-size", "64x48", colours };
        args.insert(args.end(), alpha.begin(), alpha.end());
        args.insert(args.end(), { "-type", type, "-depth", "16", name });
        Make(args);
    };
    source("gradient:gray10-gray95", "GrayscaleAlpha", "gray.png");
    source("gradient:#ff8000-#0040c0", "TrueColorAlpha", "colour.png");
    const auto pillow = RunProgram("/usr/bin/python3",
        { "python3", "-c",
            "from PIL import Image\n"
            "Image.open('gray.png').convert('LA').save('pillow-gray.tif')\n"
            "Image.open('colour.png').convert('RGBA').save('pillow-colour.tif')\n" },
        m_folder);
    ASSERT_EQ(pillow.status, 0) << pillow.err;
    Make({ "gray.png", "-depth", "16", "gray16.tif" });
    Make({ "gray.png", "-depth", "8", "gray8.tif" });
    const auto planes = RunProgram(
        "/usr/bin/tiffcp", { "tiffcp", "-p", "separate", "gray8.tif", "gray8-planes.tif" }, m_folder);
    ASSERT_EQ(planes.status, 0) << planes.err;
    struct Case {
        const char* tiff;
        const char* source;
        std::vector<std::string> written; // ImageMagick's settings; none for a file made above
    };
    const Case cases[] = {
        { "pillow-gray.tif", "gray.png", {} },
        { "gray8.tif", "gray.png", {} },
        { "gray16.tif", "gray.png", {} },
        { "gray8-associated.tif", "gray.png", { "-depth", "8", "-define", "tiff:alpha=associated" } },
        { "gray16-associated.tif", "gray.png", { "-depth", "16", "-define", "tiff:alpha=associated" } },
        { "gray8-planes.tif", "gray.png", {} },
        { "gray8-tiles.tif", "gray.png", { "-depth", "8", "-define", "tiff:tile-geometry=16x16" } },
        { "gray16-tiles.tif", "gray.png", { "-depth", "16", "-define", "tiff:tile-geometry=48x48" } },
        { "pillow-colour.tif", "colour.png", {} },
        { "colour8.tif", "colour.png", { "-depth", "8" } },
        { "colour16-associated.tif", "colour.png", { "-depth", "16", "-define", "tiff:alpha=associated" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiff);
        if (!c.written.empty()) {
            std::vector<std::string> args { c.source };
            args.insert(args.end(), c.written.begin(), c.written.end());
            args.push_back(c.tiff);
            Make(args);
        }
        const auto run = RunTool("imagetool", { "convert", c.tiff, "ours.bmp" }, m_folder);
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.err,
            "imagetool: " + std::string(c.tiff)
                + ": its transparency (an alpha channel) is not kept: it is flattened on white\n");
        const std::string ours = Pixels("ours.bmp");
        const auto flat = RunProgram(kImageMagick,
            { "convert", c.source, "-background", "white", "-flatten", "-depth", "8", "rgb:-" }, m_folder);
        ASSERT_EQ(ours.size(), 64u * 48 * 3);
        ASSERT_EQ(flat.out.size(), ours.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(uint8_t(ours[i])) - int(uint8_t(flat.out[i]))));
        EXPECT_LE(worst, 3);
    }
}

// A picture the kit refuses for its form is refused with the kit's text and the form named beside
// it, by info as by convert: ImageMagick's 12-bit gray in tiles, and its Lab colours in uncompressed
// tiles whose bits tiffcp reversed. A PNG cut before its end chunk, which convert refuses, info
// refuses too.
TEST_F(OutsidePictures, RefusedPicturesAreNamedAlikeByInfoAndConvert)
{
    Make({ "-size", "61x43", "gradient:", "-depth", "12", "-type", "Grayscale", "-define",
        "tiff:tile-geometry=16x16", "gray12.tif" });
    Make({ "-size", "61x43", "gradient:red-blue", "-colorspace", "Lab", "-depth", "8", "-define",
        "tiff:tile-geometry=16x16", "lab.tif" });
    const auto reversed = RunProgram("/usr/bin/tiffcp",
        { "tiffcp", "-f", "lsb2msb", "-c", "none", "lab.tif", "lab-reversed.tif" }, m_folder);
    ASSERT_EQ(reversed.status, 0) << reversed.err;
    Make({ "-size", "20x10", "xc:red", "whole.png" });
    const std::string png = testkit::ReadWhole(m_folder / "whole.png");
    std::ofstream(m_folder / "cut.png", std::ios::binary) << png.substr(0, png.size() - 12);
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        { "gray12.tif", "Unsupported TIF bits per sample (-8): 12-bit gray in tiles" },
        { "lab-reversed.tif",
            "Unreadable TIF format (-6): 8-bit CIE L*a*b* in tiles, uncompressed, their bits in reversed "
            "order" },
        { "cut.png", "Unreadable PNG format (-63)" },
    };
    for (const Case& c : cases) {
        for (const char* command : { "info", "convert" }) {
            SCOPED_TRACE(std::string(command) + " " + c.file);
            std::vector<std::string> args { command, c.file };
            if (args[0] == "convert")
                args.push_back("out.bmp");
            const auto run = RunTool("imagetool", args, m_folder);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "imagetool: cannot read " + std::string(c.file) + ": " + c.why + "\n");
            EXPECT_FALSE(std::filesystem::exists(m_folder / "out.bmp"));
        }
    }
}

// Transparency that what is written does not keep is named, status 3, the file written as before:
// a GIF's transparent colour anywhere but convert into a GIF, the alpha and transparent colours
// of PNG and TARGA files, which are flattened on white, and a bitmap's alpha mask, which is left
// out. A picture only counted loses nothing; info gives a palette PNG's clear index as it gives a
// GIF's.
TEST_F(OutsidePictures, TransparencyNotKeptIsNamed)
{
    Make({ "-size", "8x6", "xc:none", "-fill", "blue", "-draw", "rectangle 0,0 3,5", "clear.gif" });
    Make({ "-size", "8x6", "gradient:red-blue", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%",
        "+channel", "PNG32:alpha.png" });
    Make({ "alpha.png", "alpha.tga" });
    Make({ "alpha.png", "alpha.bmp" }); // 32 bits with an alpha mask
    Make({ "-size", "8x6", "xc:green", "opaque.png" });
    Make({ "opaque.png", "-define", "bmp:format=bmp4", "opaque.bmp" });
    const auto pillow = RunProgram("/usr/bin/python3",
        { "python3", "-c",
            "from PIL import Image\n"
            "p = Image.new('P', (8, 6), 2)\n"
            "p.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])\n"
            "p.paste(3, (0, 0, 4, 6))\n"
            "p.save('palette.png', transparency=3)\n"
            "Image.new('L', (8, 6), 100).save('key.png', transparency=100)\n" },
        m_folder);
    ASSERT_EQ(pillow.status, 0) << pillow.err;
    EXPECT_NE(Described("palette.png").find("transparent index: 3\n"), std::string::npos);
    const std::string gifIndex = Described("clear.gif");
    const size_t at = gifIndex.find("transparent index: ");
    ASSERT_NE(at, std::string::npos);
    const std::string index = gifIndex.substr(at + 19, gifIndex.find('\n', at) - at - 19);
    const std::string flattened = ") is not kept: it is flattened on white\n";
    struct Case {
        std::vector<std::string> args;
        std::string err; // after "imagetool: "; nothing when the transparency is kept or there is none
    };
    const Case cases[] = {
        { { "convert", "clear.gif", "out.png" },
            "clear.gif: its transparent colour (index " + index
                + ") is not kept: those pixels show the colour of their index\n" },
        { { "convert", "clear.gif", "out.bmp" },
            "clear.gif: its transparent colour (index " + index
                + ") is not kept: those pixels show the colour of their index\n" },
        { { "filter", "NegativeImage", "clear.gif", "out.gif" },
            "clear.gif: its transparent colour (index " + index
                + ") is not kept: those pixels show the colour of their index\n" },
        { { "convert", "clear.gif", "out.gif" }, "" },
        { { "convert", "alpha.png", "out.bmp" },
            "alpha.png: its transparency (an alpha channel" + flattened },
        { { "convert", "alpha.tga", "out.png" },
            "alpha.tga: its transparency (an alpha channel" + flattened },
        { { "convert", "palette.png", "out.gif" },
            "palette.png: its transparency (a transparent colour, index 3" + flattened },
        { { "op", "stretch", "4", "3", "key.png", "out.png" },
            "key.png: its transparency (a transparent colour (tRNS)" + flattened },
        { { "convert", "alpha.bmp", "out.png" },
            "alpha.bmp: its transparency (an alpha channel) is not kept: every pixel shows its colour as "
            "if opaque\n" },
        { { "op", "histogram", "clear.gif" }, "" },
        { { "convert", "opaque.png", "out.bmp" }, "" },
        { { "convert", "opaque.bmp", "out.png" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 2]);
        const auto run = RunTool("imagetool", c.args, m_folder);
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 3);
        EXPECT_EQ(run.err, c.err.empty() ? "" : "imagetool: " + c.err);
        if (c.args.back().starts_with("out.")) {
            EXPECT_FALSE(Pixels(c.args.back()).empty());
        }
    }
}

// Palette pictures of 4 and 2 bits (which read at 4) written to TARGA hold their own pixels, as
// Pillow reads them, not the writer's sharpened widening; 1-bit ones too, which it widens plainly.
TEST_F(OutsidePictures, APalettePictureOfFewerThanEightBitsGoesToTargaWithItsOwnPixels)
{
    const auto pillow = RunProgram("/usr/bin/python3",
        { "python3", "-c",
            "from PIL import Image\n"
            "for bits in (1, 2, 4):\n"
            "    p = Image.new('P', (97, 61))\n"
            "    n = 1 << bits\n"
            "    p.putpalette([v for i in range(n) for v in (i * 37 % 256, i * 91 % 256, 255 - i * 13)])\n"
            "    p.putdata([(x * 7 + y * 3 + x * y // 5) % n for y in range(61) for x in range(97)])\n"
            "    p.save('palette%d.png' % bits, bits=bits)\n" },
        m_folder);
    ASSERT_EQ(pillow.status, 0) << pillow.err;
    for (const char* bits : { "1", "2", "4" }) {
        SCOPED_TRACE(bits);
        const std::string png = "palette" + std::string(bits) + ".png";
        const auto run = RunTool("imagetool", { "convert", png, "out.tga" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto same = RunProgram("/usr/bin/python3",
            { "python3", "-c",
                "import sys\n"
                "from PIL import Image\n"
                "a = Image.open(sys.argv[1]).convert('RGB')\n"
                "b = Image.open('out.tga').convert('RGB')\n"
                "print(a.size == b.size and list(a.getdata()) == list(b.getdata()))\n",
                png },
            m_folder);
        EXPECT_EQ(same.out, "True\n") << same.err;
    }
}

// A picture of 8 bits or fewer is written with code 2 whatever the options ask: standard error
// says what the file has, as tiffinfo reads it, and the help says the rule.
TEST_F(OutsidePictures, AnOverriddenTiffCompressionIsSaid)
{
    Make({ "-size", "32x24", "gradient:", "-colorspace", "Gray", "-depth", "8", "gray.png" });
    Make({ "-size", "32x24", "pattern:checkerboard", "-monochrome", "bw.png" });
    Make({ "-size", "32x24", "gradient:red-blue", "-type", "TrueColor", "colour.png" });
    struct Case {
        const char* in;
        const char* options;
        const char* scheme; // as tiffinfo names it
        const char* says; // nothing when nothing is said
    };
    const Case cases[] = {
        { "gray.png", "3", "PackBits", "it has PackBits where they ask for LZW (3)" },
        { "gray.png", "0", "PackBits", "it has PackBits where they ask for none (0)" },
        { "gray.png", "2", "PackBits", nullptr },
        { "bw.png", "4", "CCITT RLE", "it has CCITT modified Huffman where they ask for Deflate (4)" },
        { "colour.png", "3", "LZW", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in + std::string(" with ") + c.options);
        const auto run
            = RunTool("imagetool", { "convert", c.in, "out.tif", "--options", c.options }, m_folder);
        EXPECT_EQ(run.status, 0);
        if (c.says)
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");
        const auto info = RunProgram(kTiffinfo, { "tiffinfo", "out.tif" }, m_folder);
        EXPECT_NE(info.out.find("Compression Scheme: " + std::string(c.scheme)), std::string::npos)
            << info.out;
    }
    const auto help = RunTool("imagetool", { "--help" }, m_folder);
    EXPECT_NE(
        help.out.find("of 8 bits or fewer always take 2, whatever the options: CCITT modified Huffman when\n"
                      "         black and white, else PackBits"),
        std::string::npos)
        << help.out;
}

} // namespace
