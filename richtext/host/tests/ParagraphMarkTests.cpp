// The reference host's paragraph marks: what the importers hand them (indents, list levels,
// bullets and numbers), where their lines start, and how they are stored.
#include <wordhost/WordHost.h>

#include <jvword32/DContext.h>
#include <testkit/TempFolderTest.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostMark, ReadsANumbersFormAndSuffixFromItsText)
{
    const struct {
        const char* text;
        int form;
        int suffix;
    } cases[] = {
        { "1.", 1, 1 },
        { "12)", 1, 2 },
        { "a.", 4, 1 },
        { "B)", 2, 2 },
        { "iv.", 0x10, 1 },
        { "XII", 8, 0 },
        { "i.", 0x10, 1 },
        { "c.", 4, 1 },
        { "", 1, 0 },
    };
    for (const auto& c : cases) {
        wordhost::Mark mark;
        std::string text = c.text;
        mark.ImportNumber(12, 0xFFFFFFFF, text.data());
        ASSERT_NE(mark.GetNumber(), nullptr) << c.text;
        EXPECT_EQ(mark.GetNumber()->GetFormat(), c.form) << c.text;
        EXPECT_EQ(mark.GetNumber()->GetSuffix(), c.suffix) << c.text;
        EXPECT_EQ(mark.GetBullet(), nullptr);
    }
}

TEST(HostMark, TakesABulletsShapeSizeAndColour)
{
    const struct {
        const char* text;
        int shape;
    } cases[] = { { "\x95", 1 }, { "\xB7", 1 }, { "o", 2 }, { "\xA7", 4 }, { nullptr, 1 } };
    for (const auto& c : cases) {
        wordhost::Mark mark;
        std::string text = c.text ? c.text : "";
        mark.ImportBullet(12, RGB(1, 2, 3), c.text ? text.data() : nullptr);
        auto* bullet = static_cast<wordhost::Bullet*>(mark.GetBullet());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->GetShape(), c.shape) << (c.text ? c.text : "(none)");
        EXPECT_EQ(bullet->width, 4);
        EXPECT_EQ(bullet->GetColor(nullptr), RGB(1, 2, 3));
    }
    // A bullet in the automatic colour shows in the window text colour.
    wordhost::Mark automatic;
    automatic.ImportBullet(30, 0xFFFFFFFF, nullptr);
    EXPECT_EQ(automatic.GetBullet()->GetColor(nullptr), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(static_cast<wordhost::Bullet*>(automatic.GetBullet())->width, 10);
}

TEST(HostMark, IndentsItsFirstLineAndMakesRoomForItsMarker)
{
    wordhost::Mark plain;
    plain.ImportIndent(-18, 36);
    EXPECT_EQ(plain.GetLeftIndent(0, 1), 18);
    EXPECT_EQ(plain.GetLeftIndent(1, 1), 36);
    plain.ImportIndent(-50, 36); // never left of the flow's edge
    EXPECT_EQ(plain.GetLeftIndent(0, 1), 0);
    plain.ImportIndent(20, 0);
    EXPECT_EQ(plain.GetLeftIndent(0, 1), 20);
    EXPECT_EQ(plain.GetLeftIndent(1, 1), 0);

    // A list paragraph hangs: its marker stands before the first line, whose text lines up with
    // the others at the left indent.
    wordhost::Mark listed;
    listed.ImportIndent(-18, 36);
    listed.ImportBullet(12, 0, nullptr);
    EXPECT_EQ(listed.GetLeftIndent(0, 1), 36);
    EXPECT_EQ(listed.GetLeftIndent(1, 1), 36);
    // Without an indent of its own a marker still has room before the text.
    wordhost::Mark numbered;
    std::string one = "1.";
    numbered.ImportNumber(12, 0, one.data());
    EXPECT_EQ(numbered.GetLeftIndent(0, 1), 36);
    numbered.ImportListLevel(2);
    EXPECT_EQ(numbered.GetListLevel(), 2);
    numbered.ImportListLevel(-1);
    EXPECT_EQ(numbered.GetListLevel(), 0);
}

std::vector<wordhost::Mark*> MarksOf(DWord& flow)
{
    std::vector<wordhost::Mark*> marks;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        if (auto* mark = dynamic_cast<wordhost::Mark*>(tree->GetAt(n)))
            marks.push_back(mark);
    }
    return marks;
}

class HostMarkBlocks : public testkit::TempFolderTest { };

TEST_F(HostMarkBlocks, StoreIndentsAndMarkersWithTheirLook)
{
    const std::string path = Posix("marks.wdc");
    {
        wordhost::Flow flow;
        wordhost::Mark* bulleted = flow.AddParagraph("bulleted");
        bulleted->ImportIndent(-18, 36);
        bulleted->ImportListLevel(1);
        bulleted->ImportBullet(24, RGB(200, 0, 0), nullptr);
        wordhost::Mark* numbered = flow.AddParagraph("numbered");
        std::string text = "b)";
        numbered->ImportNumber(15, 0xFFFFFFFF, text.data());
        ASSERT_TRUE(wordhost::WriteDocument(path, flow));
    }
    wordhost::Flow read;
    ASSERT_TRUE(wordhost::ReadDocument(path, read));
    const auto marks = MarksOf(read);
    ASSERT_EQ(marks.size(), 2u);
    wordhost::Mark* bulleted = marks[0];
    EXPECT_EQ(bulleted->Format().firstIndent, -18);
    EXPECT_EQ(bulleted->Format().leftIndent, 36);
    EXPECT_EQ(bulleted->GetListLevel(), 1);
    auto* bullet = static_cast<wordhost::Bullet*>(bulleted->GetBullet());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->width, 8);
    EXPECT_EQ(bullet->colour, RGB(200, 0, 0));
    wordhost::Mark* numbered = marks[1];
    auto* number = static_cast<wordhost::Number*>(numbered->GetNumber());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetFormat(), 4);
    EXPECT_EQ(number->GetSuffix(), 2);
    EXPECT_EQ(number->GetNumberHeight(nullptr), 15);
    ASSERT_TRUE(number->format.has_value());
    EXPECT_EQ(number->format->colour, wordhost::kAutomaticColour);
}

} // namespace
