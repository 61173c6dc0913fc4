// Polygon sets with a member of fewer than two points, as other programs write text made polygons:
// the metafile players, and the conversions between the two forms that play them, leave such
// members out and draw the rest, the same pixels as the set without them, where a direct
// PolyPolygon call refuses the whole set.
#include "EmfBuilder.h"
#include "MetafileDrawCases.h"

#include <testkit/FileBytes.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using metafile_cases::Canvas;
using namespace emf_builder;

using Member = std::vector<POINT>;
using Bytes = std::vector<BYTE>;

const Member kLeft { { 8, 8 }, { 28, 8 }, { 28, 28 }, { 8, 28 } };
const Member kRight { { 36, 36 }, { 56, 36 }, { 56, 56 }, { 36, 56 } };
const Member kEmpty {};
const Member kLone { { 40, 10 } };

void PutWord(Bytes& out, int value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(static_cast<unsigned>(value) >> 8));
}

// A Windows metafile record of 16-bit parameters.
Bytes WmfRecord(uint16_t function, const std::vector<int>& params)
{
    Bytes record;
    const int words = 3 + static_cast<int>(params.size());
    PutWord(record, words);
    PutWord(record, 0);
    PutWord(record, function);
    for (const int p : params)
        PutWord(record, p);
    return record;
}

// A Windows metafile that fills one POLYPOLYGON of these members with a dark brush.
Bytes WmfOfSet(const std::vector<Member>& members)
{
    std::vector<int> params { static_cast<int>(members.size()) };
    for (const Member& m : members)
        params.push_back(static_cast<int>(m.size()));
    for (const Member& m : members) {
        for (const POINT& p : m)
            params.insert(params.end(), { p.x, p.y });
    }
    Bytes bytes { 1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 };
    for (const Bytes& r : { WmfRecord(META_CREATEBRUSHINDIRECT, { BS_SOLID, 0x5A00, 0x00C8, 0 }),
             WmfRecord(META_SELECTOBJECT, { 0 }), WmfRecord(META_POLYPOLYGON, params), WmfRecord(0, {}) })
        bytes.insert(bytes.end(), r.begin(), r.end());
    testkit::PatchLE(bytes, 6, static_cast<uint32_t>(bytes.size() / 2));
    return bytes;
}

// An enhanced metafile that fills what `shapes` adds with a dark brush.
Bytes EmfOf(const std::function<void(EmfBuilder&)>& shapes)
{
    EmfBuilder b(2);
    b.Ints(EMR_CREATEBRUSHINDIRECT, { 1, BS_SOLID, static_cast<int32_t>(RGB(0, 90, 200)), 0 })
        .Ints(EMR_SELECTOBJECT, { 1 });
    shapes(b);
    return b.Finish();
}

// EMR_POLYPOLYGON16 of these members.
Bytes EmfOfSet(const std::vector<Member>& members)
{
    return EmfOf([&](EmfBuilder& b) {
        Bytes params(16, 0); // bounds
        size_t total = 0;
        for (const Member& m : members)
            total += m.size();
        EmfBuilder::Put(params, static_cast<uint32_t>(members.size()));
        EmfBuilder::Put(params, static_cast<uint32_t>(total));
        for (const Member& m : members)
            EmfBuilder::Put(params, static_cast<uint32_t>(m.size()));
        for (const Member& m : members) {
            for (const POINT& p : m) {
                PutWord(params, p.x);
                PutWord(params, p.y);
            }
        }
        b.Raw(EMR_POLYPOLYGON16, params);
    });
}

// A path of a figure of one point (a move closed at once, as a text's path may hold) before the
// two squares, filled.
Bytes EmfOfPath(bool withLonePoint)
{
    return EmfOf([&](EmfBuilder& b) {
        b.Ints(EMR_BEGINPATH, {});
        if (withLonePoint)
            b.Ints(EMR_MOVETOEX, { kLone[0].x, kLone[0].y }).Ints(EMR_CLOSEFIGURE, {});
        for (const Member& m : { kLeft, kRight }) {
            b.Ints(EMR_MOVETOEX, { m[0].x, m[0].y });
            for (size_t i = 1; i < m.size(); ++i)
                b.Ints(EMR_LINETO, { m[i].x, m[i].y });
            b.Ints(EMR_CLOSEFIGURE, {});
        }
        b.Ints(EMR_ENDPATH, {}).Ints(EMR_FILLPATH, { 0, 0, 63, 63 });
    });
}

std::vector<uint32_t> PlayedWmf(const Bytes& bytes)
{
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    EXPECT_TRUE(hmf);
    Canvas canvas;
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), hmf));
    DeleteMetaFile(hmf);
    return canvas.Pixels();
}

std::vector<uint32_t> PlayedEmf(const Bytes& bytes)
{
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    EXPECT_TRUE(hemf);
    Canvas canvas;
    const RECT box { 0, 0, metafile_cases::kSide - 1, metafile_cases::kSide - 1 };
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, &box));
    DeleteEnhMetaFile(hemf);
    return canvas.Pixels();
}

// The Windows metafile made an enhanced one, played.
std::vector<uint32_t> PlayedAsEnhanced(const Bytes& wmf)
{
    HENHMETAFILE hemf = SetWinMetaFileBits(static_cast<UINT>(wmf.size()), wmf.data(), nullptr, nullptr);
    EXPECT_TRUE(hemf);
    Canvas canvas;
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, nullptr));
    DeleteEnhMetaFile(hemf);
    return canvas.Pixels();
}

// The enhanced metafile made a Windows one, played.
std::vector<uint32_t> PlayedAsWindows(const Bytes& emf)
{
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    EXPECT_TRUE(hemf);
    Bytes wmf(GetWinMetaFileBits(hemf, 0, nullptr, MM_ANISOTROPIC, nullptr));
    EXPECT_FALSE(wmf.empty());
    GetWinMetaFileBits(hemf, static_cast<UINT>(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
    DeleteEnhMetaFile(hemf);
    return PlayedWmf(wmf);
}

size_t Inked(const std::vector<uint32_t>& pixels)
{
    return static_cast<size_t>(
        std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
}

TEST(PolygonSetPlay, ShortMembersAreLeftOutAndTheRestDrawn)
{
    const std::vector<Member> whole { kLeft, kRight };
    const struct {
        const char* name;
        std::vector<Member> members;
    } sets[] = {
        { "an empty member", { kLeft, kEmpty, kRight } },
        { "a member of one point", { kLeft, kLone, kRight } },
        { "empty members first and last", { kEmpty, kLeft, kRight, kEmpty } },
    };
    const std::vector<uint32_t> wmfWhole = PlayedWmf(WmfOfSet(whole));
    const std::vector<uint32_t> emfWhole = PlayedEmf(EmfOfSet(whole));
    ASSERT_GT(Inked(wmfWhole), 2 * 20 * 20u);
    ASSERT_GT(Inked(emfWhole), 2 * 20 * 20u);
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        const Bytes wmf = WmfOfSet(set.members);
        const Bytes emf = EmfOfSet(set.members);
        EXPECT_EQ(PlayedWmf(wmf), wmfWhole);
        EXPECT_EQ(PlayedEmf(emf), emfWhole);
        EXPECT_EQ(PlayedAsEnhanced(wmf), PlayedAsEnhanced(WmfOfSet(whole)));
        EXPECT_EQ(PlayedAsWindows(emf), PlayedAsWindows(EmfOfSet(whole)));
    }
    // A set of short members only draws nothing.
    EXPECT_EQ(Inked(PlayedWmf(WmfOfSet({ kEmpty, kLone }))), 0u);
    EXPECT_EQ(Inked(PlayedEmf(EmfOfSet({ kEmpty, kLone }))), 0u);
}

TEST(PolygonSetPlay, APathFigureOfOnePointIsLeftOutOfTheFill)
{
    const std::vector<uint32_t> without = PlayedEmf(EmfOfPath(false));
    ASSERT_GE(Inked(without), 2 * 20 * 20u);
    EXPECT_EQ(PlayedEmf(EmfOfPath(true)), without);
    EXPECT_EQ(PlayedAsWindows(EmfOfPath(true)), PlayedAsWindows(EmfOfPath(false)));
}

// The call itself keeps its contract: a set with a short member is refused whole.
TEST(PolygonSetPlay, PolyPolygonRefusesASetWithAShortMember)
{
    Canvas canvas;
    std::vector<POINT> points(kLeft);
    points.insert(points.end(), kRight.begin(), kRight.end());
    const INT counts[] = { 4, 0, 4 };
    EXPECT_FALSE(PolyPolygon(canvas.dc(), points.data(), counts, 3));
    EXPECT_EQ(Inked(canvas.Pixels()), 0u);
}

} // namespace
