// Registry settings: the user-to-machine fallback, strict types and sizes, terminated text,
// dialog keys and dialog positions.
#include <jv32/Settings.h>

#include <pravane/gdi/Rects.h>

#include "Jv32Fixture.h"

#include <cstring>
#include <string>

namespace {

constexpr char kProductKey[] = "Software\\Quendrel\\Pravane\\98";

class SettingsTest : public Jv32Test {
protected:
    // Stores raw bytes under the product key of a predefined root, bypassing jv32.
    static void StoreRaw(
        HKEY root, const std::string& subKey, const char* value, DWORD type, std::string_view bytes)
    {
        HKEY key = nullptr;
        std::string path = std::string(kProductKey) + "\\" + subKey;
        ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                      static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static bool KeyExists(HKEY root, const std::string& subKey)
    {
        HKEY key = nullptr;
        std::string path = std::string(kProductKey) + "\\" + subKey;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

TEST_F(SettingsTest, UserReadsFallBackToMachineUntilTheUserWrites)
{
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_MACHINE, "Options", "Zoom", 150));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_MACHINE, "Options", "Title", "machine"));
    int zoom = 0;
    char title[32] = {};
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Options", "Zoom", zoom));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Options", "Title", title, sizeof title));
    EXPECT_EQ(zoom, 150);
    EXPECT_STREQ(title, "machine");

    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Options", "Zoom", 75));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Options", "Zoom", zoom));
    EXPECT_EQ(zoom, 75);
    // The write went to the user's key only, and the machine's key never falls back.
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_MACHINE, "Options", "Zoom", zoom));
    EXPECT_EQ(zoom, 150);
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_MACHINE, "Options", "Missing", zoom));
}

TEST_F(SettingsTest, TooLongUserStringFallsBackToShorterMachineString)
{
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Paths", "Last", "a path of 20 bytes."));
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Paths", "Last", buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], '#');
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_MACHINE, "Paths", "Last", "short"));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Paths", "Last", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "short");
}

TEST_F(SettingsTest, FixedSizeReadsRefuseOtherSizesAndTypes)
{
    const BYTE twelve[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Shape", "Twelve", const_cast<BYTE*>(twelve), sizeof twelve));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Shape", "Number", 7));

    RECT rc { -1, -1, -1, -1 };
    POINT pt { -1, -1 };
    float f = -1;
    double d = -1;
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", rc));
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", pt));
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", f));
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", d));
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Number", f)); // REG_DWORD is not a float
    EXPECT_EQ(rc.left, -1);
    EXPECT_EQ(pt.x, -1);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(d, -1);

    BYTE raw[16] = {};
    ULONG untouched = 99;
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", raw, sizeof raw, untouched));
    EXPECT_EQ(std::memcmp(raw, twelve, sizeof twelve), 0);
    EXPECT_EQ(untouched, 99u);
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", raw, 11, untouched));

    int number = 0;
    char text[8];
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Twelve", number));
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Shape", "Number", text, sizeof text));
}

TEST_F(SettingsTest, EveryValueKindRoundTrips)
{
    const RECT rcIn { -5, 10, 300, -40 };
    const POINT ptIn { 120, -80 };
    const char multiIn[] = "one\0two\0"; // with the final empty string
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Rect", rcIn));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Point", ptIn));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Float", 2.5f));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Double", -0.125));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Signed", -3));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Unsigned", ULONG { 0xFFFFFFF0u }));
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_USER, "Kinds", "Multi", multiIn, static_cast<int>(sizeof multiIn)));

    RECT rc {};
    POINT pt {};
    float f = 0;
    double d = 0;
    ULONG asUnsigned = 0;
    int asSigned = 0;
    char multi[16];
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Rect", rc));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Point", pt));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Float", f));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Double", d));
    // A REG_DWORD reads through either integer overload.
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Signed", asUnsigned));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Unsigned", asSigned));
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Kinds", "Multi", multi, sizeof multi, 0));
    EXPECT_EQ(rc.left, -5);
    EXPECT_EQ(rc.bottom, -40);
    EXPECT_EQ(pt.x, 120);
    EXPECT_EQ(pt.y, -80);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -0.125);
    EXPECT_EQ(asUnsigned, 0xFFFFFFFDu);
    EXPECT_EQ(asSigned, -16);
    EXPECT_EQ(std::memcmp(multi, multiIn, sizeof multiIn), 0);
}

// Text stored by another writer without its terminators comes back terminated, or not at all.
TEST_F(SettingsTest, UnterminatedTextIsTerminatedWithinTheBufferOrRefused)
{
    struct Case {
        DWORD type;
        std::string_view stored;
        ULONG size;
        bool ok;
        std::string_view want; // the buffer's first bytes on success
    };
    const Case kCases[] = {
        { REG_SZ, { "abcd", 4 }, 4, false, {} },
        { REG_SZ, { "abcd", 4 }, 5, true, { "abcd\0", 5 } },
        { REG_SZ, { "", 0 }, 1, true, { "\0", 1 } },
        { REG_MULTI_SZ, { "ab\0cd", 5 }, 6, false, {} },
        { REG_MULTI_SZ, { "ab\0cd", 5 }, 7, true, { "ab\0cd\0\0", 7 } },
        { REG_MULTI_SZ, { "ab\0", 3 }, 3, false, {} },
        { REG_MULTI_SZ, { "ab\0", 3 }, 4, true, { "ab\0\0", 4 } },
        { REG_MULTI_SZ, { "\0", 1 }, 1, true, { "\0", 1 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(
            testing::Message() << "type " << c.type << ", " << c.stored.size() << " bytes into " << c.size);
        StoreRaw(HKEY_CURRENT_USER, "Text", "Value", c.type, c.stored);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        int ok = c.type == REG_SZ ? ReadKey(HKEY_PRODUCT_USER, "Text", "Value", buffer, c.size)
                                  : ReadKey(HKEY_PRODUCT_USER, "Text", "Value", buffer, c.size, 0);
        EXPECT_EQ(ok != 0, c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string_view(buffer, c.want.size()), c.want);
        }
        EXPECT_EQ(buffer[c.size], '#'); // nothing written past the buffer
    }
}

TEST_F(SettingsTest, ReadOfMissingValueCreatesItsKeyAndFails)
{
    int number = 5;
    EXPECT_FALSE(ReadKey(HKEY_PRODUCT_USER, "Fresh\\Deeper", "Nothing", number));
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Fresh\\Deeper"));
}

// A user hive that cannot take the missing key still lets the machine-wide value through.
TEST_F(SettingsTest, ReadWithoutWriteAccessStillFallsBack)
{
    ASSERT_TRUE(WriteKey(HKEY_PRODUCT_MACHINE, "Locked", "Size", 42));
    ULONG before = 0;
    ASSERT_TRUE(ReadKey(HKEY_PRODUCT_MACHINE, "Locked", "Size", before)); // the machine key is there
    kernel::InjectPersistentFault(kernel::Fault::RegistryWrite);
    int size = 0;
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Locked", "Size", size));
    EXPECT_EQ(size, 42);
    EXPECT_FALSE(WriteKey(HKEY_PRODUCT_USER, "Locked", "Size", 43));
}

TEST_F(SettingsTest, RootsOtherThanTheNineFail)
{
    const ULONG currentUser = HandleToULong(HKEY_CURRENT_USER);
    EXPECT_TRUE(WriteKey(currentUser, "Plain\\Key", "Value", 1));
    int number = 0;
    EXPECT_TRUE(ReadKey(currentUser, "Plain\\Key", "Value", number));
    EXPECT_EQ(number, 1);
    for (ULONG root : { 0u, 0x7FFFFFFFu, 0x80000009u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(WriteKey(root, "Plain\\Key", "Value", 1));
        EXPECT_FALSE(ReadKey(root, "Plain\\Key", "Value", number));
    }
}

TEST_F(SettingsTest, DialogKeysLiveUnderDialogsAndRefuseOverlongNames)
{
    ASSERT_TRUE(WriteDialogKey("Chart Options", "Grid", 1.5, HKEY_PRODUCT_USER));
    double grid = 0;
    EXPECT_TRUE(ReadKey(HKEY_PRODUCT_USER, "Dialogs\\Chart Options", "Grid", grid));
    EXPECT_EQ(grid, 1.5);

    EXPECT_FALSE(DeleteDialogKey("Chart Options", "Missing", HKEY_PRODUCT_USER));
    EXPECT_FALSE(DeleteDialogKey("Never Opened", "Grid", HKEY_PRODUCT_USER));
    EXPECT_TRUE(DeleteDialogKey("Chart Options", "Grid", HKEY_PRODUCT_USER));
    EXPECT_FALSE(ReadDialogKey("Chart Options", "Grid", grid, HKEY_PRODUCT_USER));

    // Key levels hold at most 255 characters, so the longest names span two levels.
    const std::string longest = std::string(250, 'd') + "\\" + std::string(252, 'd');
    const std::string tooLong = longest + "d";
    ASSERT_EQ(longest.size(), 503u);
    EXPECT_TRUE(WriteDialogKey(longest.c_str(), "Value", 3, HKEY_PRODUCT_USER));
    int number = 0;
    EXPECT_TRUE(ReadDialogKey(longest.c_str(), "Value", number, HKEY_PRODUCT_USER));
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(WriteDialogKey(tooLong.c_str(), "Value", 3, HKEY_PRODUCT_USER));
    EXPECT_FALSE(ReadDialogKey(tooLong.c_str(), "Value", number, HKEY_PRODUCT_USER));
    EXPECT_FALSE(WriteDialogKey(nullptr, "Value", 3, HKEY_PRODUCT_USER));
}

TEST_F(SettingsTest, DialogPositionRestoresTopLeftOnly)
{
    HWND saved = CreateTestWindow(WS_POPUP, { 120, 80, 420, 280 });
    HWND other = CreateTestWindow(WS_POPUP, { 10, 20, 110, 70 });
    EXPECT_FALSE(RestoreDialogPosition("Find", other));
    EXPECT_EQ(WindowRect(other).left, 10);

    ASSERT_TRUE(SaveDialogPosition("Find", saved));
    POINT stored {};
    EXPECT_TRUE(ReadDialogKey("Find", "Position", stored, HKEY_PRODUCT_USER));
    EXPECT_EQ(stored.x, 120);
    EXPECT_EQ(stored.y, 80);

    EXPECT_TRUE(RestoreDialogPosition("Find", other));
    RECT rc = WindowRect(other);
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 80);
    EXPECT_EQ(gdi::Width(rc), 100);
    EXPECT_EQ(gdi::Height(rc), 50);

    // A malformed value leaves the window alone.
    ASSERT_TRUE(WriteDialogKey("Broken", "Position", 5, HKEY_PRODUCT_USER));
    EXPECT_FALSE(RestoreDialogPosition("Broken", other));
    EXPECT_EQ(WindowRect(other).left, 120);
}

TEST_F(SettingsTest, DialogPositionIsKeptOnTheScreen)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        SIZE size;
        POINT saved;
        POINT want;
    };
    const Case kCases[] = {
        { { 200, 100 }, { cx + 500, cy + 500 }, { cx - 200, cy - 100 } },
        { { 200, 100 }, { -300, -20 }, { 0, 0 } },
        { { 200, 100 }, { cx - 150, 10 }, { cx - 200, 10 } },
        { { 200, 100 }, { 30, 40 }, { 30, 40 } },
        // Larger than the screen: the caption and the left edge stay on it.
        { { 300, cy + 132 }, { 20, 0 }, { 20, 0 } },
        { { 300, cy + 132 }, { 20, 50 }, { 20, 0 } },
        { { cx + 40, 100 }, { 10, 30 }, { 0, 30 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(
            testing::Message() << c.size.cx << 'x' << c.size.cy << " at " << c.saved.x << ',' << c.saved.y);
        HWND window = CreateTestWindow(WS_POPUP, { 0, 0, c.size.cx, c.size.cy });
        ASSERT_EQ(WindowRect(window).bottom, c.size.cy);
        ASSERT_TRUE(WriteDialogKey("Away", "Position", c.saved, HKEY_PRODUCT_USER));
        EXPECT_TRUE(RestoreDialogPosition("Away", window));
        RECT rc = WindowRect(window);
        EXPECT_EQ(rc.left, c.want.x);
        EXPECT_EQ(rc.top, c.want.y);
    }
}

} // namespace
