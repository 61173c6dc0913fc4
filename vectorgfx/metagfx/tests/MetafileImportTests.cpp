// Metafiles imported with their shapes and text as polygons, and transformed in place after the
// user or a policy agreed.
#include "MetafileTestBytes.h"

#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include <testkit/ModalScript.h>
#include <win32/MessageBox.h>
#include <testkit/PixelCanvas.h>

#include <pravane/gdi/MetafileRecords.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using metatest::Record;

// The window (0, 0)-(100, 100) and an output of 101 × 101: the ratio is 1, so the step is the
// quality.
SIZE kOutput { 101, 101 };
std::vector<Record> Window()
{
    return { { META_SETMAPMODE, { MM_ANISOTROPIC } }, { META_SETWINDOWORG, { 0, 0 } },
        { META_SETWINDOWEXT, { 100, 100 } } };
}

std::vector<Record> With(std::vector<Record> records)
{
    std::vector<Record> all = Window();
    all.insert(all.end(), records.begin(), records.end());
    return all;
}

// Each record function of the metafile with the point counts of its polygon records.
struct Walked {
    std::map<uint16_t, int> functions;
    std::vector<int> polygonCounts;
};

int Count(const Walked& walked, uint16_t function)
{
    const auto found = walked.functions.find(function);
    return found == walked.functions.end() ? 0 : found->second;
}

Walked Walk(HMETAFILE wmf)
{
    std::vector<std::byte> bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data());
    Walked out;
    metagfx::WalkMetaRecords(bits, [&](const metagfx::MetaRecord& r) {
        ++out.functions[r.function];
        if (r.function == META_POLYGON || r.function == META_POLYLINE)
            out.polygonCounts.push_back(gdi::WmfParams(r.params).WordAt(0));
        return true;
    });
    return out;
}

TEST(MetafileImport, LinesAreCutIntoSteps)
{
    // Step 10: a line of n = (the longer axis + 1) / 10 steps of 2 or more becomes a polyline of
    // n + 1 points; a shorter one stays a line.
    struct Case {
        int16_t x1, y1, x2, y2;
        int points; // 0: kept as a line
    };
    constexpr Case kCases[] = {
        { 0, 0, 100, 0, 11 },
        { 0, 0, 15, 0, 0 },
        { 50, 50, 0, -50, 11 }, // the longer axis counts, in either direction
        { 0, 0, 18, 18, 0 },
        { 0, 0, 20, 5, 3 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x2 << ',' << c.y2);
        const HMETAFILE source = metatest::WmfOf(
            metatest::WmfBytes(With({ { META_MOVETO, { c.y1, c.x1 } }, { META_LINETO, { c.y2, c.x2 } } })));
        const HMETAFILE imported = ImportWMF(source, &kOutput, nullptr, 10);
        ASSERT_NE(imported, nullptr);
        const Walked walked = Walk(imported);
        EXPECT_EQ(walked.polygonCounts, c.points ? std::vector<int> { c.points } : std::vector<int> {});
        EXPECT_EQ(walked.functions.count(META_LINETO), c.points ? 0u : 1u);
        DeleteMetaFile(imported);
        DeleteMetaFile(source);
    }
}

TEST(MetafileImport, EllipsesBecomePolygonsOfTheArcRule)
{
    // rx = 50, step 10: k = (50 / 10 + 2) × trunc(2π / 30° + 1) = 7 × 13 = 91, and the first point.
    struct Case {
        const char* what;
        std::vector<int16_t> box; // bottom, right, top, left
    };
    const Case cases[] = {
        { "upright", { 100, 100, 0, 0 } },
        { "given right to left and bottom to top", { 0, 0, 100, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HMETAFILE source = metatest::WmfOf(metatest::WmfBytes(With({ { META_ELLIPSE, c.box } })));
        int flags = -1;
        const HMETAFILE imported = ImportWMF(source, &kOutput, &flags, 10);
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(flags, 0);
        const Walked walked = Walk(imported);
        EXPECT_EQ(walked.functions.count(META_ELLIPSE), 0u);
        EXPECT_EQ(walked.polygonCounts, std::vector<int> { 92 });
        DeleteMetaFile(imported);
        DeleteMetaFile(source);
    }
}

TEST(MetafileImport, ShapesAndTextBecomePolygonsAndFlagsTellWhatWasMet)
{
    const HDC dc = CreateMetaFileA(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
    Rectangle(dc, 10, 10, 90, 40);
    RoundRect(dc, 10, 50, 90, 90, 20, 20);
    Pie(dc, 0, 0, 50, 50, 50, 25, 25, 0);
    MoveToEx(dc, 0, 95, nullptr);
    LineTo(dc, 100, 95);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    HGDIOBJ old = SelectObject(dc, font);
    TextOutA(dc, 20, 60, "Ab", 2);
    SelectObject(dc, old);
    DeleteObject(font);
    PatBlt(dc, 0, 0, 5, 5, BLACKNESS);
    IntersectClipRect(dc, 0, 0, 100, 100);
    const HMETAFILE source = CloseMetaFile(dc);

    int flags = 0;
    const HMETAFILE once = ImportWMF(source, &kOutput, &flags, 10);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(flags, IMF_AGAIN | IMF_TEXT | IMF_CLIPPING | IMF_BITMAPS);
    const Walked walked = Walk(once);
    for (uint16_t gone : { META_RECTANGLE, META_ROUNDRECT, META_PIE, META_LINETO, META_TEXTOUT,
             META_EXTTEXTOUT, META_INTERSECTCLIPRECT }) {
        SCOPED_TRACE(gone);
        EXPECT_EQ(walked.functions.count(gone), 0u);
    }
    EXPECT_EQ(Count(walked, META_PATBLT), 1);
    EXPECT_EQ(Count(walked, META_POLYGON), 3); // the rectangle, the rounded one and the pie
    EXPECT_GE(Count(walked, META_POLYPOLYGON), 1); // the glyphs
    EXPECT_EQ(Count(walked, META_POLYLINE), 1); // the line
    // The text's glyphs are polygons now; a second import finds no text.
    int again = 0;
    const HMETAFILE twice = ImportWMF(once, &kOutput, &again, 10);
    EXPECT_EQ(again & (IMF_AGAIN | IMF_TEXT), 0);

    // The picture stays the same.
    testkit::PixelCanvas before(100, 100), after(100, 100);
    for (auto [canvas, wmf] : { std::pair { &before, source }, std::pair { &after, twice } }) {
        SetMapMode(canvas->dc(), MM_ANISOTROPIC);
        SetViewportExtEx(canvas->dc(), 100, 100, nullptr);
        PlayMetaFile(canvas->dc(), wmf);
    }
    // Polygon edges and smoothed glyph edges may fall a unit away from the shapes they replace.
    auto inked = [](const testkit::PixelCanvas& c, int x, int y) {
        return x >= 0 && y >= 0 && x < 100 && y < 100 && (c.Pixel(x, y) & 0xFF) < 0x80;
    };
    int ink = 0, unmatched = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ink += inked(before, x, y);
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || inked(before, x + dx, y + dy) == inked(after, x, y);
            }
            unmatched += !near;
        }
    }
    EXPECT_GT(ink, 300);
    EXPECT_LT(unmatched, ink / 50);
    DeleteMetaFile(twice);
    DeleteMetaFile(once);
    DeleteMetaFile(source);
}

TEST(MetafileImport, LeftOutRegionsKeepTheObjectNumbers)
{
    const metatest::Bytes bytes
        = metatest::WmfBytes(With({
                                 { META_CREATEREGION, { 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 20, 20 } },
                                 { META_CREATEBRUSHINDIRECT, { BS_SOLID, 0, 0xFF, 0 } },
                                 { META_SELECTOBJECT, { 0 } },
                                 { META_DELETEOBJECT, { 0 } },
                                 { META_CREATEBRUSHINDIRECT, { BS_SOLID, int16_t(0xFF00), 0, 0 } },
                                 { META_SELECTOBJECT, { 0 } },
                                 { META_RECTANGLE, { 90, 90, 10, 10 } },
                             }),
            3);
    const HMETAFILE source = metatest::WmfOf(bytes);
    int flags = 0;
    const HMETAFILE imported = ImportWMF(source, &kOutput, &flags, 10);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(flags, IMF_CLIPPING);
    testkit::PixelCanvas canvas(100, 100);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), 100, 100, nullptr);
    PlayMetaFile(canvas.dc(), imported);
    EXPECT_EQ(canvas.Pixel(50, 50), 0x00FF00u);
    DeleteMetaFile(imported);
    DeleteMetaFile(source);
}

TEST(MetafileImport, DamagedRecordsAreCopiedOrPassedOver)
{
    const HMETAFILE source = metatest::WmfOf(metatest::WmfBytes(With({
        { META_POLYLINE, { 30000, 1, 1 } },
        { META_POLYPOLYGON, { 2, 3, 30000, 0, 0 } },
        { META_TEXTOUT, { 400, 0x4141 } },
        { META_EXTTEXTOUT, { 0, 0, 300, ETO_CLIPPED } },
        { META_ARC, { 0 } },
        { META_ROUNDRECT, { 1, 2 } },
        { META_RESTOREDC, { -1 } },
        { META_ELLIPSE, { int16_t(-32768), int16_t(-32768), 32767, 32767 } },
    })));
    int flags = 0;
    const HMETAFILE imported = ImportWMF(source, &kOutput, &flags, 10);
    EXPECT_NE(imported, nullptr);
    DeleteMetaFile(imported);
    DeleteMetaFile(source);
}

class Transform : public testing::Test {
protected:
    // A black filled rectangle and a pattern blit: peculiarity IMF_BITMAPS.
    static HMETAFILE WithBitmaps()
    {
        return metatest::WmfOf(metatest::WmfBytes(With(
            { { META_RECTANGLE, { 90, 90, 10, 10 } }, { META_PATBLT, { 0x0042, 0x0000, 5, 5, 0, 0 } } })));
    }
    static HMETAFILE WithText()
    {
        const HDC dc = CreateMetaFileA(nullptr);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, 100, 100, nullptr);
        TextOutA(dc, 10, 10, "Hi", 2);
        return CloseMetaFile(dc);
    }
};

TEST_F(Transform, PoliciesDecideWithoutAsking)
{
    struct Case {
        const char* what;
        int policy;
        int result;
        bool replaced;
    };
    constexpr Case kCases[] = {
        { "policy 0 always replaces", 0, IMF_BITMAPS, true },
        { "a policy naming bitmaps refuses", IMF_BITMAPS, IMF_BITMAPS | IMF_AGAIN, false },
        { "a policy naming other flags replaces", IMF_TEXT | IMF_CLIPPING, IMF_BITMAPS, true },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        testkit::ModalScript noBox; // an unscripted box would be answered by default
        noBox.AnswerMessageBox(IDNO);
        const HMETAFILE original = WithBitmaps();
        void* handle = original;
        EXPECT_EQ(TransformMF(&handle, c.policy, 10, &kOutput), c.result);
        EXPECT_EQ(noBox.PendingSteps(), 1u);
        EXPECT_EQ(handle != original, c.replaced);
        DeleteMetaFile(static_cast<HMETAFILE>(handle));
    }
    void* none = nullptr;
    EXPECT_EQ(TransformMF(&none, 0, 10, nullptr), 1);
}

TEST_F(Transform, TheUserIsAskedOnceAndTextIsImportedTwice)
{
    std::string question;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) { question = loop.Text(); })
        .AnswerMessageBox(IDYES)
        .AnswerMessageBox(IDYES);
    const HMETAFILE original = WithText();
    void* handle = original;
    EXPECT_EQ(TransformMF(&handle, TMF_ASK, 10, &kOutput), IMF_TEXT);
    EXPECT_EQ(script.PendingSteps(), 1u);
    EXPECT_EQ(question,
        "The picture or the metafile graphics object being used,\nhas certain characteristics that may not "
        "allow it"
        "\nThe problems may relate to:\n\tExtTextOut function\n\nDo you want to proceed anyway?");
    ASSERT_NE(handle, original);
    EXPECT_EQ(Walk(static_cast<HMETAFILE>(handle)).functions.count(META_TEXTOUT), 0u);
    DeleteMetaFile(static_cast<HMETAFILE>(handle));

    // Answering no keeps the caller's metafile.
    testkit::ModalScript no;
    no.AnswerMessageBox(IDNO);
    const HMETAFILE kept = WithBitmaps();
    handle = kept;
    SIZE large { 100000, 100000 }; // a step of 0: small size too
    EXPECT_EQ(TransformMF(&handle, TMF_ASK, 10, &large), IMF_SMALL | IMF_BITMAPS | IMF_AGAIN);
    EXPECT_EQ(handle, kept);
    DeleteMetaFile(kept);
}

TEST_F(Transform, AFailedImportKeepsTheCallersMetafile)
{
    // A handle that no longer names a metafile cannot be imported; the caller's variable stays.
    const HMETAFILE stale = WithBitmaps();
    DeleteMetaFile(stale);
    void* handle = stale;
    EXPECT_EQ(TransformMF(&handle, 0, 10, &kOutput) & IMF_AGAIN, IMF_AGAIN);
    EXPECT_EQ(handle, stale);
}

} // namespace
