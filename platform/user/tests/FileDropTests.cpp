// Dropped files: reading HDROP blocks within their size, whatever they hold, and the window a
// drop goes to.
#include <win32/FileDrop.h>

#include <testkit/FileDrop.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>

#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Guards.h>
#include <win32/Memory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A block of exactly these bytes, freed at the end of the test.
kernel::GlobalMemory BlockOf(const std::vector<uint8_t>& bytes)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    const kernel::GlobalLockGuard lock(block.Get());
    std::copy(bytes.begin(), bytes.end(), lock.As<uint8_t>());
    return block;
}

// A head with the given names offset and wide flag, then `names` as they stand.
std::vector<uint8_t> HeadThen(uint32_t namesOffset, bool wide, std::string_view names)
{
    kernel::ByteWriter out;
    out.WriteU32LE(namesOffset);
    out.WriteU32LE(7);
    out.WriteU32LE(9);
    out.WriteU32LE(0);
    out.WriteU32LE(wide ? 1 : 0);
    if (wide) {
        for (char c : names)
            out.WriteU16LE(static_cast<uint8_t>(c));
    } else {
        out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(names.data()), names.size()));
    }
    return out.Take();
}

std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, uint8_t extra)
{
    bytes.push_back(extra);
    return bytes;
}

std::string NameA(HDROP drop, UINT i)
{
    char buffer[64] = "untouched";
    const UINT n = DragQueryFileA(drop, i, buffer, sizeof buffer);
    return n ? std::string(buffer, n) : std::string();
}

std::u16string NameW(HDROP drop, UINT i)
{
    WCHAR buffer[64] = u"untouched";
    const UINT n = DragQueryFileW(drop, i, buffer, 64);
    return n ? std::u16string(buffer, n) : std::u16string();
}

struct BlockCase {
    const char* what;
    std::vector<uint8_t> bytes;
    UINT count;
    std::vector<std::string> names;
};

TEST(FileDrop, BlocksAreReadOnlyWithinTheirSize)
{
    using namespace std::string_view_literals;
    const BlockCase cases[] = {
        { "narrow names", HeadThen(20, false, "C:\\a.bmp\0D:\\b c.gif\0\0"sv), 2,
            { "C:\\a.bmp", "D:\\b c.gif" } },
        { "wide names", HeadThen(20, true, "C:\\a.bmp\0x\0\0"sv), 2, { "C:\\a.bmp", "x" } },
        { "names after a gap", HeadThen(24, false, "gap!one\0\0"sv), 1, { "one" } },
        { "no names", HeadThen(20, false, "\0"sv), 0, {} },
        { "no final empty name", HeadThen(20, false, "one\0two\0"sv), 2, { "one", "two" } },
        { "a name cut by the end", HeadThen(20, false, "one\0tw"sv), 1, { "one" } },
        { "a wide name cut mid-unit", WithByte(HeadThen(20, true, "one\0"sv), 'x'), 1, { "one" } },
        { "offset past the end", HeadThen(1000, false, "one\0\0"sv), 0, {} },
        { "offset at the end", HeadThen(25, false, "one\0\0"sv), 0, {} },
        { "offset inside the head", HeadThen(4, false, "one\0\0"sv), 0, {} },
        { "offset at the top of the range", HeadThen(0xFFFFFFFF, true, "one\0\0"sv), 0, {} },
        { "head cut short", std::vector<uint8_t>(19, 0), 0, {} },
        { "empty block", {}, 0, {} },
    };
    for (const BlockCase& t : cases) {
        SCOPED_TRACE(t.what);
        const kernel::GlobalMemory block = BlockOf(t.bytes);
        const auto drop = static_cast<HDROP>(block.Get());
        EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), t.count);
        EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), t.count);
        for (UINT i = 0; i < t.names.size(); ++i) {
            EXPECT_EQ(NameA(drop, i), t.names[i]);
            EXPECT_EQ(NameW(drop, i), std::u16string(t.names[i].begin(), t.names[i].end()));
            EXPECT_EQ(DragQueryFileA(drop, i, nullptr, 0), t.names[i].size());
        }
        EXPECT_EQ(DragQueryFileA(drop, t.count, nullptr, 0), 0u) << "one past the last name";
        char buffer[8] = "keep";
        EXPECT_EQ(DragQueryFileA(drop, t.count, buffer, sizeof buffer), 0u);
        EXPECT_STREQ(buffer, "keep");
    }
}

TEST(FileDrop, CopiesAreCutToTheBufferAndTerminated)
{
    const std::vector<std::string> paths = { "C:\\pictures\\sunflower.bmp", "C:\\caf\xE9.gif" };
    for (testkit::DropNames form : { testkit::DropNames::Wide, testkit::DropNames::Narrow }) {
        SCOPED_TRACE(form == testkit::DropNames::Wide ? "wide block" : "narrow block");
        const kernel::GlobalMemory block(testkit::MakeDropBlock({ 3, 4 }, false, paths, form));
        const auto drop = static_cast<HDROP>(block.Get());

        char narrow[8];
        EXPECT_EQ(DragQueryFileA(drop, 0, narrow, sizeof narrow), 7u);
        EXPECT_STREQ(narrow, "C:\\pict");
        EXPECT_EQ(DragQueryFileA(drop, 0, narrow, 1), 0u);
        EXPECT_STREQ(narrow, "");
        EXPECT_EQ(NameA(drop, 1), paths[1]) << "ANSI text survives the trip through the block";

        WCHAR wide[5];
        EXPECT_EQ(DragQueryFileW(drop, 1, wide, 5), 4u);
        EXPECT_EQ(std::u16string(wide), u"C:\\c");
        EXPECT_EQ(NameW(drop, 1), u"C:\\caf\u00E9.gif");
        EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), 11u);
    }
}

TEST(FileDrop, AWideCopyKeepsSurrogatePairsWhole)
{
    kernel::ByteWriter out;
    for (uint32_t field : { 20u, 0u, 0u, 0u, 1u })
        out.WriteU32LE(field);
    out.WriteUtf16Z(u"ab\U0001F33B");
    out.WriteU16LE(0);
    const kernel::GlobalMemory block = BlockOf(out.Take());
    const auto drop = static_cast<HDROP>(block.Get());
    WCHAR buffer[4];
    EXPECT_EQ(DragQueryFileW(drop, 0, buffer, 4), 2u);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(DragQueryFileW(drop, 0, nullptr, 0), 4u);
}

TEST(FileDrop, ThePointAndWhetherItFellInTheClientArea)
{
    for (bool nonClient : { false, true }) {
        const kernel::GlobalMemory block(testkit::MakeDropBlock({ -5, 12 }, nonClient, { "x" }));
        POINT pt {};
        EXPECT_EQ(DragQueryPoint(static_cast<HDROP>(block.Get()), &pt), nonClient ? FALSE : TRUE);
        EXPECT_EQ(pt.x, -5);
        EXPECT_EQ(pt.y, 12);
    }
    const kernel::GlobalMemory shortBlock = BlockOf(std::vector<uint8_t>(12, 0));
    POINT pt { 1, 1 };
    EXPECT_FALSE(DragQueryPoint(static_cast<HDROP>(shortBlock.Get()), &pt));
    EXPECT_EQ(pt.x, 1);
    EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
}

class FileDropDelivery : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_top = usertest::CreateRecorder(WS_POPUP | WS_VISIBLE, { 100, 100, 400, 300 });
        m_list = usertest::CreateRecorder(WS_CHILD | WS_VISIBLE, { 10, 10, 110, 110 }, m_top, 1);
        m_inner = usertest::CreateRecorder(WS_CHILD | WS_VISIBLE, { 5, 5, 50, 50 }, m_list, 2);
        testkit::PumpMessages();
        usertest::Log().clear();
    }
    void TearDown() override { usertest::ResetWindows(); }

    // The WM_DROPFILES delivered since the log was cleared; each block is read and finished.
    struct Delivered {
        HWND hwnd;
        POINT pt;
        std::vector<std::string> names;
    };
    std::vector<Delivered> Drops()
    {
        testkit::PumpMessages();
        std::vector<Delivered> out;
        for (const usertest::Received& r : usertest::Log()) {
            if (r.msg != WM_DROPFILES)
                continue;
            const auto drop = reinterpret_cast<HDROP>(r.wParam);
            Delivered d { r.hwnd, {}, {} };
            DragQueryPoint(drop, &d.pt);
            for (UINT i = 0; i < DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0); ++i)
                d.names.push_back(NameA(drop, i));
            DragFinish(drop);
            EXPECT_EQ(GlobalSize(drop), 0u) << "finished blocks are freed";
            out.push_back(d);
        }
        usertest::Log().clear();
        return out;
    }

    HWND m_top = nullptr, m_list = nullptr, m_inner = nullptr;
};

TEST_F(FileDropDelivery, GoesToTheNearestAcceptingWindowInItsCoordinates)
{
    const std::vector<std::string> paths = { "C:\\one.bmp", "C:\\two.bmp" };
    EXPECT_EQ(testkit::DropFiles(m_inner, { 1, 2 }, paths), nullptr) << "nobody accepts yet";
    EXPECT_TRUE(Drops().empty());

    DragAcceptFiles(m_top, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(testkit::DropFiles(m_inner, { 1, 2 }, paths), m_top);
    auto got = Drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, m_top);
    EXPECT_EQ(got[0].pt.x, 16);
    EXPECT_EQ(got[0].pt.y, 17);
    EXPECT_EQ(got[0].names, paths);

    DragAcceptFiles(m_list, TRUE);
    EXPECT_EQ(testkit::DropFiles(m_inner, { 1, 2 }, paths, testkit::DropNames::Narrow), m_list);
    got = Drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pt.x, 6);
    EXPECT_EQ(got[0].names, paths);

    DragAcceptFiles(m_list, FALSE);
    EXPECT_FALSE(GetWindowLongA(m_list, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(testkit::DropFiles(m_inner, { 1, 2 }, paths), m_top);
    EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(FileDropDelivery, ADisabledWindowTakesNoDrop)
{
    DragAcceptFiles(m_list, TRUE);
    EnableWindow(m_top, FALSE);
    EXPECT_EQ(testkit::DropFiles(m_top, { 20, 20 }, { "C:\\a.bmp" }), nullptr);
    EXPECT_TRUE(Drops().empty());
}

} // namespace
