// Envelope shapes stored: the archive form and the point block, sound and damaged.
#include <envelope/DShapeSpline.h>

#include <chunkio32/TestDocument.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <pravane/kernel/ByteWriter.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

std::vector<uint8_t> Stored(DShape& shape)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        shape.Serialize(ar);
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<uint8_t> out(bytes, bytes + length);
    free(bytes);
    return out;
}

void Load(DShape& shape, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    shape.Serialize(ar);
}

std::array<POINT, 13> ShapePoints(DShape& shape)
{
    std::array<POINT, 13> points {};
    shape.GetPoints(points.data());
    return points;
}

bool SamePoints(DShape& a, DShape& b)
{
    const auto pa = ShapePoints(a), pb = ShapePoints(b);
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i].x != pb[i].x || pa[i].y != pb[i].y)
            return false;
    }
    return true;
}

TEST(EnvelopeShapeArchive, RoundTripsTheControlPoints)
{
    DShapeSpline shape(0, 0, 390, 390);
    shape.MovePoints(-7, 3, 0x0402);
    const std::vector<uint8_t> bytes = Stored(shape);
    ASSERT_EQ(bytes.size(), 8u + 96u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
        (std::vector<uint8_t> { 'P', 'A', 'H', 'S', 96, 0, 0, 0 }));
    EXPECT_EQ(shape.m_bValid, 1);

    DShapeSpline back(1, 1, 2, 2);
    Load(back, bytes);
    EXPECT_EQ(back.m_bValid, 1);
    EXPECT_TRUE(SamePoints(back, shape));
}

TEST(EnvelopeShapeArchive, DamagedFormsLeaveTheShapeAsItWas)
{
    DShapeSpline source(0, 0, 390, 390);
    const std::vector<uint8_t> sound = Stored(source);
    struct Damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage kDamages[] = {
        { "other magic", [](auto& b) { b[0] = 'X'; } },
        { "count 0", [](auto& b) { testkit::PatchLE<uint32_t>(b, 4, 0); } },
        { "count 95", [](auto& b) { testkit::PatchLE<uint32_t>(b, 4, 95); } },
        { "count 104", [](auto& b) { testkit::PatchLE<uint32_t>(b, 4, 104); } },
        { "count 1032", [](auto& b) { testkit::PatchLE<uint32_t>(b, 4, 1032); } },
        { "count 0xFFFFFFFF", [](auto& b) { testkit::PatchLE<uint32_t>(b, 4, 0xFFFFFFFF); } },
    };
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bytes = sound;
        d.apply(bytes);
        DShapeSpline shape(5, 5, 50, 50);
        DShapeSpline before(5, 5, 50, 50);
        Load(shape, bytes);
        EXPECT_EQ(shape.m_bValid, 0);
        EXPECT_TRUE(SamePoints(shape, before));
    }
    // A form cut short inside the points throws the archive's exception; the shape keeps its points.
    std::vector<uint8_t> cut(sound.begin(), sound.end() - 4);
    DShapeSpline shape(5, 5, 50, 50);
    DShapeSpline before(5, 5, 50, 50);
    bool thrown = false;
    try {
        Load(shape, cut);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(shape.m_bValid, 0);
    EXPECT_TRUE(SamePoints(shape, before));
}

TEST(EnvelopeShapeArchive, AShapeWithoutPointsStoresACountOfZero)
{
    DShapeSpline empty;
    const std::vector<uint8_t> bytes = Stored(empty);
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 'P', 'A', 'H', 'S', 0, 0, 0, 0 }));
    EXPECT_EQ(empty.m_bValid, 0);
}

using EnvelopeShapeBlock = chunkio32::testing::BlockDocumentTest;

TEST_F(EnvelopeShapeBlock, RoundTripsAndKeepsTheShapeWhenAbsentOrDamaged)
{
    DShapeSpline shape(0, 0, 390, 390);
    shape.MovePoints(0, -40, 0x0006);
    WriteDocument([&](DRIFF& riff) { EXPECT_TRUE(shape.Save(riff)); });
    ReadDocument([&](DRIFF& riff) {
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("ShPt", &size), BIO_DATA);
        EXPECT_EQ(size, 104u);
        riff.ExitFromBlock();
        DShapeSpline back(1, 1, 2, 2);
        EXPECT_TRUE(back.Open(riff));
        EXPECT_TRUE(SamePoints(back, shape));
    });

    struct Case {
        const char* name;
        size_t size;
    };
    constexpr Case kCases[] = { { "missing", 0 }, { "short", 96 }, { "long", 112 } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteDocument([&](DRIFF& riff) {
            DShapeSpline empty;
            EXPECT_FALSE(empty.Save(riff)); // nothing to store
            if (c.size != 0) {
                std::vector<uint8_t> bytes(c.size, 0x11);
                riff.MakeBlock("ShPt", bytes.data(), static_cast<DWORD>(bytes.size()));
            }
        });
        ReadDocument([&](DRIFF& riff) {
            DShapeSpline kept(1, 2, 3, 4), before(1, 2, 3, 4);
            EXPECT_TRUE(kept.Open(riff));
            EXPECT_TRUE(SamePoints(kept, before));
        });
    }
}

} // namespace
