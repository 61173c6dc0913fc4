// Drawing a styled text line, read back from a recording metafile: the order of the planes, the
// background, the outline-only form and the pen widths.
#include <zqtext32/TLine.h>

#include <envelope/DShapeSpline.h>
#include <pravane/kernel/ByteOrder.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// One filled figure of the recording: the brush it was filled with and its left bound.
struct Figure {
    COLORREF brush; // kNoColor for a hollow or stock brush
    LONG left;
    UINT penWidth;
    bool operator==(const Figure&) const = default;
};

// Draws the line into an enhanced recording and lists its polygons in order.
std::vector<Figure> Record(DTLine& line, int outlineOnly = 0, DShape* envelope = nullptr)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(line.Draw(dc, 0, 0, 1000, 200, envelope, nullptr, outlineOnly), 1);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);

    std::vector<Figure> figures;
    COLORREF brush = kNoColor;
    UINT pen = 0;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t type = kernel::LoadLE<uint32_t>(&bytes[at]);
        const uint32_t size = kernel::LoadLE<uint32_t>(&bytes[at + 4]);
        if (size < 8 || at + size > bytes.size())
            break;
        const BYTE* record = &bytes[at];
        if (type == EMR_CREATEBRUSHINDIRECT)
            brush = kernel::LoadLE<uint32_t>(record + 12) == BS_SOLID ? kernel::LoadLE<uint32_t>(record + 16)
                                                                      : kNoColor;
        else if (type == EMR_CREATEPEN)
            pen = kernel::LoadLE<uint32_t>(record + 16);
        else if (type == EMR_SELECTOBJECT
            && kernel::LoadLE<uint32_t>(record + 8) == (0x80000000u | NULL_BRUSH))
            brush = kNoColor;
        else if (type == EMR_POLYGON || type == EMR_POLYGON16 || type == EMR_POLYPOLYGON
            || type == EMR_POLYPOLYGON16)
            figures.push_back({ brush, static_cast<LONG>(kernel::LoadLE<uint32_t>(record + 8)), pen });
        at += size;
    }
    return figures;
}

TEST(TLineDraw, ShadowsToTheLeftGoBackToFrontAndFacesLast)
{
    DTLine line("IL");
    line.m_effect.nEffect = 11;
    line.m_effect.nParam1 = -40;
    line.m_effect.nParam2 = 50;
    line.EffectDef();
    line.SetPlaneColor(1, 1, kRed);
    line.SetPlaneColor(2, 1, kBlue);
    const std::vector<Figure> figures = Record(line);
    ASSERT_EQ(figures.size(), 4u); // the background has neither colour, so none
    // The shadow of L, then of I; then the faces of I and L.
    EXPECT_EQ(figures[0].brush, kBlue);
    EXPECT_EQ(figures[1].brush, kBlue);
    EXPECT_GT(figures[0].left, figures[1].left);
    EXPECT_EQ(figures[2].brush, kRed);
    EXPECT_EQ(figures[3].brush, kRed);
    EXPECT_LT(figures[2].left, figures[3].left);
}

TEST(TLineDraw, CubesDrawEachCharacterWhole)
{
    DTLine line("IL");
    line.m_effect = { 7, { 1, 0, 0, 0 }, 40, -40, 0, 0 };
    std::vector<COLORREF> want;
    for (int plane = 1; plane <= 6; ++plane) {
        line.SetPlaneColor(plane, 1, static_cast<COLORREF>(plane * 0x10));
        want.insert(want.begin(), static_cast<COLORREF>(plane * 0x10)); // planes 6 down to 1
    }
    const std::vector<Figure> figures = Record(line);
    ASSERT_EQ(figures.size(), 12u);
    for (size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(figures[i].brush, want[i % 6]) << i;
}

TEST(TLineDraw, BackgroundOutlineOnlyAndPenWidths)
{
    DTLine spaces("   ");
    spaces.SetPlaneColor(0, 1, kBlue);
    std::vector<Figure> figures = Record(spaces);
    ASSERT_EQ(figures.size(), 1u); // the background through the envelope, nothing else
    EXPECT_EQ(figures[0].brush, kBlue);

    DTLine line("I");
    line.m_effect.nEffect = 2;
    line.m_effect.nParam1 = 10;
    line.SetPlaneColor(0, 1, kBlue);
    line.m_aWidths[1] = 151;
    line.m_aWidths[2] = 151;
    figures = Record(line);
    ASSERT_EQ(figures.size(), 3u);
    // 151 ten-thousandths of the 200-unit side.
    EXPECT_EQ(figures[2].penWidth, 3u);
    figures = Record(line, 1);
    ASSERT_EQ(figures.size(), 3u); // the background and the planes as black outlines
    for (const Figure& figure : figures)
        EXPECT_EQ(figure.brush, kNoColor);
}

TEST(TLineDraw, DepthSidesAndEnvelopes)
{
    DTLine line("L");
    line.m_effect = { 5, { 1, 0, 0, 0 }, 20, 20, 0, 0 };
    line.SetPlaneColor(2, 1, 0x808080);
    const std::vector<Figure> block = Record(line);
    // Six sides of the L's outline, shaded, then the face.
    ASSERT_GT(block.size(), 6u);
    EXPECT_NE(block.front().brush, kNoColor);

    POINT arch[12] = { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 530 }, { 1000, 770 },
        { 1000, 1000 }, { 670, 700 }, { 330, 700 }, { 0, 1000 }, { 0, 770 }, { 0, 530 } };
    DShapeSpline envelope(arch);
    DTLine plain("I");
    const std::vector<Figure> warped = Record(plain, 0, &envelope);
    ASSERT_EQ(warped.size(), 1u);
}

TEST(TLineDraw, StoredExtremesDrawWithoutOverflow)
{
    // Effect words as a document may hold them; the sanitizer build checks the arithmetic. The
    // line is drawn onto a bitmap: its points may lie anywhere.
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 64, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const int extremes[] = { INT_MIN, -5000, 5000, INT_MAX };
    for (int base = 0; base < 10; ++base) {
        for (int value : extremes) {
            SCOPED_TRACE(testing::Message() << "base " << base << " value " << value);
            DTLine line("Ab");
            line.m_effect = { 70 + base, { 1, 0, 0, 0 }, value, value / -2, value, value };
            line.m_aWidths.fill(65535);
            EXPECT_EQ(line.Draw(dc, 0, 0, 64, 32, nullptr, nullptr, 0), 1);
        }
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
