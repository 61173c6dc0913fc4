// The colour item: constructor rules, comparison, and its block, archive and registry forms.
#include "PaletteTestSupport.h"

#include <zqcolor/ColorItem.h>

#include <chunkio32/DRIFF.h>
#include <chunkio32/TestDocument.h>
#include <classlib/Archive.h>
#include <classlib/MemFile.h>
#include <jv32/Settings.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using colortest::Rgb;

struct ItemCase {
    const char* what;
    DColorItem item;
    COLORREF color;
    int index;
};

TEST(ColorItem, ConstructorsSnapSearchAndKeepReservedValues)
{
    const ItemCase cases[] = {
        { "default", DColorItem(), 0, 0 },
        { "components snap to the nearest level", DColorItem(31, 32, 255), Rgb(0, 64, 255), 9 },
        { "components outside 0..255 clamp", DColorItem(300, -5, 100), Rgb(255, 0, 128), 102 },
        { "snapped colour", DColorItem(Rgb(200, 100, 50), 1), Rgb(192, 128, 64), 86 },
        { "unsnapped colour off the cube", DColorItem(Rgb(200, 100, 50), 0), Rgb(200, 100, 50), 0 },
        { "unsnapped cube colour", DColorItem(Rgb(128, 255, 64), 0), Rgb(128, 255, 64), 71 },
        { "no colour, snapped", DColorItem(0xFFFFFFFF, 1), 0xFFFFFFFF, 0 },
        { "reserved, unsnapped", DColorItem(0xFFFFFFFE, 0), 0xFFFFFFFE, 0 },
        { "high byte never found", DColorItem(0x01FF0000, 0), 0x01FF0000, 0 },
        { "high byte dropped when snapping", DColorItem(0x01FF0000, 1), Rgb(0, 0, 255), 4 },
        { "white", DColorItem(255, 255, 255), Rgb(255, 255, 255), 124 },
    };
    for (const ItemCase& c : cases) {
        EXPECT_EQ(c.item.m_crColor, c.color) << c.what;
        EXPECT_EQ(c.item.m_nIndex, c.index) << c.what;
        EXPECT_STREQ(c.item.m_strLibrary, "Default") << c.what;
    }
    // Every cube index names its own colour.
    for (int index = 0; index < zqcolor::kCubeSize; ++index)
        EXPECT_EQ(DColorItem(zqcolor::CubeColor(index), 0).m_nIndex, index);
}

TEST(ColorItem, EqualityCountsLibraryCaseColourAndIndex)
{
    DColorItem a(Rgb(0, 64, 0), 0);
    DColorItem b = a;
    EXPECT_TRUE(a == b);
    b.m_strLibrary = "default";
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    b = a;
    b.m_nIndex = 6;
    EXPECT_TRUE(a != b);
    EXPECT_EQ(static_cast<COLORREF>(a), Rgb(0, 64, 0));
}

TEST(ColorItem, ArchiveFormIsIndexColourAndString)
{
    DColorItem item(Rgb(0, 0, 255), 0);
    item.m_strLibrary = "Blues";
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
    }
    const std::string want = std::string("\x04\0\0\0\0\0\xFF\0\x05", 9) + "Blues";
    const DWORD length = static_cast<DWORD>(file.GetLength());
    BYTE* bytes = file.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), want);

    CMemFile in(bytes, length);
    DColorItem back;
    {
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_TRUE(back == item);
    free(bytes);
}

class ColorItemFiles : public chunkio32::testing::BlockDocumentTest {
protected:
    // Opens the document and reads `item` at the RIFF's level.
    void ReadItem(DColorItem& item)
    {
        ReadDocument([&](DRIFF& riff) { EXPECT_EQ(item.Open(riff), 1); });
    }
};

TEST_F(ColorItemFiles, BlocksRoundTripByteForByte)
{
    DColorItem item(Rgb(0, 64, 255), 0);
    item.m_strLibrary = "Blues";
    const std::string bytes = WriteDocument([&](DRIFF& riff) { EXPECT_EQ(item.Save(riff), 1); });
    const std::string blocks = std::string("Posi\4\0\0\0\x09\0\0\0", 12)
        + std::string("Colr\4\0\0\0\0\x40\xFF\0", 12) + std::string("Name\6\0\0\0Blues\0", 14);
    EXPECT_EQ(bytes.substr(12), blocks);

    DColorItem back;
    ReadItem(back);
    EXPECT_TRUE(back == item);
}

TEST_F(ColorItemFiles, EmptyNameIsOneZeroAndMissingBlocksLeaveMembers)
{
    DColorItem unnamed;
    unnamed.m_strLibrary = "";
    EXPECT_EQ(WriteDocument([&](DRIFF& riff) { unnamed.Save(riff); }).substr(36),
        std::string("Name\1\0\0\0\0\0", 10));

    // Only "Colr", and a "Posi" of the wrong length: the colour alone changes.
    WriteDocument([](DRIFF& riff) {
        const uint8_t wide[8] = { 7, 0, 0, 0, 0, 0, 0, 0 };
        riff.MakeBlock("Posi", wide, sizeof wide);
        const uint8_t color[4] = { 0x11, 0x22, 0x33, 0 };
        riff.MakeBlock("Colr", color, sizeof color);
    });
    DColorItem item(Rgb(255, 0, 0), 0);
    item.m_strLibrary = "Reds";
    ReadItem(item);
    EXPECT_EQ(item.m_crColor, Rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(item.m_nIndex, 100);
    EXPECT_STREQ(item.m_strLibrary, "Reds");
}

TEST_F(ColorItemFiles, RegistryFormsRoundTripAndStopAtTheFirstMissingValue)
{
    DColorItem item(Rgb(128, 255, 64), 0);
    item.m_strLibrary = "Greens";
    ASSERT_EQ(item.WriteKey(HKEY_PRODUCT_USER, "Colors\\Pen"), 1);
    DColorItem back;
    EXPECT_EQ(back.ReadKey(HKEY_PRODUCT_USER, "Colors\\Pen"), 1);
    EXPECT_TRUE(back == item);

    ASSERT_EQ(item.WriteDialogKey("Chart Colors", nullptr, HKEY_PRODUCT_USER), 1);
    DColorItem dialog;
    EXPECT_EQ(dialog.ReadDialogKey("Chart Colors", nullptr, HKEY_PRODUCT_USER), 1);
    EXPECT_TRUE(dialog == item);

    // "Color" missing: the index is taken, the rest stays.
    ASSERT_EQ(WriteKey(HKEY_PRODUCT_USER, "Colors\\Half", "Index", 42), 1);
    DColorItem half;
    EXPECT_EQ(half.ReadKey(HKEY_PRODUCT_USER, "Colors\\Half"), 0);
    EXPECT_EQ(half.m_nIndex, 42);
    EXPECT_EQ(half.m_crColor, 0u);
    EXPECT_STREQ(half.m_strLibrary, "Default");
}

} // namespace
