// Boxes: alignment and level rules, measuring, resizing in every view, and their blocks.
#include "TestHost.h"

#include <chunkio32/DRIFF.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

using testhost::Box;

// Alignment and level constrain each other, so the order of the setters matters: setting an
// alignment such as 17 drops the level to 0, while -2 stands for unset.
TEST(Box, AlignmentAndLevelRules)
{
    Box box;
    EXPECT_EQ(box.GetAlign(0), 18);
    box.SetAlign(19);
    EXPECT_EQ(box.GetAlign(1), 18); // unknown values are ignored
    box.SetLevel(3);
    box.SetAlign(-2);
    EXPECT_EQ(box.GetLevel(), 3); // unset keeps the level
    // With argument 0 an unset alignment reads as the default 18; the table below passes 1, which
    // reports the stored -2 itself.
    EXPECT_EQ(box.GetAlign(0), 18);
    box.SetAlign(17);
    EXPECT_EQ(box.GetLevel(), 0);

    struct Case {
        BOX_ALIGN align;
        BOX_LEVEL level;
        BOX_ALIGN wantAlign;
        BOX_LEVEL wantLevel;
    };
    // The level is set last. Level 6 unsets alignment 34 but leaves 68 alone, and level 17 is
    // refused, so that row keeps 34 and level 0.
    const Case cases[] = {
        { 34, 6, -2, 6 },
        { 68, 6, 68, 6 },
        { 34, 1, -2, 1 },
        { 34, 17, 34, 0 },
        { 20, 2, 20, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << " level " << c.level);
        Box b;
        b.SetAlign(c.align);
        b.SetLevel(c.level);
        EXPECT_EQ(b.GetAlign(1), c.wantAlign);
        EXPECT_EQ(b.GetLevel(), c.wantLevel);
    }
}

TEST(Box, ContainersAcceptLevelledBoxesOnly)
{
    DBlockBox container; // level 1
    Box plain;
    Box levelled;
    levelled.SetLevel(2);
    testhost::Text text;
    EXPECT_EQ(plain.CanInsert(&levelled), 0); // no level: not a container
    plain.SetLevel(2);
    EXPECT_EQ(plain.CanInsert(&levelled), 1);
    EXPECT_EQ(plain.CanInsert(&text), 0);
    // A box left at level 0 is refused just as text is, although it is a box.
    Box inlineBox;
    EXPECT_EQ(plain.CanInsert(&inlineBox), 0);
}

TEST(Box, MeasuringAndResizingInEveryView)
{
    // Declared before the views, so it is destroyed after them.
    testhost::Flow flow;
    testhost::View first;
    testhost::View second;
    first.AttachWord(&flow, 0, nullptr);
    second.AttachWord(&flow, 0, nullptr);
    flow.AddParagraph();
    Box* box = flow.AddBox({ 100, 50 }, 18);
    DMetrics m;
    box->GetMetrics(WP_METRICS_LAZY, first.GetDC(), 1, 0, &m);
    EXPECT_EQ(m.width, 100);
    EXPECT_EQ(m.ascent, 50);
    EXPECT_EQ(box->GetLogSize().cx, 100);
    // Only the first view was measured above, yet the new height must reach the records of both; a
    // stale one would still say 50.
    box->SetLogSize(100, 80, 1, 1);
    for (int id = 0; id < 2; ++id) {
        ASSERT_NE(box->GetMetricsOf(id), nullptr);
        EXPECT_EQ(box->GetMetricsOf(id)->ownHeight, 80);
    }
    Box loose;
    loose.SetLogSize(5, 5, 1, 1); // in no flow: nothing
    EXPECT_EQ(loose.GetLogSize().cx, 0);
}

class BoxBlocks : public testkit::TempFolderTest { };

TEST_F(BoxBlocks, UnsetAlignmentAndLevelRoundTrip)
{
    const std::string path = Posix("box.riff");
    Box saved;
    saved.SetLevel(6); // unsets the alignment
    {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
        DRIFF riff { 0, file };
        riff.OpenNewBlock("TEST", MMIO_CREATERIFF);
        EXPECT_EQ(saved.DBox::Save(riff, 0), 1);
        riff.CloseBlock();
        BIO_CloseFile(file);
    }
    Box read;
    // A set alignment that Open must replace with the unset one, not merely leave alone.
    read.SetAlign(33);
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    DRIFF riff { 0, file };
    DWORD size = 0;
    riff.FindBlock("TEST", &size);
    EXPECT_EQ(read.DBox::Open(riff), 1);
    EXPECT_EQ(riff.ExitFromBlock(), 0u);
    BIO_CloseFile(file);
    // Argument 1 is needed here, since 0 would show 18 for an unset alignment.
    EXPECT_EQ(read.GetAlign(1), -2);
    EXPECT_EQ(read.GetLevel(), 6);
}
