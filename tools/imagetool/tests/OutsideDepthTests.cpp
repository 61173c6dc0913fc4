// imagetool's PNG files against ImageMagick's of the same pixels: a filter's result goes out at
// its own depth (black and white at 1 bit, grays as gray, a palette of the colours used), so it
// is no more than half again the size of the file `convert` makes of it, and it holds exactly the
// pixels the filter gave. Fails, rather than skips, when ImageMagick is missing: the setup
// script installs it.
#include "RunTool.h"

#include <filesystem>

namespace {

using tooltest::RunProgram;
using tooltest::RunTool;

constexpr const char* kConvert = "/usr/bin/convert-im6.q16";

using WrittenDepth = tooltest::ToolFolderTest;

TEST_F(WrittenDepth, FilterResultsAreWithinHalfAgainOfImageMagicksPng)
{
    ASSERT_TRUE(std::filesystem::exists(kConvert)) << kConvert << " is not installed";
    // One cloudy picture in each form a user brings.
    struct Input {
        const char* name;
        std::vector<std::string> form; // ImageMagick's arguments after the picture
    };
    const Input inputs[] = {
        { "gray.png", { "-colorspace", "Gray", "-depth", "8" } },
        { "gray.jpg", { "-colorspace", "Gray", "-quality", "85" } },
        { "palette.png", { "-colors", "200", "-type", "Palette" } },
        { "colour.png", { "-type", "TrueColor" } },
    };
    for (const Input& input : inputs) {
        std::vector<std::string> args { "convert", "-seed", "7", "-size", "240x180", "plasma:" };
        args.insert(args.end(), input.form.begin(), input.form.end());
        args.push_back(input.name);
        const auto made = RunProgram(kConvert, args, m_folder);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    // Threshold gives two colours; blur keeps gray pictures gray and makes colour ones deeper.
    const std::vector<std::string> filters[] = { { "KodalithImage", "128" }, { "BlurImage" } };
    for (const Input& input : inputs) {
        for (const auto& filter : filters) {
            SCOPED_TRACE(std::string(input.name) + " through " + filter[0]);
            for (const char* out : { "ours.png", "ours.bmp" }) {
                std::vector<std::string> args { "filter" };
                args.insert(args.end(), filter.begin(), filter.end());
                args.insert(args.end(), { input.name, out });
                const auto run = RunTool("imagetool", args, m_folder);
                ASSERT_EQ(run.status, 0) << run.err;
            }
            const auto theirs = RunProgram(kConvert, { "convert", "ours.png", "theirs.png" }, m_folder);
            ASSERT_EQ(theirs.status, 0) << theirs.err;
            const auto ours = std::filesystem::file_size(m_folder / "ours.png");
            const auto imageMagicks = std::filesystem::file_size(m_folder / "theirs.png");
            EXPECT_LE(ours * 2, imageMagicks * 3) << ours << " bytes against " << imageMagicks;
            // The bitmap holds the filter's result at the depth it came in.
            const auto png = RunProgram(kConvert, { "convert", "ours.png", "ppm:-" }, m_folder);
            const auto bmp = RunProgram(kConvert, { "convert", "ours.bmp", "ppm:-" }, m_folder);
            ASSERT_EQ(png.status, 0) << png.err;
            EXPECT_FALSE(png.out.empty());
            EXPECT_TRUE(png.out == bmp.out) << "the PNG's pixels differ from the filter's";
        }
    }
}

} // namespace
