// DRIFF: the block protocol of persistent classes and text blocks in 8-bit and 16-bit form.
#include "BlockFileFixture.h"

#include <chunkio32/DRIFF.h>
#include <pravane/kernel/CodePages.h>

namespace {

class DriffTest : public BlockFileTest {
protected:
    // A file of one LIST "TEXT" holding the given blocks, opened for reading.
    DRIFF OpenList(const std::string& children, int wideText)
    {
        std::string bytes = Bytes("LIST") + Le32(4 + children.size()) + "TEXT" + children;
        EXPECT_TRUE(OpenBytes(bytes));
        DRIFF riff { wideText, m_handle };
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("TEXT", &size), BIO_LIST);
        return riff;
    }
    // The protocol's text read: find, read the size found, exit in every case.
    static DWORD ReadText(DRIFF& riff, const char* name, std::string& text)
    {
        DWORD size = 0;
        DWORD result = riff.FindBlock(name, &size);
        if (result == BIO_DATA)
            result = riff.ReadTextBlock(text, static_cast<int>(size));
        riff.ExitFromBlock();
        return result;
    }
};

struct TextCase {
    const char* name;
    int wideText;
    std::string data;
    std::string want;
};

TEST_F(DriffTest, TextBlocks)
{
    const TextCase cases[] = {
        { "8-bit with its terminator", 0, Bytes("Hello\0"), "Hello" },
        { "8-bit without terminator", 0, "Hello", "Hello" },
        { "8-bit up to the first zero", 0, Bytes("He\0llo"), "He" },
        { "16-bit, two characters", 1, Bytes("H\0i\0"), "Hi" },
        { "16-bit of odd size", 1, Bytes("H\0i\0!"), "Hi" },
        { "16-bit to the ANSI page", 1, Bytes("\xe9\0t\0\xe9\0"), "\xe9t\xe9" },
        { "16-bit with terminator", 1, Bytes("O\0K\0\0\0"), "OK" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        DRIFF riff = OpenList(Block("Name", c.data), c.wideText);
        std::string text = "old";
        EXPECT_EQ(ReadText(riff, "Name", text), 0u);
        EXPECT_EQ(text, c.want);
        Close();
    }
}

TEST_F(DriffTest, DoubleByteTextFillsItsSize)
{
    ASSERT_TRUE(kernel::SetCodePages(932, 437));
    // U+65E5 U+672C: four bytes in code page 932, as many as the block holds.
    DRIFF riff = OpenList(Block("Name", Bytes("\xe5\x65\x2c\x67")), 1);
    std::string text;
    EXPECT_EQ(ReadText(riff, "Name", text), 0u);
    kernel::ResetCodePages();
    EXPECT_EQ(text, "\x93\xfa\x96\x7b");
}

TEST_F(DriffTest, FailedTextReadsGiveEmptyOrPartialText)
{
    DRIFF riff = OpenList(Block("Name", "Hello"), 0);
    DWORD size = 0;
    std::string text = "old";
    ASSERT_EQ(riff.FindBlock("Name", &size), BIO_DATA);
    // A size below the block's reads the start of it.
    EXPECT_EQ(riff.ReadTextBlock(text, 2), BIO_ERR_SHORTREAD);
    EXPECT_EQ(text, "He");
    EXPECT_EQ(riff.ReadTextBlock(text, 0), BIO_ERR_SHORTREAD);
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_EQ(riff.ReadTextBlock(text, -1), BIO_ERR_SHORTREAD);
    EXPECT_EQ(text, "");
    // A size past the block's reads what the block holds.
    EXPECT_EQ(riff.ReadTextBlock(text, 100), 0u);
    EXPECT_EQ(text, "Hello");
    ASSERT_EQ(riff.ExitFromBlock(), 0u);
    text = "old";
    EXPECT_EQ(riff.ReadTextBlock(text, 4), BIO_ERR_NOTDATA); // the LIST
    EXPECT_EQ(text, "");
}

TEST_F(DriffTest, GroupsRoundTripThroughTheProtocol)
{
    ASSERT_TRUE(Create());
    DRIFF riff { 0, m_handle };
    const LONG value = -2;
    const char name[] = "Anna";
    ASSERT_EQ(riff.OpenNewBlock("PLST", MMIO_CREATELIST), 0u);
    ASSERT_EQ(riff.MakeBlock("Valu", &value, sizeof value), 0u);
    ASSERT_EQ(riff.MakeBlock("Name", name, sizeof name), 0u);
    ASSERT_EQ(riff.CloseBlock(), 0u);
    Close();

    ASSERT_TRUE(Open(MMIO_READ));
    riff.m_hBIO = m_handle;
    DWORD size = 0;
    // A missing group costs one exit and leaves the level as it was.
    EXPECT_EQ(riff.FindBlock("NONE", &size), BIO_ERR_NOBLOCK);
    ASSERT_EQ(riff.ExitFromBlock(), 0u);
    ASSERT_EQ(riff.FindBlock("PLST", &size), BIO_LIST);
    LONG read = 0;
    ASSERT_EQ(riff.FindBlock("Valu", &size), BIO_DATA);
    EXPECT_EQ(riff.ReadBlock(&read, sizeof read), 0u);
    EXPECT_EQ(riff.ExitFromBlock(), 0u);
    EXPECT_EQ(read, value);
    std::string text;
    EXPECT_EQ(ReadText(riff, "Name", text), 0u);
    EXPECT_EQ(text, "Anna");
    // A missing value leaves the storage alone.
    EXPECT_EQ(riff.FindBlock("Miss", &size), BIO_ERR_ENDOFLIST);
    EXPECT_EQ(riff.ExitFromBlock(), 0u);
    EXPECT_EQ(riff.ExitFromBlock(), 0u);
    EXPECT_EQ(riff.ExitFromBlock(), BIO_ERR_NOTOPEN);
}

TEST(Driff, TwoMembersInOrder)
{
    static_assert(std::is_standard_layout_v<DRIFF>);
    static_assert(offsetof(DRIFF, m_bWideText) == 0);
    static_assert(offsetof(DRIFF, m_hBIO) == sizeof(void*));
    static_assert(sizeof(DRIFF) == 2 * sizeof(void*));
}

} // namespace
