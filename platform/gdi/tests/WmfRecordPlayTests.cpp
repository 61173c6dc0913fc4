// Windows metafiles recorded and played: every drawing family gives the same pixels played from
// a metafile as drawn directly, also after re-recording into a second metafile.
#include "MetafileDrawCases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace metafile_cases;

std::vector<uint32_t> DrawnDirectly(const DrawCase& c)
{
    Canvas canvas;
    c.draw(canvas.dc());
    return canvas.Pixels();
}

HMETAFILE Record(void (*draw)(HDC))
{
    HDC meta = CreateMetaFileA(nullptr);
    draw(meta);
    return CloseMetaFile(meta);
}

std::vector<uint32_t> Played(HMETAFILE hmf)
{
    Canvas canvas;
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), hmf));
    return canvas.Pixels();
}

TEST(WmfRecordPlay, PlayingGivesThePixelsOfDrawingDirectly)
{
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> direct = DrawnDirectly(c);
        ASSERT_GT(std::count_if(direct.begin(), direct.end(), [](uint32_t p) { return p != 0xFFFFFF; }), 20);
        HMETAFILE hmf = Record(c.draw);
        ASSERT_TRUE(hmf);
        EXPECT_EQ(Played(hmf), direct);

        // Played into a second metafile, the records are written again under its own table.
        HDC again = CreateMetaFileA(nullptr);
        EXPECT_TRUE(PlayMetaFile(again, hmf));
        HMETAFILE copy = CloseMetaFile(again);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Played(copy), direct);
        DeleteMetaFile(copy);
        DeleteMetaFile(hmf);
    }
}

// Playback leaves the target as it found it: its state restored, the objects made deleted.
TEST(WmfRecordPlay, PlaybackRestoresTheTargetsState)
{
    HMETAFILE hmf = Record([](HDC dc) {
        SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(1, 2, 3)));
        SetMapMode(dc, MM_LOMETRIC);
        SetTextColor(dc, RGB(9, 9, 9));
        SaveDC(dc); // left unbalanced
        IntersectClipRect(dc, 0, 0, 5, 5);
    });
    Canvas canvas;
    HDC dc = canvas.dc();
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    EXPECT_TRUE(PlayMetaFile(dc, hmf));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    RECT box {};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, kSide);
    DeleteMetaFile(hmf);
}

// What a recording DC answers: a metafile device the size of the screen, with its mapping
// calls held (and recorded) but nothing drawn.
TEST(WmfRecordPlay, RecordingDCAnswersAsAMetafileDevice)
{
    HDC meta = CreateMetaFileA(nullptr);
    EXPECT_EQ(GetObjectType(meta), static_cast<DWORD>(OBJ_METADC));
    EXPECT_EQ(GetDeviceCaps(meta, TECHNOLOGY), DT_METAFILE);
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowExtEx(meta, 100, -50, nullptr);
    SIZE ext {};
    GetWindowExtEx(meta, &ext);
    EXPECT_EQ(ext.cx, 100);
    EXPECT_EQ(ext.cy, -50);
    RECT box {};
    EXPECT_NE(GetClipBox(meta, &box), ERROR);
    EXPECT_EQ(GetPixel(meta, 0, 0), CLR_INVALID);
    SIZE text {};
    EXPECT_TRUE(GetTextExtentPoint32A(meta, "abc", 3, &text));
    EXPECT_GT(text.cx, 0);
    DeleteMetaFile(CloseMetaFile(meta));
    EXPECT_EQ(CloseMetaFile(CreateCompatibleDC(nullptr)), nullptr);
}

} // namespace
