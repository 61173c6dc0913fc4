// Round trips between the resource compiler and the window manager's loaders: a script is
// compiled to binary resources, registered with this program, and what each loader makes of
// them (strings, dialogs of both forms, menus of both forms, icons, cursors, bitmaps, raw data)
// is compared field by field with what the script and its files say.
#include <testkit/CompiledResources.h>
#include <testkit/DialogTestKit.h>
#include <testkit/FileBytes.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/user/ResourceRegistry.h>
#include <win32/Modules.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The test program's own script already numbers pictures 1 and 2 (its icon and cursor), which
// are found first; this one makes two placeholder groups so that its pictures are 3 and 4.
constexpr char kScript[] = R"(
STRINGTABLE
BEGIN
    7000, "Plain"
    7001, "Tab\there"
    7015, "Café"
    7016, "Next block"
END

7100 DIALOG 10, 20, 120, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Standard"
FONT 8, "Helv"
BEGIN
    LTEXT "&Name:", 7101, 5, 5, 30, 8
    EDITTEXT 7102, 40, 5, 70, 12, ES_AUTOHSCROLL
    CONTROL "Check", 7103, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 50, 10
    LISTBOX 7104, 5, 32, 60, 24
    DEFPUSHBUTTON "OK", 1, 70, 40, 35, 14
END

7110 DIALOGEX 0, 0, 100, 40, 77
STYLE WS_POPUP | WS_CAPTION
CAPTION "Extended"
FONT 9, "Tahoma", 700, 1, 0
MENU 7200
BEGIN
    AUTOCHECKBOX "Bold", 7111, 5, 5, 50, 10, WS_GROUP, WS_EX_CLIENTEDGE, 5
    PUSHBUTTON "Go", 7112, 5, 20, 40, 14
END

7200 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open", 7201
        MENUITEM SEPARATOR
        MENUITEM "E&xit", 7202, GRAYED CHECKED
    END
    MENUITEM "&Help", 7203
END

7210 MENUEX
BEGIN
    POPUP "&Edit", 7211, 0, 0, 9
    BEGIN
        MENUITEM "&Undo", 7212, MFT_STRING, MFS_CHECKED
        MENUITEM "", 0, MFT_SEPARATOR
        MENUITEM "&Redo", 7213, MFT_STRING, MFS_GRAYED
    END
END

7300 ICON "tool.ico"
7301 CURSOR "hand.cur"
7302 ICON "tool.ico"
7303 CURSOR "hand.cur"
7304 BITMAP "tools.bmp"
7305 RCDATA "blob.bin"
)";

fs::path ResourceFolder()
{
    return fs::path(USER_GOLDEN_DIR).parent_path() / "res";
}

// The script compiled once, its resources registered with this program.
user::ResourceEntry g_entries[32];

HINSTANCE Module()
{
    static const rescomp::ParseResult compiled = testkit::CompileScript(
        kScript, ResourceFolder(), { "tool.ico", "hand.cur", "tools.bmp", "blob.bin" });
    static const bool registered = testkit::RegisterResources(g_entries, compiled.resources);
    EXPECT_EQ(compiled.error, "");
    EXPECT_TRUE(registered);
    return GetModuleHandleA(nullptr);
}

class ResourceRoundTrip : public dialogtest::ControlTest { };

TEST_F(ResourceRoundTrip, StringTables)
{
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        { 7000, "Plain" },
        { 7001, "Tab\there" },
        { 7015, "Caf\xE9" },
        { 7016, "Next block" },
        { 7002, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char text[64] = {};
        EXPECT_EQ(LoadStringA(Module(), c.id, text, sizeof text), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
    }
}

// What a dialog item should be once made: its class, text, style bits and rectangle in dialog
// units.
struct ItemCase {
    int id;
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    RECT units;
};

void ExpectItems(HWND dialog, std::span<const ItemCase> items)
{
    for (const ItemCase& c : items) {
        SCOPED_TRACE(c.id);
        const HWND item = GetDlgItem(dialog, c.id);
        ASSERT_TRUE(item);
        char text[64] = {};
        GetClassNameA(item, text, sizeof text);
        EXPECT_STREQ(text, c.className);
        GetWindowTextA(item, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE)) & c.style, c.style);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(item, GWL_EXSTYLE)) & c.exStyle, c.exStyle);
        RECT want = c.units;
        MapDialogRect(dialog, &want);
        RECT got;
        GetWindowRect(item, &got);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
    }
}

INT_PTR CALLBACK KeepProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

TEST_F(ResourceRoundTrip, DialogsOfBothForms)
{
    const HWND standard = CreateDialogParamA(Module(), MAKEINTRESOURCEA(7100), m_parent, KeepProc, 0);
    ASSERT_TRUE(standard);
    char caption[32] = {};
    GetWindowTextA(standard, caption, sizeof caption);
    EXPECT_STREQ(caption, "Standard");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(standard, GWL_STYLE)) & (WS_POPUP | WS_CAPTION),
        static_cast<DWORD>(WS_POPUP | WS_CAPTION));
    const ItemCase standardItems[] = {
        { 7101, "Static", "&Name:", SS_LEFT | WS_GROUP, 0, { 5, 5, 35, 13 } },
        // The dialog manager turns a control's border into a sunken edge.
        { 7102, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, { 40, 5, 110, 17 } },
        { 7103, "Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 0, { 5, 20, 55, 30 } },
        { 7104, "ListBox", "", LBS_NOTIFY, WS_EX_CLIENTEDGE, { 5, 32, 65, 56 } },
        { 1, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, { 70, 40, 105, 54 } },
    };
    ExpectItems(standard, standardItems);
    DestroyWindow(standard);

    const HWND extended = CreateDialogParamA(Module(), MAKEINTRESOURCEA(7110), m_parent, KeepProc, 0);
    ASSERT_TRUE(extended);
    GetWindowTextA(extended, caption, sizeof caption);
    EXPECT_STREQ(caption, "Extended");
    LOGFONTA font {};
    ASSERT_TRUE(
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(extended, WM_GETFONT, 0, 0)), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, "Tahoma");
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_TRUE(font.lfItalic);
    const ItemCase extendedItems[] = {
        { 7111, "Button", "Bold", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, WS_EX_CLIENTEDGE,
            { 5, 5, 55, 15 } },
        { 7112, "Button", "Go", BS_PUSHBUTTON | WS_TABSTOP, 0, { 5, 20, 45, 34 } },
    };
    ExpectItems(extended, extendedItems);
    DestroyWindow(extended);
}

struct MenuItemCase {
    int menu;
    int popup; // position of the popup holding the item, or -1 for the top level
    int position;
    const char* text;
    UINT id;
    UINT state; // what GetMenuState answers, without a popup's item count
};

TEST_F(ResourceRoundTrip, MenusOfBothForms)
{
    const MenuItemCase cases[] = {
        { 7200, -1, 0, "&File", static_cast<UINT>(-1), MF_POPUP }, { 7200, -1, 1, "&Help", 7203, 0 },
        { 7200, 0, 0, "&Open", 7201, 0 }, { 7200, 0, 1, "", 0, MF_SEPARATOR },
        { 7200, 0, 2, "E&xit", 7202, MF_GRAYED | MF_CHECKED },
        { 7210, -1, 0, "&Edit", static_cast<UINT>(-1), MF_POPUP }, { 7210, 0, 0, "&Undo", 7212, MF_CHECKED },
        { 7210, 0, 1, "", 0, MF_SEPARATOR },
        { 7210, 0, 2, "&Redo", 7213, MF_GRAYED | MF_DISABLED }, // MFS_GRAYED is both
    };
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << ' ' << c.popup << ' ' << c.position);
        const HMENU top = LoadMenuA(Module(), MAKEINTRESOURCEA(c.menu));
        ASSERT_TRUE(top);
        const HMENU menu = c.popup < 0 ? top : GetSubMenu(top, c.popup);
        ASSERT_TRUE(menu);
        char text[32] = {};
        GetMenuStringA(menu, static_cast<UINT>(c.position), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(GetMenuItemID(menu, c.position), c.id);
        const UINT state = GetMenuState(menu, static_cast<UINT>(c.position), MF_BYPOSITION);
        EXPECT_EQ(state & ((c.state & MF_POPUP) ? 0xFFu : 0xFFFFu), c.state);
        DestroyMenu(top);
    }
}

// A 24-bit packed DIB's colour at (x, y), y counted from the top.
COLORREF PixelOf(const gdi::PackedDib& dib, LONG x, LONG y)
{
    const LONG row = dib.info.topDown ? y : dib.info.height - 1 - y;
    kernel::ByteReader in(dib.bits);
    uint8_t blue = 0, green = 0, red = 0;
    EXPECT_TRUE(in.Skip(static_cast<size_t>(row) * dib.info.stride + 3 * static_cast<size_t>(x))
        && in.ReadU8(blue) && in.ReadU8(green) && in.ReadU8(red));
    return RGB(red, green, blue);
}

// Whether the AND mask of an icon or cursor picture lets the background show at (x, y).
bool MaskShows(const gdi::PackedDib& dib, LONG x, LONG y)
{
    const LONG row = dib.info.topDown ? y : dib.info.height - 1 - y;
    const auto byte = dib.mask[static_cast<size_t>(row) * dib.maskStride + static_cast<size_t>(x) / 8];
    return (std::to_integer<unsigned>(byte) >> (7 - x % 8)) & 1;
}

// Compares a bitmap, pixel for pixel, with a picture's colours or (for `mask`) its mask.
void ExpectBitmap(HBITMAP bitmap, const gdi::PackedDib& dib, bool mask)
{
    BITMAP bm {};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, dib.info.width);
    EXPECT_EQ(bm.bmHeight, dib.info.height);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (LONG y = 0; y < dib.info.height; ++y)
        for (LONG x = 0; x < dib.info.width; ++x)
            EXPECT_EQ(GetPixel(dc, x, y),
                mask ? (MaskShows(dib, x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0)) : PixelOf(dib, x, y))
                << x << ',' << y;
    SelectObject(dc, old);
    DeleteDC(dc);
}

// The first picture of an icon or cursor file: its directory entry and its packed DIB.
struct FilePicture {
    std::vector<uint8_t> file;
    WORD hotX = 0, hotY = 0; // a cursor file's planes and bit count fields
    std::optional<gdi::PackedDib> dib;
};

FilePicture FirstPicture(const char* name)
{
    FilePicture p;
    p.file = testkit::ReadWhole<std::vector<uint8_t>>(ResourceFolder() / name);
    kernel::ByteReader in { std::span<const uint8_t>(p.file) };
    DWORD size = 0, offset = 0;
    EXPECT_TRUE(in.Skip(6 + 4) && in.ReadU16LE(p.hotX) && in.ReadU16LE(p.hotY) && in.ReadU32LE(size)
        && in.ReadU32LE(offset) && offset <= p.file.size() && size <= p.file.size() - offset);
    p.dib = gdi::ReadPackedDib(
        std::as_bytes(std::span(p.file)).subspan(offset, size), gdi::DibColors::Rgb, gdi::DibMask::Follows);
    return p;
}

TEST_F(ResourceRoundTrip, IconsAndCursorsFromTheirGroups)
{
    for (const bool cursor : { false, true }) {
        SCOPED_TRACE(cursor ? "cursor" : "icon");
        const FilePicture file = FirstPicture(cursor ? "hand.cur" : "tool.ico");
        ASSERT_TRUE(file.dib);
        const HICON icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(cursor ? 7303 : 7302),
            cursor ? IMAGE_CURSOR : IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
        ASSERT_TRUE(icon);
        ICONINFO info {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_EQ(info.fIcon, cursor ? FALSE : TRUE);
        EXPECT_EQ(info.xHotspot, cursor ? file.hotX : static_cast<DWORD>(file.dib->info.width / 2));
        EXPECT_EQ(info.yHotspot, cursor ? file.hotY : static_cast<DWORD>(file.dib->info.height / 2));
        ExpectBitmap(info.hbmColor, *file.dib, false);
        ExpectBitmap(info.hbmMask, *file.dib, true);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_F(ResourceRoundTrip, BitmapsAndRawData)
{
    const std::vector<uint8_t> bmp = testkit::ReadWhole<std::vector<uint8_t>>(ResourceFolder() / "tools.bmp");
    constexpr size_t kFileHeaderSize = 14;
    ASSERT_GT(bmp.size(), kFileHeaderSize);
    const std::optional<gdi::PackedDib> dib
        = gdi::ReadPackedDib(std::as_bytes(std::span(bmp)).subspan(kFileHeaderSize), gdi::DibColors::Rgb);
    ASSERT_TRUE(dib);
    const HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(7304));
    ASSERT_TRUE(bitmap);
    ExpectBitmap(bitmap, *dib, false);
    DeleteObject(bitmap);

    const HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(7305), RT_RCDATA);
    ASSERT_TRUE(found);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(Module(), found)));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::vector<uint8_t>(data, data + SizeofResource(Module(), found)),
        testkit::ReadWhole<std::vector<uint8_t>>(ResourceFolder() / "blob.bin"));
}

} // namespace
