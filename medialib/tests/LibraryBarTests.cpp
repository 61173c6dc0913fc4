// The library bar: its size rules, and its place, sizes and library kept in the registry per
// bar id, also when the stored values are hostile.
#include "LibraryWindowSupport.h"

#include <zqlib/LibraryBar.h>

#include <testkit/Pump.h>

#include <classlib/Docking.h>
#include <classlib/FrameWnd.h>
#include <jv32/Settings.h>
#include <win32/Registry.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace medialibtest {
namespace {

// Stored and the key deletions go through this full path, while WriteKey takes a path relative to
// HKEY_PRODUCT_USER. Both must reach the same key, or the deletions would leave written values
// behind.
constexpr const char* kProductKey = "Software\\Quendrel\\Pravane\\98";
constexpr int kBulletType = 6; // 32 x 32 thumbnails

// The id is written in decimal and makes the key unique per bar: kBarID, 0xE928, gives
// "Toolbars\LibraryBar59688".
std::string BarKey(UINT barID)
{
    return "Toolbars\\LibraryBar" + std::to_string(barID);
}

struct StoredValue {
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> bytes;
};

// A value as stored under the bar's key of the per-user product key; type 0 when missing.
StoredValue Stored(UINT barID, const char* name)
{
    StoredValue value;
    const std::string path = std::string(kProductKey) + "\\" + BarKey(barID);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    // The largest value with a checked size has 16 bytes, so 512 leaves ample room. A value that
    // does not fit makes the query fail and reads as missing.
    value.bytes.resize(512);
    value.size = static_cast<DWORD>(value.bytes.size());
    if (RegQueryValueExA(key, name, nullptr, &value.type, value.bytes.data(), &value.size) != ERROR_SUCCESS)
        value = {};
    // Cuts the buffer to the size the query reported, which for a string counts its terminator.
    // After a failed query the size is 0 and the bytes end up empty.
    value.bytes.resize(value.size);
    RegCloseKey(key);
    return value;
}

// Reads the 32-bit field at the given index, so in a stored RECT 0 is left and 3 is bottom. The
// value must hold at least (index + 1) * 4 bytes, since the length is not checked here.
LONG FieldOf(const StoredValue& value, size_t index)
{
    LONG field = 0;
    std::memcpy(&field, value.bytes.data() + index * 4, 4);
    return field;
}

// Gives each test a visible host frame with docking enabled and no stored state for its bar ids.
// The bar belongs to the fixture, while the frame belongs to its own window, so a test that
// destroys the frame must also clear m_frame.
class LibraryBarTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        m_frame = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(
            m_frame->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        // Docking has to be enabled on the frame before a bar can be docked or floated in it.
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        // Values left by an earlier test would otherwise decide where the new bar opens. The
        // result is ignored because the key is often not there.
        for (UINT id : { kBarID, kBarID + 1 })
            RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kProductKey) + "\\" + BarKey(id)).c_str());
    }
    void TearDown() override
    {
        // The bar goes first, while its host frame still exists. Destroying it also writes its
        // state, which the next SetUp deletes.
        m_bar.reset();
        if (m_frame)
            m_frame->DestroyWindow();
        LibraryWindowTest::TearDown();
    }

    // Creates the bar in the host frame, where it picks up what is stored under barID. Release the
    // previous bar before calling this again: the new one is built before the assignment destroys
    // the old one, so the old state would not yet be saved.
    DLibraryBar& CreateBar(int type = kRasterType, DLibItem* selItem = nullptr, UINT barID = kBarID)
    {
        m_bar = std::make_unique<DLibraryBar>();
        EXPECT_EQ(m_bar->Create(DLibrary::GetLibType(type), m_frame,
                      WS_CHILD | WS_VISIBLE | CBRS_SIZE_DYNAMIC, barID, selItem),
            1);
        // Handles the messages that creation left in the queue, so that tests see the settled
        // layout.
        testkit::PumpMessages();
        return *m_bar;
    }

    // The floating frame holding the bar, on the screen.
    CRect FloatingFrameRect()
    {
        // Valid only while the bar floats: its dock bar is then a child of the floating frame,
        // whereas a docked bar's dock bar is a child of the host frame.
        CRect rect;
        m_bar->m_pDockBar->GetParent()->GetWindowRect(&rect);
        return rect;
    }

    static constexpr UINT kBarID = 0xE900 + 40;
    CFrameWnd* m_frame = nullptr;
    std::unique_ptr<DLibraryBar> m_bar;
};

TEST_F(LibraryBarTest, DynamicLayoutFollowsTheDockedAndFloatingSizes)
{
    WriteItem("Flowers", "rose.zqi");
    DLibraryBar& bar = CreateBar();
    // All four numbers differ, so a swapped width and height or a mix-up of the two sizes shows in
    // the result.
    const CSize floating(230, 180), docked(77, 90);
    // The bar keeps 5 pixels free on each side of the browser when floating, 10 in each direction.
    const CSize inset(10, 10);
    struct LayoutCase {
        const char* what;
        int length;
        DWORD mode;
        CSize want;
    };
    // Docked, the length is ignored: across gives 230 x 77 and down gives 90 x 180. Otherwise the
    // length replaces one side, the height with LM_LENGTHY and the width without it. The inset
    // comes off before the browser adjusts the size and is added back after: a height of 300 asks
    // AdjustSize for 220 x 290.
    const LayoutCase cases[] = {
        { "docked across", -1, LM_HORZ | LM_HORZDOCK, { floating.cx, docked.cx } },
        { "docked down", -1, LM_VERTDOCK, { docked.cy, floating.cy } },
        { "docked across, committed", 500, LM_HORZ | LM_HORZDOCK | LM_COMMIT, { floating.cx, docked.cx } },
        { "last floating size", -1, LM_MRUWIDTH | LM_HORZ, floating },
        { "a floating height", 300, LM_LENGTHY, bar.m_library.AdjustSize(floating.cx - 10, 290) + inset },
        { "a floating width", 340, LM_HORZ | LM_COMMIT,
            bar.m_library.AdjustSize(330, floating.cy - 10) + inset },
        { "a floating width, not committed", 150, LM_HORZ,
            bar.m_library.AdjustSize(140, floating.cy - 10) + inset },
    };
    for (const LayoutCase& t : cases) {
        SCOPED_TRACE(t.what);
        // Both sizes are set anew for each case, because a sizing request overwrites the floating
        // size.
        bar.m_sizeFloating = floating;
        bar.m_sizeDocked = docked;
        const CSize got = bar.CalcDynamicLayout(t.length, t.mode);
        EXPECT_EQ(got, t.want);
        // A request for a docked size or for the last floating size only reads the stored sizes.
        // The others store their result as the new floating size, with or without LM_COMMIT.
        const bool sized = !(t.mode & (LM_HORZDOCK | LM_VERTDOCK | LM_MRUWIDTH));
        EXPECT_EQ(bar.m_sizeFloating, sized ? t.want : floating) << "the floating size follows every request";
        EXPECT_EQ(bar.m_sizeDocked, docked);
    }
}

TEST_F(LibraryBarTest, AFirstBarDocksWithTheTypesThickness)
{
    DLibraryBar& bar = CreateBar(kBulletType);
    // The docked thickness comes from the type's thumbnail: 32 + 13 = 45 in both directions.
    // Nothing is stored for this bar, so the floating size is the default.
    EXPECT_EQ(bar.m_sizeDocked, CSize(45, 45));
    EXPECT_EQ(bar.m_sizeFloating, CSize(200, 200));
    ASSERT_NE(bar.m_pDockBar, nullptr);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(bar.GetBarStyle() & CBRS_BORDER_3D, static_cast<DWORD>(CBRS_BORDER_3D));
    CString title;
    bar.GetWindowText(title);
    // The title does not follow the type, whose own name is "Bullet library".
    EXPECT_EQ(std::string(title), "Cliparts");
}

TEST_F(LibraryBarTest, TheBrowserSitsWithinTheBarsInset)
{
    WriteItem("Flowers", "rose.zqi");
    DLibraryBar& bar = CreateBar();
    struct InsetCase {
        const char* what;
        std::function<void()> place;
        CPoint topLeft;
    };
    // The same bar is moved from place to place. Docked, the inset is 5 along the strip and 3
    // across it, so x and y swap between the top and the left side; floating, it is 5 both ways.
    const InsetCase cases[] = {
        { "docked at the top", [&] { m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, nullptr); },
            { 5, 3 } },
        { "docked on the left", [&] { m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT, nullptr); },
            { 3, 5 } },
        { "floating", [&] { m_frame->FloatControlBar(&bar, CPoint(200, 150), CBRS_ALIGN_TOP); }, { 5, 5 } },
    };
    for (const InsetCase& t : cases) {
        SCOPED_TRACE(t.what);
        t.place();
        testkit::PumpMessages();
        CRect client, browser;
        bar.GetClientRect(&client);
        bar.m_library.GetWindowRect(&browser);
        // GetWindowRect gives screen coordinates, which must be converted before they can be
        // compared with the bar's client area.
        bar.ScreenToClient(&browser);
        EXPECT_EQ(browser.TopLeft(), t.topLeft);
        // Docked, a strip may keep its own least thickness; floating, the bar took the
        // browser's adjusted size.
        if (bar.IsFloating()) {
            EXPECT_EQ(browser.Size(), client.Size() - CSize(10, 10));
        }
    }
}

TEST_F(LibraryBarTest, ABarNeverCreatedWritesNothing)
{
    {
        // Destruction is what saves a bar, so a bar that never got a window has to skip it.
        DLibraryBar bar;
    }
    // Without Create the bar was given no id, so a stray save could land under id 0 as well as
    // under the usual one.
    EXPECT_EQ(Stored(0, "BarID").type, 0u);
    EXPECT_EQ(Stored(kBarID, "BarID").type, 0u);
}

TEST_F(LibraryBarTest, AFloatingBarIsSavedAndReopensWhereItFloated)
{
    WriteItem("Flowers", "rose.zqi");
    WriteItem("Trees", "oak.zqi");
    DLibDib oak;
    // Only the path of the item matters here: its folder makes the bar open on "Trees" rather than
    // on the first library, "Flowers".
    oak.m_strPath = Windows(LibraryFolder("Trees") + "/oak.zqi").c_str();
    CreateBar(kRasterType, &oak);
    ASSERT_EQ(std::string(m_bar->m_library.GetCurrentLib()), "Trees");
    m_frame->FloatControlBar(m_bar.get(), CPoint(300, 200), CBRS_ALIGN_TOP);
    // Sets a floating size other than the default, so that the reopened bar cannot match it by
    // chance.
    m_bar->CalcDynamicLayout(260, LM_HORZ | LM_COMMIT);
    // Floats the bar again after the size change, before the frame's rectangle is read.
    m_frame->FloatControlBar(m_bar.get(), CPoint(300, 200), CBRS_ALIGN_TOP);
    // Size and rectangle must be read now, because the reset below destroys the bar and writes its
    // values.
    const CSize floating = m_bar->m_sizeFloating;
    const CRect frameRect = FloatingFrameRect();
    m_bar.reset();

    struct Want {
        const char* name;
        DWORD type;
        DWORD size;
    };
    // The sizes follow from the types: "Trees" takes 5 characters and a terminator, a size is two
    // 4-byte fields and a rectangle four.
    for (const Want& w :
        { Want { "BarID", REG_DWORD, 4 }, Want { "Visible", REG_DWORD, 4 }, Want { "SelectedLib", REG_SZ, 6 },
            Want { "Floating", REG_DWORD, 4 }, Want { "FloatingSize", REG_BINARY, 8 },
            Want { "DockedSize", REG_BINARY, 8 }, Want { "RectPos", REG_BINARY, 16 } }) {
        SCOPED_TRACE(w.name);
        const StoredValue value = Stored(kBarID, w.name);
        EXPECT_EQ(value.type, w.type);
        EXPECT_EQ(value.size, w.size);
    }
    EXPECT_EQ(FieldOf(Stored(kBarID, "BarID"), 0), static_cast<LONG>(kBarID));
    EXPECT_EQ(FieldOf(Stored(kBarID, "Floating"), 0), 1);
    EXPECT_EQ(FieldOf(Stored(kBarID, "FloatingSize"), 0), floating.cx);
    EXPECT_EQ(FieldOf(Stored(kBarID, "RectPos"), 0), frameRect.left);
    EXPECT_EQ(FieldOf(Stored(kBarID, "RectPos"), 3), frameRect.bottom);
    EXPECT_EQ(Stored(kBarID, "MRUDockID").type, 0u) << "a floating bar keeps no dock place";

    // No item is passed this time, so the library can come only from the stored value.
    CreateBar();
    EXPECT_TRUE(m_bar->IsFloating());
    EXPECT_EQ(FloatingFrameRect().TopLeft(), frameRect.TopLeft());
    EXPECT_EQ(m_bar->m_sizeFloating, floating);
    EXPECT_EQ(std::string(m_bar->m_library.GetCurrentLib()), "Trees");
}

TEST_F(LibraryBarTest, ADockedBarIsSavedAndReopensOnItsSide)
{
    WriteItem("Flowers", "rose.zqi");
    CreateBar();
    // The left side is used because a first bar docks by default, and a restored side should be
    // told apart from a mere default.
    m_frame->DockControlBar(m_bar.get(), AFX_IDW_DOCKBAR_LEFT, nullptr);
    // Hides the bar at once, without delay, so that the saved Visible value is 0.
    m_frame->ShowControlBar(m_bar.get(), FALSE, FALSE);
    // Taken before the frame goes, since the dock context belongs to the bar that is destroyed
    // below.
    const CRect dockRect = m_bar->m_pDockContext->m_rectMRUDockPos;
    m_frame->DestroyWindow(); // the host deletes its bars once the frame is gone
    // The frame object deleted itself with its window, so TearDown must not touch it again.
    m_frame = nullptr;
    m_bar.reset();

    EXPECT_EQ(Stored(kBarID, "MRUDockRect").size, 16u);
    EXPECT_EQ(Stored(kBarID, "MRUDockID").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(FieldOf(Stored(kBarID, "MRUDockID"), 0), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(FieldOf(Stored(kBarID, "Visible"), 0), 0);
    EXPECT_EQ(FieldOf(Stored(kBarID, "Floating"), 0), 0);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(Stored(kBarID, "SelectedLib").bytes.data())), "Flowers")
        << "the library is saved while the browser still answers";
    // The mirror of the floating case: a docked bar stores its dock place and no floating
    // rectangle.
    EXPECT_EQ(Stored(kBarID, "RectPos").type, 0u);

    // The old frame is gone, so the bar reopens in a fresh one, which needs docking enabled as
    // well.
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
    m_frame->EnableDocking(CBRS_ALIGN_ANY);
    CreateBar();
    ASSERT_NE(m_bar->m_pDockBar, nullptr);
    EXPECT_FALSE(m_bar->IsFloating());
    EXPECT_EQ(m_bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(m_bar->m_pDockContext->m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(m_bar->m_pDockContext->m_rectMRUDockPos.TopLeft(), dockRect.TopLeft());
    // CreateBar asks for WS_VISIBLE, yet the stored hidden state wins.
    EXPECT_FALSE(m_bar->GetStyle() & WS_VISIBLE);
}

// Stored values that would put the bar out of sight or at no size: the bar opens on the
// screen at a sane size, on the first library.
TEST_F(LibraryBarTest, HostileStoredValuesOpenTheBarOnTheScreen)
{
    WriteItem("Flowers", "rose.zqi");
    const std::string key = BarKey(kBarID);
    // Writes a complete and sound state; each case then overwrites or adds only the values it is
    // about. The rectangle is 224 x 190 and lies at 100, 100.
    const auto base = [&](int floating) {
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "BarID", static_cast<int>(kBarID));
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "Visible", 1);
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "SelectedLib", "Flowers");
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "Floating", floating);
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "FloatingSize", POINT { 220, 160 });
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "DockedSize", POINT { 77, 77 });
        WriteKey(HKEY_PRODUCT_USER, key.c_str(), "RectPos", RECT { 100, 100, 324, 290 });
    };
    struct HostileCase {
        const char* what;
        int floating;
        std::function<void()> damage;
    };
    const HostileCase cases[] = {
        { "far off the screen", 1,
            [&] {
                // Keeps the 224 x 190 size of the sound rectangle, so only its place is wrong.
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "RectPos", RECT { 30000, -9000, 30224, -8810 });
            } },
        { "at the extremes", 1,
            [&] {
                // The width and height of this rectangle do not fit in a 32-bit LONG, so plain
                // subtraction would overflow.
                WriteKey(
                    HKEY_PRODUCT_USER, key.c_str(), "RectPos", RECT { INT_MIN, INT_MIN, INT_MAX, INT_MAX });
            } },
        { "zero-sized", 1,
            [&] {
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "FloatingSize", POINT { 0, 0 });
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "RectPos", RECT { 50, 50, 50, 50 });
            } },
        { "a size past the screen", 1,
            [&] {
                // Wrong in both directions: the width exceeds the screen and the height is below
                // the inset of 10.
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "FloatingSize", POINT { 100000, 7 });
            } },
        { "a rectangle of the wrong size", 1,
            [&] {
                // A POINT has 8 bytes where a rectangle needs 16, so the stored size has to be
                // checked before the value is used.
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "RectPos", POINT { -5000, -5000 });
            } },
        { "sizes of the wrong type", 1,
            [&] { WriteKey(HKEY_PRODUCT_USER, key.c_str(), "FloatingSize", 12345); } },
        { "a missing library", 1,
            [&] { WriteKey(HKEY_PRODUCT_USER, key.c_str(), "SelectedLib", "..\\..\\Gone"); } },
        { "floating of the wrong type", 0,
            [&] { WriteKey(HKEY_PRODUCT_USER, key.c_str(), "Floating", "yes"); } },
        { "a dock bar that is not a side", 0,
            [&] {
                // This id matches none of the frame's four dock bars.
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "MRUDockID", static_cast<ULONG>(0x1234));
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "MRUDockRect", RECT { 0, 0, 10, 10 });
            } },
        { "a dock place far along the side", 0,
            [&] {
                WriteKey(
                    HKEY_PRODUCT_USER, key.c_str(), "MRUDockID", static_cast<ULONG>(AFX_IDW_DOCKBAR_TOP));
                // The frame is only 640 wide, so a place 20000 along the top would leave the bar
                // out of view.
                WriteKey(HKEY_PRODUCT_USER, key.c_str(), "MRUDockRect", RECT { 20000, 0, 20077, 77 });
            } },
    };
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (const HostileCase& t : cases) {
        SCOPED_TRACE(t.what);
        // Clears both the damage of the case before and what its bar saved on release, so each
        // case starts from the base values alone.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kProductKey) + "\\" + key).c_str());
        base(t.floating);
        t.damage();
        CreateBar();
        ASSERT_NE(m_bar->m_pDockBar, nullptr);
        // The inset takes 10, so anything above that leaves the browser some room.
        EXPECT_GT(m_bar->m_sizeFloating.cx, 10);
        EXPECT_LE(m_bar->m_sizeFloating.cx, screen.Width());
        EXPECT_GT(m_bar->m_sizeFloating.cy, 10);
        // The cases do not fix whether the bar ends up floating or docked; each outcome has its
        // own test for being in sight.
        if (m_bar->IsFloating()) {
            const CRect frame = FloatingFrameRect();
            EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= screen.right
                && frame.bottom <= screen.bottom)
                << "wholly on the screen";
        } else {
            CRect bar, client;
            m_bar->GetWindowRect(&bar);
            m_frame->GetClientRect(&client);
            m_frame->ClientToScreen(&client);
            // Docked, the bar's top left corner must lie inside the frame's client area; the rest
            // may be cut off.
            EXPECT_TRUE(client.PtInRect(bar.TopLeft()));
        }
        // "Flowers" is the only library written, so it is also what the missing library has to
        // fall back to.
        EXPECT_EQ(std::string(m_bar->m_library.GetCurrentLib()), "Flowers");
        // Releases the bar before the next case deletes the key; released later, it would save its
        // state over the new values.
        m_bar.reset();
    }
}

} // namespace
} // namespace medialibtest
