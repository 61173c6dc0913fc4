// Inputs the tools read whole are held to one stated size: a file past it is refused with a
// message that says so, before the tool tries to hold it, also where memory is short.
#include "RunTool.h"

#include <tools/InputFile.h>

#include <filesystem>

namespace {

using tooltest::RunToolInMemory;

// Sanitized programs reserve far more address space than the limit at start.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr uintmax_t kGiB = uintmax_t { 1 } << 30;
constexpr char kTooLarge[] = "larger than 64 MiB, the most the tools read";

class InputFile : public tooltest::ToolFolderTest {
protected:
    // A file of `size` bytes, `head` then zeros, that takes no room on disk.
    std::string SparseFile(const std::string& name, uintmax_t size, std::string_view head = {})
    {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << head;
        std::filesystem::resize_file(path, size);
        return path.string();
    }
};

TEST_F(InputFile, IsReadUpToTheLimitAndRefusedPastIt)
{
    std::string problem;
    const std::string atLimit = SparseFile("at-limit", tools::kLargestInput);
    const auto bytes = tools::ReadInputFile(atLimit, problem);
    ASSERT_TRUE(bytes) << problem;
    EXPECT_EQ(bytes->size(), tools::kLargestInput);
    EXPECT_EQ(tools::WhyNotAnInput(atLimit), "");

    const std::string past = SparseFile("past", tools::kLargestInput + 1);
    EXPECT_FALSE(tools::ReadInputFile(past, problem));
    EXPECT_EQ(problem, "cannot read " + past + ": " + kTooLarge);
    EXPECT_EQ(tools::WhyNotAnInput(past), kTooLarge);

    EXPECT_FALSE(tools::ReadInputFile((m_folder / "missing").string(), problem));
    EXPECT_EQ(problem, "cannot read " + (m_folder / "missing").string() + ": no such file");
}

// Each tool given a 1 GiB input with 2 GB of address space says the file is too large and
// makes nothing, where it used to abort out of memory or hold it all. The input starts as a
// bitmap file of one pixel does, so that a picture reader takes it for one.
TEST_F(InputFile, ToolsRefuseAHugeInputWhereMemoryIsShort)
{
    constexpr char kBitmapHead[] = "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0";
    static_assert(sizeof kBitmapHead - 1 == 30);
    SparseFile("huge", kGiB, { kBitmapHead, sizeof kBitmapHead - 1 });
    // A picture is held to what its header states, here one pixel, rather than to the 64 MiB; an
    // item file that does not start as one is held to the 64 MiB.
    constexpr char kPictureTooLarge[] = "larger than its 1 x 1 picture can need (64 MiB)";
    const std::vector<std::vector<std::string>> runs {
        { "mftool", "info", "huge" },
        { "mftool", "render", "huge", "out.png" },
        { "tlinetool", "dump", "huge" },
        { "colorlib", "show", "huge" },
        { "charttool", "create", "--data", "huge", "out.riff" },
        { "wordtool", "import", "huge", "out.doc" },
        { "wordtool", "text", "huge" },
        { "wordtool", "replay", "doc.riff", "huge" },
        { "imagetool", "convert", "huge", "out.png" },
        { "itemtool", "import", "--type", "2", "huge", "out.item" },
        { "itemtool", "info", "huge" },
        { "dctbuild", "huge", "out.dct" },
    };
    for (const auto& run : runs) {
        const std::vector<std::string> args(run.begin() + 1, run.end());
        SCOPED_TRACE(run[0] + " " + args[0]);
        const auto result = kSanitized ? tooltest::RunTool(run[0], args, m_folder)
                                       : RunToolInMemory(run[0], args, m_folder, 2048);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.err.rfind(run[0] + ": ", 0), 0u) << result.err;
        const bool picture = run[0] == "imagetool" || (run[0] == "itemtool" && args[0] == "import");
        const char* reason = picture ? kPictureTooLarge : kTooLarge;
        EXPECT_NE(result.err.find("huge: " + std::string(reason)), std::string::npos) << result.err;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
    }
}

} // namespace
