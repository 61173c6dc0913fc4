// Colour-library files: the colour text, the strict reader, the writer's limits, and files
// replaced whole.
#include <zqcolor/ColorLibraryFile.h>

#include <pravane/kernel/Faults.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using zqcolor::ColorList;

std::optional<ColorList> Parse(std::string_view text)
{
    return zqcolor::ParseColorLibrary({ reinterpret_cast<const std::byte*>(text.data()), text.size() });
}

TEST(ColorLibraryFile, ColourText)
{
    EXPECT_EQ(zqcolor::TextToColor("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(zqcolor::TextToColor("000000FF"), 0x000000FFu);
    EXPECT_EQ(zqcolor::TextToColor("00ff0000"), 0u); // lower case is not a digit here
    EXPECT_EQ(zqcolor::TextToColor("12345678"), 0x345678u);
    EXPECT_EQ(zqcolor::ColorToText(0xFFFFFFFF), "FFFFFFFF");
    EXPECT_EQ(zqcolor::ColorToText(0xFFFFFFFE), "00FFFFFE");
    EXPECT_EQ(zqcolor::ColorToText(0x00FF0000), "00FF0000");
    EXPECT_EQ(zqcolor::TextToColor(zqcolor::ColorToText(0xFFFFFFFE)), 0x00FFFFFEu);
}

TEST(ColorLibraryFile, ReaderAcceptsOnlyExactFiles)
{
    const std::string three = "ZQCL 0003 000000FF 0000FF00 FFFFFFFF";
    ASSERT_EQ(three.size(), 36u);
    EXPECT_EQ(Parse(three), (ColorList { 0xFF, 0xFF00, 0xFFFFFFFF }));
    EXPECT_EQ(Parse("ZQCL  003 000000FF 0000FF00 FFFFFFFF"), (ColorList { 0xFF, 0xFF00, 0xFFFFFFFF }));
    // Separators are not checked.
    EXPECT_EQ(Parse("ZQCL 0001x000000FF"), (ColorList { 0xFF }));

    const char* const refused[] = {
        "ZQCL 0003 000000FF 0000FF00 FFFFFFFF\n", // a trailing line end
        "ZQCL 0000", // no colours
        "ZQCL 0002 000000FF", // shorter than its count
        "ZQCX 0001 000000FF", // magic
        "ZQCL 000", // shorter than the header
        "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(Parse(text)) << '"' << text << '"';
}

TEST(ColorLibraryFile, WriterRefusesWhatTheFormatCannotHold)
{
    EXPECT_EQ(zqcolor::FormatColorLibrary(ColorList { 0xFF, 0xFF00, 0xFFFFFFFF }),
        "ZQCL 0003 000000FF 0000FF00 FFFFFFFF");
    EXPECT_FALSE(zqcolor::FormatColorLibrary(ColorList {}));
    const ColorList full(zqcolor::kMaxLibraryColors, 0x123456);
    const std::optional<std::string> text = zqcolor::FormatColorLibrary(full);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("ZQCL 9999 00123456"));
    EXPECT_EQ(Parse(*text), full);
    EXPECT_FALSE(zqcolor::FormatColorLibrary(ColorList(zqcolor::kMaxLibraryColors + 1, 0)));
}

TEST(ColorLibraryFile, NamesThatCannotBeLibraryFiles)
{
    for (const char* name : { "Blues", "  Sea greens", "a.b", "Ünïcode" })
        EXPECT_TRUE(zqcolor::IsValidLibraryName(name)) << name;
    for (const char* name : { "", ".", "..", "a/b", "a\\b", "c:", "*", "?", "\"", "<", ">", "|" })
        EXPECT_FALSE(zqcolor::IsValidLibraryName(name)) << name;
}

class ColorLibraryFiles : public testkit::TempFolderTest { };

TEST_F(ColorLibraryFiles, WrittenFilesReadBackAndFailuresKeepTheOldFile)
{
    const ColorList colors { 0xFF, 0x00FFFFFE, 0xFFFFFFFF };
    ASSERT_TRUE(zqcolor::WriteColorLibraryFile(Windows("Blues"), colors));
    EXPECT_EQ(ReadText("Blues"), "ZQCL 0003 000000FF 00FFFFFE FFFFFFFF");
    ColorList back;
    EXPECT_EQ(zqcolor::ReadColorLibraryFile(Windows("Blues"), back), zqcolor::LibraryRead::Ok);
    EXPECT_EQ(back, colors);

    // Too many colours, and a failing write: the file stays, no temporary is left.
    EXPECT_FALSE(zqcolor::WriteColorLibraryFile(Windows("Blues"), ColorList(10000, 0)));
    kernel::InjectFault(kernel::Fault::FileWrite);
    EXPECT_FALSE(zqcolor::WriteColorLibraryFile(Windows("Blues"), ColorList { 0 }));
    kernel::ClearFaults();
    EXPECT_EQ(ReadText("Blues"), "ZQCL 0003 000000FF 00FFFFFE FFFFFFFF");
    for (const auto& entry : std::filesystem::directory_iterator(Posix()))
        EXPECT_TRUE(entry.path().filename() == "Blues" || entry.is_directory()) << entry.path();

    EXPECT_EQ(zqcolor::ReadColorLibraryFile(Windows("Greens"), back), zqcolor::LibraryRead::Missing);
    EXPECT_EQ(zqcolor::ReadColorLibraryFile(Windows("windows"), back), zqcolor::LibraryRead::Unreadable);
    WriteText("Broken", "ZQCL 0002 000000FF");
    EXPECT_EQ(zqcolor::ReadColorLibraryFile(Windows("Broken"), back), zqcolor::LibraryRead::Damaged);
    EXPECT_EQ(back, colors);
}

} // namespace
