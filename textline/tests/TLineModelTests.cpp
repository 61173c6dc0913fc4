// The styled text line's model: defaults, effect parameters, alignment, colours, comparison and
// copying by masks.
#include <zqtext32/TLine.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF kGrey(int level)
{
    return static_cast<COLORREF>(level | level << 8 | level << 16);
}

TEST(TLineModel, DefaultsComeFromTheLibraryStrings)
{
    DTLine line;
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(line.GetEffectNumber(), 0);
    EXPECT_EQ(line.m_effect.nReserved[0], 1);
    EXPECT_STREQ(line.m_lf.lfFaceName, "Arial");
    EXPECT_EQ(line.m_nAlign, 0x21u);
    EXPECT_EQ(line.m_nSpacing, 5);
    EXPECT_EQ(line.m_nScale, 10000);
    EXPECT_EQ(line.m_rcEm.right, 10000);
    for (WORD width : line.m_aWidths)
        EXPECT_EQ(width, 1);
    // The default colour set, snapped to the cube: no background, a white face with a black
    // outline, grey planes behind it.
    const COLORREF want[14] = { kNoColor, kNoColor, 0, kGrey(255), 0, kGrey(192), 0, kGrey(192), 0,
        kGrey(192), 0, kGrey(128), 0, kGrey(64) };
    for (int entry = 0; entry < 14; ++entry)
        EXPECT_EQ(line.m_aColors[entry].m_crColor, want[entry]) << "entry " << entry;
    EXPECT_EQ(line.m_aColors[19], DColorItem());
    EXPECT_EQ(std::strcmp(line.GetRuntimeClass()->m_lpszClassName, "DTLine"), 0);
    EXPECT_EQ(line.GetRuntimeClass()->m_wSchema, 0xFFFFu);
}

TEST(TLineModel, PlaneCountsFollowTheBaseEffect)
{
    const int want[10] = { 1, 2, 2, 1, 1, 2, 2, 6, 3, 3 };
    DTLine line;
    for (int effect = 0; effect < 100; ++effect) {
        line.m_effect.nEffect = effect;
        EXPECT_EQ(line.GetBaseEffect(), effect % 10);
        EXPECT_EQ(line.GetModeEffect(), effect / 10);
        EXPECT_EQ(line.GetEffectPlaneCount(), want[effect % 10]) << effect;
    }
    line.m_effect.nEffect = -3; // a stored number outside the table draws one plane
    EXPECT_EQ(line.GetEffectPlaneCount(), 1);
}

struct EffectDefCase {
    int effect;
    int p3, p4; // after EffectDef, from 7 and 9
};

TEST(TLineModel, EffectDefDerivesTheThirdAndFourthParameters)
{
    // m_rcEm.bottom = 7500 of 10000 gives a = 150 - 100 = 50.
    const EffectDefCase cases[] = {
        { 11, 85, 9 }, { 21, 50, 9 }, { 31, 0, 9 }, { 41, -50, 9 }, { 51, -85, 9 }, { 81, 7, 9 },
        { 13, 0, 50 }, // mode 1 hands rotation to mode 2
        { 23, 0, 50 }, { 33, 0, 0 }, { 43, 0, -50 }, { 53, 7, 9 }, { 14, 85, 1 }, { 24, 50, 1 }, { 34, 0, 1 },
        { 44, -50, 1 }, { 54, -85, 1 }, { 16, 85, 9 }, { 56, 85, 9 }, { 96, 50, 9 }, { 18, 85, 9 },
        { 98, 50, 9 }, { 61, 7, 9 }, { 71, 7, 9 }, // modes 6 and 7 change nothing
        { 12, 7, 9 }, { 15, 7, 9 }, { 17, 7, 9 }, { 19, 7, 9 }, { 10, 7, 9 }, // never changed
        { 101, 7, 9 }, // a mode past 9
    };
    for (const EffectDefCase& c : cases) {
        SCOPED_TRACE(c.effect);
        DTLine line;
        line.m_rcEm.bottom = 7500;
        line.m_effect.nEffect = c.effect;
        line.m_effect.nParam3 = 7;
        line.m_effect.nParam4 = 9;
        line.EffectDef();
        EXPECT_EQ(line.m_effect.nParam3, c.p3);
        EXPECT_EQ(line.m_effect.nParam4, c.p4);
    }
}

TEST(TLineModel, AlignmentSettersKeepTheCentreAndGettersRankTheBits)
{
    DTLine line;
    EXPECT_EQ(line.SetAlign(0), 1);
    EXPECT_EQ(line.GetAlign(), 0u);
    EXPECT_EQ(line.GetAlignHor(), 0u);
    EXPECT_EQ(line.SetAlignHor(TLA_LEFT), 1);
    EXPECT_EQ(line.GetAlign(), 0x22u); // the vertical centre added
    EXPECT_EQ(line.SetAlignHor(TLA_RIGHT), 1);
    EXPECT_EQ(line.GetAlign(), 0x24u);
    EXPECT_EQ(line.SetAlignHor(TLA_CENTER), 1);
    EXPECT_EQ(line.GetAlign(), 0x21u);
    EXPECT_EQ(line.SetAlignHor(TLA_LEFT), 1);
    EXPECT_EQ(line.GetAlign(), 0x23u); // the centre bit stays with the side
    EXPECT_EQ(line.GetAlignHor(), TLA_LEFT);
    EXPECT_EQ(line.SetAlignHor(0x40), 0); // no horizontal bit: nothing changes
    EXPECT_EQ(line.GetAlign(), 0x23u);
    EXPECT_EQ(line.SetAlignVer(TLA_BOTTOM), 1);
    EXPECT_EQ(line.GetAlign(), 0x33u);
    EXPECT_EQ(line.GetAlignVer(), TLA_BOTTOM);
    EXPECT_EQ(line.SetAlignVer(TLA_TOP), 1);
    EXPECT_EQ(line.GetAlignVer(), TLA_TOP);
    EXPECT_EQ(line.SetAlign(0), 1);
    EXPECT_EQ(line.SetAlignVer(TLA_TOP), 1);
    EXPECT_EQ(line.GetAlign(), 0x09u); // the horizontal centre added
    EXPECT_EQ(line.SetAlign(TLA_RIGHT | TLA_BOTTOM), 1);
    EXPECT_EQ(line.GetAlignHor(), TLA_RIGHT);
    EXPECT_EQ(line.GetAlignVer(), TLA_BOTTOM);
}

TEST(TLineModel, PlaneColoursAndTheirOverrides)
{
    DTLine line;
    line.SetPlaneColor(1, 1, 0x123456);
    EXPECT_EQ(line.GetPlaneColorItem(1, 1).m_crColor, 0x123456u); // not snapped
    EXPECT_EQ(line.GetPlaneColor(1, 1, nullptr, 0), 0x123456u);
    EXPECT_EQ(line.GetPlaneColor(1, 1, nullptr, 1), kNoColor); // outline only: no fill
    EXPECT_EQ(line.GetPlaneColor(0, 0, nullptr, 1), 0u); // and black outlines
    // The HLS change is the fifth word of the host's record: +50 % lightness makes black grey.
    DWORD change[8] = {};
    change[4] = 50u << 8;
    EXPECT_NE(line.GetPlaneColor(1, 0, change, 0), 0u);
    EXPECT_EQ(line.GetPlaneColor(0, 0, change, 0), kNoColor); // none stays none
    // Entries outside the planes are none and are not written.
    EXPECT_EQ(line.GetPlaneColor(10, 0, nullptr, 0), kNoColor);
    line.SetPlaneColor(-1, 0, 0);
    line.SetPlaneColorItem(3, 2, DColorItem());
}

TEST(TLineModel, CompareReportsWhatDiffersWithinTheComparedPlanes)
{
    DTLine line("Abc"); // measured, as copies are: the font's height is then set
    line.m_effect.nEffect = 1;
    DTLine copy;
    copy.Copy(&line, TLM_STORED);
    EXPECT_EQ(line.Compare(&copy), 0u);
    EXPECT_TRUE(line == copy);

    copy.SetPlaneColor(9, 1, 0x0000FF); // beyond planes 0..2 of a shadow
    EXPECT_EQ(line.Compare(&copy), 0u);
    copy.SetPlaneColor(2, 1, 0x0000FF);
    copy.m_nSpacing = 9;
    copy.m_aWidths[4] = 3;
    copy.m_bVertical = 1;
    copy.m_lf.lfItalic = 1;
    EXPECT_EQ(line.Compare(&copy), TLM_COLORS | TLM_SPACING | TLM_WIDTHS | TLM_VERTICAL | TLM_FONT);
    copy.Copy(&line, TLM_STORED);
    copy.m_strText = "Abd";
    copy.m_nAlign = 2;
    copy.m_effect.nReserved[3] = 4;
    EXPECT_EQ(line.Compare(&copy), TLM_TEXT | TLM_ALIGN | TLM_EFFECT);
    EXPECT_FALSE(line == copy);
    // operator== also counts what Compare leaves out.
    copy.Copy(&line, TLM_STORED);
    copy.m_nReserved = 1;
    EXPECT_EQ(line.Compare(&copy), 0u);
    EXPECT_FALSE(line == copy);
}

TEST(TLineModel, CopyTakesWhatTheMaskSelects)
{
    DTLine source("\x01\x02Xyzw");
    source.m_nSpacing = 20;
    source.m_nAlign = 0x12;
    source.m_bVertical = 1;
    std::strcpy(source.m_lf.lfFaceName, "Courier New");
    source.m_lf.lfWeight = 700;
    source.m_aWidths.fill(40);
    source.m_effect.nEffect = 7;
    source.SetPlaneColor(1, 0, 0x00FF00);
    source.UpdateWidth();

    DTLine line;
    line.m_strText = "ab";
    line.Copy(&source, TLM_THREE_CHARS | TLM_TEXT | TLM_FIRST_CHAR);
    EXPECT_STREQ(line.m_strText, "abXyz"); // three printable characters appended

    line.Copy(&source, TLM_FIRST_CHAR | TLM_TEXT);
    EXPECT_STREQ(line.m_strText, "X");
    DTLine controls("\x01\x02");
    line.Copy(&controls, TLM_FIRST_CHAR);
    EXPECT_STREQ(line.m_strText, "A");

    line.Copy(&source, TLM_ALIGN | TLM_FACE);
    EXPECT_EQ(line.m_nAlign, 0x12u);
    EXPECT_EQ(line.m_bVertical, 0);
    EXPECT_STREQ(line.m_lf.lfFaceName, "Courier New");
    EXPECT_EQ(line.m_lf.lfWeight, 0); // only the face name
    line.Copy(&source, TLM_VERTICAL | TLM_FONT | TLM_SPACING);
    EXPECT_EQ(line.m_bVertical, 1);
    EXPECT_EQ(line.m_lf.lfWeight, 700);
    EXPECT_EQ(line.m_nSpacing, 20);
    EXPECT_EQ(line.Compare(&source), TLM_TEXT | TLM_WIDTHS | TLM_EFFECT | TLM_COLORS);

    line.Copy(&source, TLM_WIDTHS | TLM_EFFECT | TLM_COLORS);
    EXPECT_EQ(line.Compare(&source), TLM_TEXT);

    DTLine assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    DTLine constructed(&source);
    EXPECT_TRUE(constructed == source);
}

TEST(TLineModel, AspectOfTheTextBlock)
{
    DTLine line;
    EXPECT_EQ(line.EvaluateAspect(nullptr, nullptr, nullptr), 0.0f);
    line.m_strText = "ab";
    line.m_aAdvance = { 4000, 6000 };
    line.m_rcEm = { 0, 1000, 6000, 6000 };
    // (4000 + 6000 + 500) / 5000
    EXPECT_FLOAT_EQ(line.EvaluateAspect(nullptr, nullptr, nullptr), 2.1f);
    line.m_bVertical = 1;
    // 6000 / (2 * 5000 + 500)
    EXPECT_FLOAT_EQ(line.EvaluateAspect(nullptr, nullptr, nullptr), 6000.0f / 10500.0f);
    line.m_rcEm = { 0, 10000, 0, 0 }; // spaces only: no height
    EXPECT_EQ(line.EvaluateAspect(nullptr, nullptr, nullptr), 0.0f);
}

} // namespace
