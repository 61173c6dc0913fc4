// spelltool: how text splits into words, the UTF-8 and OEM round trip, and the tool run over the
// library it loads beside itself.
#include "OemText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> out;
    ForEachWord(text, [&](std::string_view w) { out.emplace_back(w); });
    return out;
}

TEST(SpellToolWords, Table)
{
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        { "The dog's bone.", { "The", "dog's", "bone" } },
        { "it\xE2\x80\x99s 'quoted' words'", { "it\xE2\x80\x99s", "quoted", "words" } },
        { "well-known x2y 42", { "well", "known", "x", "y" } },
        { "caf\xC3\xA9 na\xC3\xAFve", { "caf\xC3\xA9", "na\xC3\xAFve" } },
        { "em\xE2\x80\x94"
          "dash",
            { "em", "dash" } },
        { "", {} },
        { "\xFF\xFE bad bytes", { "bad", "bytes" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text), c.want);
    }
}

TEST(SpellToolWords, OemRoundTrip)
{
    EXPECT_EQ(Utf8ToOem("caf\xC3\xA9"), "caf\x82");
    EXPECT_EQ(Utf8ToOem("it\xE2\x80\x99s"), "it's");
    EXPECT_EQ(Utf8ToOem("\xE2\x82\xAC"), "?"); // no OEM form
    EXPECT_EQ(OemToUtf8("Z\x81rich"), "Z\xC3\xBCrich");
}

std::string RunTool(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(SpellTool, ChecksSuggestsAddsAndOptimises)
{
    const std::string tool = std::string(TOOL_BIN_DIR) + "/spelltool";
    const auto dir = std::filesystem::temp_directory_path() / ("spelltool-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string user = (dir / "1.dct").string();
    EXPECT_EQ(RunTool(tool + " add " + user + " cats hats mats zorblax"),
        "added cats\nadded hats\nadded mats\nadded zorblax\n");
    {
        std::ofstream text(dir / "text.txt");
        text << "Cats and zorblaxes, hats; mats'\n";
    }
    EXPECT_EQ(RunTool(tool + " check " + user + " < " + (dir / "text.txt").string()), "and\nzorblaxes\n");
    EXPECT_EQ(RunTool(tool + " suggest " + user + " zorblaks").substr(0, 8), "ZORBLAX\n");
    EXPECT_EQ(RunTool(tool + " optimize " + user + " 2>/dev/null"), "Optimization complete! 4 words\n");
    EXPECT_EQ(RunTool(tool + " dump " + user), "CATS\nHATS\nMATS\nZORBLAX\n");
    EXPECT_EQ(RunTool(tool + " optimize " + user), "The dictionary already is optimized!\n");
    EXPECT_EQ(RunTool(tool + " phonemes are"), "are AAr\n");
    std::filesystem::remove_all(dir);
}

} // namespace
