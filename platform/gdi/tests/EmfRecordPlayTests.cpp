// Enhanced metafiles recorded and played: the drawing families give the same pixels played from
// a metafile as drawn directly; the header describes what was recorded; files are written when
// the recording closes.
#include "MetafileDrawCases.h"

#include <win32/Files.h>
#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace metafile_cases;

// Families the recorder cannot write yet: pattern brushes (and the focus frame drawn with one)
// and blits that read a source DC.
const std::set<std::string> kNotYetRecorded { "fills, frames and edges", "pattern brushes", "blits" };

HENHMETAFILE Record(void (*draw)(HDC), const RECT* frame = nullptr, const char* file = nullptr)
{
    HDC meta = CreateEnhMetaFileA(nullptr, file, frame, nullptr);
    EXPECT_TRUE(meta);
    draw(meta);
    return CloseEnhMetaFile(meta);
}

std::vector<uint32_t> Played(HENHMETAFILE hemf)
{
    Canvas canvas;
    EXPECT_TRUE(PlayEnhMetaFile(canvas.Dc(), hemf, nullptr));
    return canvas.Pixels();
}

ENHMETAHEADER HeaderOf(HENHMETAFILE hemf)
{
    ENHMETAHEADER header {};
    EXPECT_EQ(GetEnhMetaFileHeader(hemf, sizeof header, &header), sizeof header);
    return header;
}

TEST(EmfRecordPlay, PlayingGivesThePixelsOfDrawingDirectly)
{
    for (const DrawCase& c : kDrawCases) {
        if (kNotYetRecorded.count(c.name))
            continue;
        SCOPED_TRACE(c.name);
        Canvas direct;
        c.draw(direct.Dc());
        HENHMETAFILE hemf = Record(c.draw);
        ASSERT_TRUE(hemf);
        EXPECT_EQ(Played(hemf), direct.Pixels());
        DeleteEnhMetaFile(hemf);
    }
}

// The header: bounds of what was drawn in the reference device's pixels (inclusive), the frame
// as given, the records and bytes counted, and the table's slots with slot 0.
TEST(EmfRecordPlay, HeaderDescribesTheRecording)
{
    const RECT frame { 0, 0, 2000, 1000 };
    HENHMETAFILE hemf = Record(
        [](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
            HGDIOBJ old = SelectObject(dc, pen);
            Rectangle(dc, 10, 20, 50, 60);
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
            SelectObject(dc, brush);
            MoveToEx(dc, 5, 30, nullptr);
            LineTo(dc, 70, 40);
            SelectObject(dc, old);
            DeleteObject(pen);
        },
        &frame);
    ASSERT_TRUE(hemf);
    const ENHMETAHEADER h = HeaderOf(hemf);
    EXPECT_EQ(h.iType, static_cast<DWORD>(EMR_HEADER));
    EXPECT_EQ(h.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
    EXPECT_EQ(h.rclBounds.left, 5);
    EXPECT_EQ(h.rclBounds.top, 20);
    EXPECT_EQ(h.rclBounds.right, 70);
    EXPECT_EQ(h.rclBounds.bottom, 59);
    EXPECT_EQ(h.rclFrame.right, 2000);
    EXPECT_EQ(h.rclFrame.bottom, 1000);
    EXPECT_EQ(h.nBytes, GetEnhMetaFileBits(hemf, 0, nullptr));
    EXPECT_EQ(h.nHandles, 3); // slot 0, the pen's, the brush's
    // Header; create and select the pen; rectangle; stock brush; create and select the brush;
    // move; line; select the stock pen; delete the pen; end.
    EXPECT_EQ(h.nRecords, 12u);

    // Each record's type once, in order, as an enumeration sees them.
    std::vector<DWORD> types;
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(EnumEnhMetaFile(
        screen, hemf,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
            reinterpret_cast<std::vector<DWORD>*>(p)->push_back(r->iType);
            return 1;
        },
        &types, nullptr));
    DeleteDC(screen);
    const std::vector<DWORD> expected { EMR_HEADER, EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_RECTANGLE,
        EMR_SELECTOBJECT, EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_MOVETOEX, EMR_LINETO,
        EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_EOF };
    EXPECT_EQ(types, expected);
    DeleteEnhMetaFile(hemf);
}

// Without a frame the header's frame is the bounds in 0.01 mm of the reference device; a
// description is kept after the header.
TEST(EmfRecordPlay, FrameDefaultsToTheBoundsAndDescriptionIsKept)
{
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, "App\0Picture\0");
    ASSERT_TRUE(meta);
    Rectangle(meta, 0, 0, 100, 50);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    const ENHMETAHEADER h = HeaderOf(hemf);
    EXPECT_EQ(h.rclFrame.left, 0);
    EXPECT_EQ(h.rclFrame.right, 100 * h.szlMillimeters.cx * 100 / h.szlDevice.cx - 1);
    EXPECT_EQ(h.nDescription, 13u);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(hemf, 0, nullptr));
    GetEnhMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_GE(bytes.size(), h.offDescription + 26);
    EXPECT_EQ(bytes[h.offDescription + 8], 'P');
    EXPECT_EQ(bytes[h.offDescription + 9], 0);
    DeleteEnhMetaFile(hemf);
    EXPECT_EQ(CloseEnhMetaFile(CreateCompatibleDC(nullptr)), nullptr);
}

TEST(EmfRecordPlay, FileIsWrittenAtCloseAndReadsBack)
{
    const std::string path = (std::filesystem::temp_directory_path() / "emf-record-test.emf").string();
    const DrawCase& figures = kDrawCases[3];
    HENHMETAFILE hemf = Record(figures.draw, nullptr, path.c_str());
    ASSERT_TRUE(hemf);
    HENHMETAFILE read = GetEnhMetaFileA(path.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(GetEnhMetaFileBits(read, 0, nullptr), GetEnhMetaFileBits(hemf, 0, nullptr));
    Canvas direct;
    figures.draw(direct.Dc());
    EXPECT_EQ(Played(read), direct.Pixels());
    DeleteEnhMetaFile(read);
    DeleteEnhMetaFile(hemf);
    std::filesystem::remove(path);

    // A file that cannot be written fails the close.
    HDC meta = CreateEnhMetaFileA(nullptr, "/nonexistent-dir/x.emf", nullptr, nullptr);
    ASSERT_TRUE(meta);
    EXPECT_EQ(CloseEnhMetaFile(meta), nullptr);
}

} // namespace
