// Dialogs, menus, icons, cursors, toolbars and bitmaps compiled from the test program's
// resource script: the binary forms the compiler writes, and the objects the loaders build.
#include "res/usertest.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/user/ResourceRegistry.h>

#include <win32/Gdi.h>
#include <win32/Modules.h>
#include <win32/User.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> ResourceBytes(LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(nullptr, name, type);
    if (!found)
        return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

std::vector<BYTE> Slice(const std::vector<BYTE>& bytes, size_t from, size_t count)
{
    if (from + count > bytes.size())
        return {};
    return std::vector<BYTE>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
        bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(ResourceTemplates, DialogHeaderAndControlsInTheStandardForm)
{
    const std::vector<BYTE> dialog = ResourceBytes(MAKEINTRESOURCE(IDD_SAMPLE), RT_DIALOG);
    // Style with WS_CAPTION and DS_SETFONT added, four items, the rectangle, no menu or class,
    // the caption and the font; then LTEXT and EDITTEXT, each on a four-byte boundary.
    const std::vector<BYTE> golden = {
        0xC0,
        0x00,
        0xC0,
        0x80,
        0x00,
        0x00,
        0x00,
        0x00,
        0x04,
        0x00,
        0x0A,
        0x00,
        0x14,
        0x00,
        0x78,
        0x00,
        0x3C,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        'S',
        0,
        'a',
        0,
        'm',
        0,
        'p',
        0,
        'l',
        0,
        'e',
        0,
        0,
        0,
        0x08,
        0x00,
        'H',
        0,
        'e',
        0,
        'l',
        0,
        'v',
        0,
        0,
        0,
        // LTEXT: WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, id -1, the static atom, the text.
        0x00,
        0x00,
        0x02,
        0x50,
        0x00,
        0x00,
        0x00,
        0x00,
        0x05,
        0x00,
        0x05,
        0x00,
        0x1E,
        0x00,
        0x08,
        0x00,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0x82,
        0x00,
        '&',
        0,
        'N',
        0,
        'a',
        0,
        'm',
        0,
        'e',
        0,
        ':',
        0,
        0,
        0,
        0x00,
        0x00,
        0x00,
        0x00,
        // EDITTEXT: the default ES_LEFT | WS_BORDER | WS_TABSTOP with ES_AUTOHSCROLL, less WS_BORDER.
        0x80,
        0x00,
        0x01,
        0x50,
        0x00,
        0x00,
        0x00,
        0x00,
        0x28,
        0x00,
        0x05,
        0x00,
        0x46,
        0x00,
        0x0C,
        0x00,
        0xE9,
        0x03,
        0xFF,
        0xFF,
        0x81,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
    };
    EXPECT_EQ(Slice(dialog, 0, golden.size()), golden);
    // CONTROL with a common control's class keeps the class name as text.
    const std::u16string updown = u"msctls_updown32";
    const std::vector<BYTE> wide(reinterpret_cast<const BYTE*>(updown.c_str()),
        reinterpret_cast<const BYTE*>(updown.c_str()) + (updown.size() + 1) * 2);
    EXPECT_EQ(Slice(dialog, 116 + 18, wide.size()), wide);
    EXPECT_EQ(Slice(dialog, 116, 4), (std::vector<BYTE> { 0x20, 0x00, 0x00, 0x50 })); // UDS_ARROWKEYS
}

TEST(ResourceTemplates, ExtendedDialogCarriesHelpIdsFontAndMenu)
{
    const std::vector<BYTE> dialog = ResourceBytes(MAKEINTRESOURCE(IDD_SAMPLE_EX), RT_DIALOG);
    const std::vector<BYTE> header = {
        0x01, 0x00, 0xFF, 0xFF, 77, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x00, 0x80, // version, help id, styles
        0x01, 0x00, 0, 0, 0, 0, 100, 0, 40, 0, // one item, the rectangle
        0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, // menu 300, no class or caption
        9, 0, 0xBC, 0x02, 1, 0, 'T', 0, // 9 pt, weight 700, italic
    };
    EXPECT_EQ(Slice(dialog, 0, header.size()), header);
    // The check box: help id 5, WS_EX_CLIENTEDGE, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, id as a DWORD.
    const std::vector<BYTE> item = { 5, 0, 0, 0, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x03, 0x50 };
    EXPECT_EQ(Slice(dialog, 56, item.size()), item);
    EXPECT_EQ(Slice(dialog, 56 + 20, 4), (std::vector<BYTE> { 0xEB, 0x03, 0x00, 0x00 }));
}

std::string MenuText(HMENU menu, int position)
{
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(ResourceTemplates, LoadMenuBuildsItemsAndFlags)
{
    struct Case {
        int menu;
        std::vector<int> path; // positions of popups from the top level
        int position;
        const char* text;
        UINT id;
        UINT flags; // MF_ state flags GetMenuState answers, without the popup's item count
    };
    const Case cases[] = {
        { IDM_MAIN, {}, 0, "&File", static_cast<UINT>(-1), MF_POPUP },
        { IDM_MAIN, {}, 1, "&Help", IDM_HELP, 0 }, // the menu keeps no break or help flags
        { IDM_MAIN, { 0 }, 0, "&Open\tCtrl+O", IDM_OPEN, 0 },
        { IDM_MAIN, { 0 }, 1, "", 0, MF_SEPARATOR },
        { IDM_MAIN, { 0 }, 2, "E&xit", IDM_EXIT, MF_GRAYED | MF_CHECKED },
        { IDM_MAIN_EX, {}, 0, "&Edit", static_cast<UINT>(-1), MF_POPUP },
        { IDM_MAIN_EX, { 0 }, 0, "&Undo", IDM_OPEN, MF_CHECKED },
        { IDM_MAIN_EX, { 0 }, 1, "", 0, MF_SEPARATOR },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HMENU top = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(c.menu));
        ASSERT_TRUE(top);
        HMENU menu = top;
        for (int position : c.path)
            menu = GetSubMenu(menu, position);
        ASSERT_TRUE(menu);
        EXPECT_EQ(GetMenuItemCount(menu),
            c.path.empty() ? (c.menu == IDM_MAIN ? 2 : 1) : (c.menu == IDM_MAIN ? 3 : 2));
        EXPECT_EQ(MenuText(menu, c.position), c.text);
        EXPECT_EQ(GetMenuItemID(menu, c.position), c.id);
        const UINT state = GetMenuState(menu, static_cast<UINT>(c.position), MF_BYPOSITION);
        EXPECT_EQ(state & (c.flags & MF_POPUP ? 0xFFu : 0xFFFFu) & ~0x4000u, c.flags);
        DestroyMenu(top);
    }
}

TEST(ResourceTemplates, MenuTemplateMarksLastItemsAndOptions)
{
    const std::vector<BYTE> menu = ResourceBytes(MAKEINTRESOURCE(IDM_MAIN), RT_MENU);
    // The popup's last item: GRAYED | CHECKED and the end mark; the top level's last: HELP,
    // MENUBARBREAK and the end mark.
    EXPECT_EQ(Slice(menu, 54, 4), (std::vector<BYTE> { 0x89, 0x00, 0x37, 0x01 }));
    EXPECT_EQ(Slice(menu, 70, 4), (std::vector<BYTE> { 0xA0, 0x40, 0x38, 0x01 }));
}

// Copies of the compiled main menu cut short, registered as menus 900 … of this program.
const std::vector<std::vector<BYTE>>& CutMenus()
{
    static const std::vector<std::vector<BYTE>> cuts = [] {
        const std::vector<BYTE> menu = ResourceBytes(MAKEINTRESOURCE(IDM_MAIN), RT_MENU);
        std::vector<std::vector<BYTE>> out;
        for (size_t keep : { size_t { 3 }, size_t { 10 }, size_t { 52 }, menu.size() - 2 })
            out.push_back(Slice(menu, 0, keep));
        return out;
    }();
    static user::ResourceEntry entries[4];
    static const bool registered = [] {
        for (size_t i = 0; i < cuts.size(); ++i)
            entries[i] = { nullptr, 4, nullptr, static_cast<WORD>(900 + i), cuts[i].data(),
                static_cast<DWORD>(cuts[i].size()) };
        return user::RegisterModuleResources(entries, cuts.size());
    }();
    (void)registered;
    return cuts;
}

TEST(ResourceTemplates, DamagedOrMissingMenusBuildNothing)
{
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(999)), nullptr);
    for (size_t i = 0; i < CutMenus().size(); ++i) {
        SCOPED_TRACE(CutMenus()[i].size());
        EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(900 + i)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
    // A version no template has.
    const WORD badVersion[] = { 7, 0, 0x80, 1, 'A', 0 };
    EXPECT_EQ(LoadMenuIndirectA(badVersion), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    const WORD sound[] = { 0, 0, MF_POPUP | 0x80, 'A', 0, 0x80 | MF_GRAYED, 7, 'B', 0 };
    HMENU menu = LoadMenuIndirectA(sound);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 7u);
    DestroyMenu(menu);
}

// A menu template from its 16-bit words.
std::vector<BYTE> Words(std::initializer_list<uint16_t> words)
{
    kernel::ByteWriter out;
    for (uint16_t word : words)
        out.WriteU16LE(word);
    return out.Take();
}

// `depth` popups, each inside the one before, around one item.
std::vector<BYTE> NestedPopups(int depth)
{
    std::vector<BYTE> bytes = Words({ 0, 0 });
    for (int i = 0; i < depth; ++i)
        for (BYTE b : Words({ MF_POPUP | 0x80, 'P', 0 }))
            bytes.push_back(b);
    for (BYTE b : Words({ 0x80, 7, 'x', 0 }))
        bytes.push_back(b);
    return bytes;
}

struct MenuDamage {
    const char* what;
    std::vector<BYTE> bytes;
};

// Menus with one fault each, registered as menus 910 … of this program.
const std::vector<MenuDamage>& DamagedMenus()
{
    static const std::vector<MenuDamage> damages = {
        { "unknown version", Words({ 2, 0, 0x80, 1, 'A', 0 }) },
        { "header offset past the end", Words({ 1, 100, 0, 0 }) },
        { "popups nested past 16 levels", NestedPopups(17) },
        { "no item ends the level", Words({ 0, 0, 0, 1, 'A', 0 }) },
        { "text without its end", Words({ 0, 0, 0x80, 1, 'A', 'B' }) },
        { "popup without its items", Words({ 0, 0, MF_POPUP | 0x80, 'P', 0 }) },
        // Extended: the popup's help id after its text is missing.
        { "extended popup's help id cut", Words({ 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 'A', 0 }) },
        { "extended item cut inside its header", Words({ 1, 4, 0, 0, 0, 0, 0, 0 }) },
    };
    static user::ResourceEntry entries[8];
    static const bool registered = [] {
        for (size_t i = 0; i < damages.size(); ++i)
            entries[i] = { nullptr, 4, nullptr, static_cast<WORD>(910 + i), damages[i].bytes.data(),
                static_cast<DWORD>(damages[i].bytes.size()) };
        return user::RegisterModuleResources(entries, damages.size());
    }();
    (void)registered;
    return damages;
}

TEST(ResourceTemplates, MenuTemplateDamages)
{
    for (size_t i = 0; i < DamagedMenus().size(); ++i) {
        SCOPED_TRACE(DamagedMenus()[i].what);
        EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(910 + i)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
    // Sixteen levels below the menu bar are allowed.
    const std::vector<BYTE> deep = NestedPopups(16);
    HMENU menu = LoadMenuIndirectA(deep.data());
    ASSERT_TRUE(menu);
    DestroyMenu(menu);
}

TEST(ResourceTemplates, ToolbarIconAndCursorForms)
{
    // Version 1, 4 × 4 buttons, three entries with 0 for the separator.
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_TOOLS), RT_TOOLBAR),
        (std::vector<BYTE> { 1, 0, 4, 0, 4, 0, 3, 0, 0x36, 0x01, 0, 0, 0x37, 0x01 }));

    const std::vector<BYTE> icons = ResourceBytes(MAKEINTRESOURCE(IDI_TOOL), RT_GROUP_ICON);
    ASSERT_EQ(icons.size(), 20u);
    EXPECT_EQ(Slice(icons, 0, 6), (std::vector<BYTE> { 0, 0, 1, 0, 1, 0 }));
    // 8 × 8, no palette, one plane of 24 bits (from the picture's header), its size and id.
    const WORD iconId = kernel::LoadLE<uint16_t>(icons.data() + 18);
    EXPECT_EQ(Slice(icons, 6, 12), (std::vector<BYTE> { 8, 8, 0, 0, 1, 0, 24, 0, 0x08, 0x01, 0, 0 }));
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(iconId), RT_ICON).size(), 264u);

    const std::vector<BYTE> cursors = ResourceBytes(MAKEINTRESOURCE(IDC_HAND_CURSOR), RT_GROUP_CURSOR);
    ASSERT_EQ(cursors.size(), 20u);
    // Width 8 and height 16 (colour and mask), and the picture 4 bytes longer for its hot spot.
    EXPECT_EQ(Slice(cursors, 0, 18),
        (std::vector<BYTE> { 0, 0, 2, 0, 1, 0, 8, 0, 16, 0, 1, 0, 24, 0, 0x0C, 0x01, 0, 0 }));
    const WORD cursorId = kernel::LoadLE<uint16_t>(cursors.data() + 18);
    EXPECT_EQ(Slice(ResourceBytes(MAKEINTRESOURCE(cursorId), RT_CURSOR), 0, 6),
        (std::vector<BYTE> { 3, 0, 5, 0, 40, 0 }));
}

TEST(ResourceTemplates, LoadBitmapMakesTheDibsPixels)
{
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_TOOLS));
    ASSERT_TRUE(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 7, 3), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(IDI_TOOL)), nullptr);
}

} // namespace

namespace {

// A memory DC over a 12 × 12 bitmap filled with one colour.
class Canvas {
public:
    explicit Canvas(COLORREF fill)
    {
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, 12, 12);
        ReleaseDC(nullptr, screen);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, 12, 12 };
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC Dc() const { return m_dc; }

private:
    HBITMAP m_bitmap;
    HDC m_dc;
    HGDIOBJ m_old;
};

TEST(ResourceTemplates, LoadIconDrawsMaskAndColour)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL));
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL)), icon); // shared
    const COLORREF background = RGB(10, 20, 30);
    struct Case {
        UINT flags;
        COLORREF transparentPart, leftOfOpaque, topRowOfOpaque;
    };
    // The icon's left half is transparent; its right half red with a blue top row.
    const Case cases[] = {
        { DI_NORMAL, background, RGB(255, 0, 0), RGB(0, 0, 255) },
        { DI_MASK, RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0) },
        { DI_IMAGE, RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Canvas canvas(background);
        ASSERT_TRUE(DrawIconEx(canvas.Dc(), 2, 2, icon, 0, 0, 0, nullptr, c.flags));
        EXPECT_EQ(GetPixel(canvas.Dc(), 3, 5), c.transparentPart);
        EXPECT_EQ(GetPixel(canvas.Dc(), 6, 5), c.leftOfOpaque);
        EXPECT_EQ(GetPixel(canvas.Dc(), 9, 2), c.topRowOfOpaque);
        EXPECT_EQ(GetPixel(canvas.Dc(), 10, 10), background); // outside the 8 × 8 icon
    }
    // Stretched to 4 × 4: the red half lands on columns 2 and 3.
    Canvas small(background);
    ASSERT_TRUE(DrawIconEx(small.Dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(small.Dc(), 0, 2), background);
    EXPECT_EQ(GetPixel(small.Dc(), 3, 2), RGB(255, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon)); // a shared icon stays
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL)), icon);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_HAND_CURSOR)), nullptr);
}

TEST(ResourceTemplates, CursorsAndIconInfo)
{
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_HAND_CURSOR), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_TRUE(cursor);
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    // An icon made from those bitmaps draws the cursor's white picture where its mask is clear.
    info.fIcon = TRUE;
    HICON copy = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    ASSERT_TRUE(copy);
    Canvas canvas(RGB(10, 20, 30));
    ASSERT_TRUE(DrawIcon(canvas.Dc(), 0, 0, copy));
    EXPECT_EQ(GetPixel(canvas.Dc(), 7, 7), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.Dc(), 8, 8), RGB(10, 20, 30));
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(DestroyIcon(copy));

    HCURSOR previous = SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    SetCursor(previous);
    EXPECT_TRUE(DestroyIcon(cursor));
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(IDI_TOOL), 7, 0, 0, 0), nullptr);

    // LoadCursor gives the module's cursor once, shared: destroying it leaves it loaded.
    HCURSOR shared = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_HAND_CURSOR));
    ASSERT_TRUE(shared);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_HAND_CURSOR)), shared);
    EXPECT_TRUE(DestroyCursor(shared));
    ASSERT_TRUE(GetIconInfo(shared, &info));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
}

} // namespace
