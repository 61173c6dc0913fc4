// Styled text lines recorded into metafiles, as a host copies them out, drawn by Inkscape,
// LibreOffice Draw and wmf2gd as we draw them.
#include "OutsidePlayback.h"

#include <zqtext32/TLine.h>

#include <envelope/DShapeSpline.h>
#include <tools/MetafileFrame.h>
#include <windows.h>

namespace {

using tooltest::RunTool;

class TextLineOutsidePlaybackTest : public tooltest::ToolFolderTest { };

// Records the line into an enhanced metafile of 480 x 160 pixels at 96 to the inch.
void RecordLine(DTLine& line, DShape* envelope, const std::filesystem::path& file)
{
    constexpr SIZE kSize { 480, 160 };
    const RECT frame { 0, 0, MulDiv(kSize.cx, 2540, 96), MulDiv(kSize.cy, 2540, 96) };
    HDC dc = CreateEnhMetaFileA(nullptr, file.c_str(), &frame, nullptr);
    ASSERT_TRUE(dc);
    tools::SetViewportOntoFrame(dc, frame);
    SetWindowExtEx(dc, kSize.cx, kSize.cy, nullptr);
    EXPECT_EQ(line.Draw(dc, 8, 8, kSize.cx - 16, kSize.cy - 16, envelope, nullptr, 0), 1);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_TRUE(emf);
    DeleteEnhMetaFile(emf);
}

TEST_F(TextLineOutsidePlaybackTest, OutsideProgramsDrawOurTextLines)
{
    DTLine plain("Pravane");
    plain.UpdateWidth();
    RecordLine(plain, nullptr, m_folder / "plain.emf");
    // A shadowed line bent through an arch: two planes of glyph polygons, warped.
    DTLine shadowed("Arch");
    shadowed.m_effect.nEffect = 51;
    shadowed.m_effect.nParam1 = 60;
    shadowed.m_effect.nParam2 = 30;
    shadowed.EffectDef();
    shadowed.SetPlaneColor(1, 1, RGB(255, 220, 80));
    shadowed.SetPlaneColor(2, 1, RGB(120, 120, 200));
    shadowed.UpdateWidth();
    POINT arch[12] = { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 530 }, { 1000, 770 },
        { 1000, 1000 }, { 670, 700 }, { 330, 700 }, { 0, 1000 }, { 0, 770 }, { 0, 530 } };
    DShapeSpline envelope(arch);
    RecordLine(shadowed, &envelope, m_folder / "arch.emf");
    std::vector<std::string> files { "plain.emf", "arch.emf" };
    for (const char* emf : { "plain.emf", "arch.emf" }) {
        const std::string wmf = std::filesystem::path(emf).stem().string() + "-emf.wmf";
        const auto run = RunTool("mftool", { "convert", emf, wmf }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        files.push_back(wmf);
    }
    for (const tooltest::OutsideComparison& c : tooltest::CompareOutsidePlayback(m_folder, files)) {
        SCOPED_TRACE(c.file + " drawn by " + tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_GE(c.likeness.overlap, 0.9);
        // wmf2gd draws the plain line's glyphs where we do, but stretched to a picture of an
        // aspect of its own (the line's faces are filled through clip regions).
        if (c.file != "plain-emf.wmf" || c.reader != tooltest::OutsideReader::Wmf2gd) {
            EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
        }
    }
}

} // namespace
