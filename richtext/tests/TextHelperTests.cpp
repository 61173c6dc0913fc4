// The exported helpers: Sign, PtInRect, the character copies and counting over code pages
// 1252 and 932, and the engine's strings.
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/CodePages.h>
#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#undef MessageBox // the ANSI alias hides the log's event kind of that name

TEST(TextHelpers, SignAndPtInRect)
{
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-5), -1);
    EXPECT_EQ(Sign(7), 1);
    struct Case {
        RECT rect;
        POINT point;
        int inside;
    };
    const Case cases[] = {
        { { 10, 10, 0, 0 }, { 0, 0 }, 1 },
        { { 10, 10, 0, 0 }, { 10, 10 }, 1 },
        { { 10, 10, 0, 0 }, { 5, 5 }, 1 },
        { { 10, 10, 0, 0 }, { 11, 5 }, 0 },
        { { 0, 0, 10, 10 }, { 5, -1 }, 0 },
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ',' << c.point.y);
        EXPECT_EQ(PtInRect(&c.rect, &c.point), c.inside);
    }
    EXPECT_EQ(PtInRect(nullptr, nullptr), 0);
}

TEST(TextHelpers, CharToAnsiCopiesCountOrWholeText)
{
    char target[16];
    EXPECT_EQ(CharToAnsi("abcdef", target, 3), 3);
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(AnsiToChar("abcdef", target, -1), 6);
    EXPECT_STREQ(target, "abcdef");
}

class DoubleByteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kernel::SetCodePages(932, 932)); }
    void TearDown() override { kernel::ResetCodePages(); }
};

TEST_F(DoubleByteTest, GetCharsNumberCountsDoubleByteCharactersOnce)
{
    // Two double-byte characters (trail bytes in the lead range) and one letter.
    const char text[] = "\x82\xa0\x88\x9f"
                        "a";
    EXPECT_EQ(GetCharsNumber(text, 5), 3);
    EXPECT_EQ(GetCharsNumber(text, 100), 3); // stops at the terminator
    EXPECT_EQ(GetCharsNumber(text, 2), 1);
    EXPECT_EQ(GetCharsNumber(text, 3), 2); // a lead byte cut off by the count is one character
    EXPECT_EQ(GetCharsNumber(text, -1), 3);
    EXPECT_EQ(GetCharsNumber(nullptr, 5), 0);
}

TEST(TextHelpers, GetCharsNumberInASingleBytePageCountsBytes)
{
    EXPECT_EQ(GetCharsNumber("\x82\xa0\x88\x9f"
                             "a",
                  5),
        5);
}

TEST(TextHelpers, ActionNamesComeFromTheEngineModule)
{
    EXPECT_EQ(richtext::LoadEngineString(IDS_ACTION_TYPING), "Typing");
    EXPECT_EQ(richtext::LoadEngineString(IDS_ACTION_DRAG_DROP), "Drag/Drop");
    EXPECT_EQ(richtext::LoadEngineString(430), ""); // there is no entry 430
    EXPECT_EQ(richtext::LoadEngineString(IDS_ACTION_TYPING, 4), "Typ");
}

TEST(TextHelpers, MessageBoxesTakeTheirTextsFromTheEngine)
{
    testkit::ClearUiLog();
    testkit::ModalScript script;
    script.AnswerMessageBox(IDNO);
    EXPECT_EQ(richtext::EngineMessageBox(nullptr, IDS_ACTION_DELETE, IDS_ACTION_CUT, MB_YESNO), IDNO);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Delete");
    EXPECT_EQ(boxes[0].caption, "Cut");
}
