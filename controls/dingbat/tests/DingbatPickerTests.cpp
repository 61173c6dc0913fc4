/*
 * Checks the dingbat picker through its public calls and real windows. The name and picture tests
 * call the static functions directly, with pictures compared pixel by pixel on a memory bitmap.
 * The window tests open a picker under a plain owner window, whose procedure notes every
 * notification in two globals that the fixture resets before each test. Notifications are sent
 * rather than posted, so the globals are up to date as soon as the call that caused them returns.
 */
#include <dingbat/DingbatWin.h>
#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <win32/Input.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> g_told; // the index of every WM_DINGBAT_NOTIFY the owner received
int g_toldImages = -1; // the picture count of the last one's image list

// Copies the index and the picture count at once instead of keeping the pointer, because the list
// deletes its pictures soon after the closing notice.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DINGBAT_NOTIFY) {
        const auto* notify = reinterpret_cast<const DINGBATNOTIFY*>(lParam);
        g_told.push_back(notify->index);
        g_toldImages = notify->icons ? notify->icons->GetImageCount() : -1;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

using Pixels = std::vector<COLORREF>;

// What `draw` leaves on a white 32 x 32 picture.
Pixels Drawn(const std::function<void(HDC)>& draw)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not `dc`: a new memory DC holds a monochrome bitmap, and a bitmap
    // matching that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all { 0, 0, 32, 32 };
    // A new bitmap has no defined contents, and the comparisons with Blank rely on a white start.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc);
    Pixels pixels;
    // Stored row by row, so pixel (x, y) is element y * 32 + x.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

const Pixels& Blank()
{
    static const Pixels blank(32 * 32, RGB(255, 255, 255));
    return blank;
}

// Index 41 is past the icons but still has a string. INT_MAX checks that the range is tested
// before 1 is added to get the string number, as the sum would overflow.
TEST(DingbatNames, NamesByIndex)
{
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        { 0, "archive" },
        { 25, "mail.in" },
        { 36, "tn3270" },
        { 40, "uuencoded.document" },
        { 41, "Empty" }, // the stand-in for a missing name
        { 42, "" },
        { -1, "" },
        { 1000, "" },
        { INT_MAX, "" },
        { INT_MIN, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(DDingbatWin::GetName(c.index), c.name);
    }
}

// "Empty" gives 0 because the search stops at index 40 and that string belongs to index 41.
TEST(DingbatNames, NumbersByName)
{
    struct Case {
        std::string name;
        int number;
    };
    const Case cases[] = {
        { "archive", 0 },
        { "mail.out", 26 },
        { "uuencoded.document", 40 },
        // Nothing found gives 0 as well, the number of "archive".
        { "Archive", 0 },
        { "Empty", 0 },
        { "", 0 },
        { "mail.in ", 0 },
        { std::string(10000, 'm'), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(DDingbatWin::GetNumber(CString(c.name.c_str())), c.number);
    }
    // A result of 0 may also mean "not found", so the round trip over every index shows that names
    // are really matched. Two equal names would fail it too, as the later one would give the
    // earlier index.
    std::set<std::string> names;
    for (int i = 0; i < DDingbatWin::kIconCount; ++i) {
        names.insert(static_cast<LPCTSTR>(DDingbatWin::GetName(i)));
        EXPECT_EQ(DDingbatWin::GetNumber(DDingbatWin::GetName(i)), i);
    }
    EXPECT_EQ(names.size(), 41u);
}

TEST(DingbatPictures, DrawsEachIconAndNothingElse)
{
    // Indexes -1 and 41 would be resources 552 and 594, which the test program does have, so only
    // the range check keeps these pictures blank.
    for (int index : { -1, 41, 42, INT_MAX, INT_MIN }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Drawn([index](HDC dc) { DDingbatWin::Draw(dc, POINT { 0, 0 }, index); }), Blank());
    }
    std::set<Pixels> pictures;
    for (int i = 0; i < DDingbatWin::kIconCount; ++i) {
        Pixels picture = Drawn([i](HDC dc) { DDingbatWin::Draw(dc, POINT { 0, 0 }, i); });
        EXPECT_NE(picture, Blank()) << i;
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), 41u); // one picture per icon
    // The point is where the icon's top left corner goes.
    const Pixels moved = Drawn([](HDC dc) { DDingbatWin::Draw(dc, POINT { 16, 16 }, 5); });
    const Pixels whole = Drawn([](HDC dc) { DDingbatWin::Draw(dc, POINT { 0, 0 }, 5); });
    // Only the icon's top left quarter fits when it is drawn at (16, 16). Its pixel (0, 0) is then
    // element 16 * 32 + 16 = 528 of the moved picture.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(moved[(y + 16) * 32 + x + 16], whole[y * 32 + x]) << x << ',' << y;
}

class DingbatPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA ownerClass {};
        ownerClass.lpfnWndProc = OwnerProc;
        ownerClass.lpszClassName = "DingbatTestOwner";
        // The class stays registered between tests, so later calls fail and the result is not
        // used.
        RegisterClassA(&ownerClass);
        HWND owner = CreateWindowExA(0, "DingbatTestOwner", "owner", WS_POPUP | WS_VISIBLE, 50, 60, 400, 300,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        m_owner.Attach(owner);
        g_told.clear();
        g_toldImages = -1;
    }
    // The picker goes first: closing it sends -1 to the owner, and destroying the owner first
    // would take the picker's window with it.
    void TearDown() override
    {
        m_picker.reset();
        ::DestroyWindow(m_owner.Detach());
    }

    // A picker still open is closed by the assignment, and its closing -1 then lands in g_told.
    DDingbatWin& Open(int initialIndex)
    {
        m_picker = std::make_unique<DDingbatWin>();
        EXPECT_EQ(m_picker->Create(CRect(10, 10, 370, 270), &m_owner, initialIndex), 1);
        testkit::PumpMessages();
        return *m_picker;
    }
    // Needs a picker from Open, since m_picker is used without a check.
    CListCtrl* List() { return static_cast<CListCtrl*>(m_picker->GetDlgItem(DDingbatList::kControlId)); }

    CWnd m_owner;
    std::unique_ptr<DDingbatWin> m_picker;
};

// Filling the list and setting the first selection cause item changes of their own. The list stays
// quiet through them and sends one notice at the end, so exactly one 5 is expected.
TEST_F(DingbatPickerTest, MadeWithTheIconsAndTheInitialChoiceToldOnce)
{
    DDingbatWin& picker = Open(5);
    EXPECT_EQ(g_told, std::vector<int> { 5 });
    EXPECT_EQ(g_toldImages, 41);
    EXPECT_EQ(picker.GetCurrent(), 5);

    EXPECT_EQ(picker.GetDlgCtrlID(), 0);
    EXPECT_EQ(picker.GetParent()->GetSafeHwnd(), m_owner.GetSafeHwnd());
    EXPECT_TRUE(picker.GetExStyle() & WS_EX_CONTROLPARENT);
    CListCtrl* list = List();
    ASSERT_TRUE(list);
    constexpr DWORD kStyles = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_SINGLESEL | LVS_SHAREIMAGELISTS
        | LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER;
    // LVS_ICON is 0 and cannot be tested as a bit, so the whole type mask is compared to rule out
    // the other views.
    EXPECT_EQ(list->GetStyle() & (kStyles | LVS_TYPEMASK), kStyles | LVS_ICON);
    CRect client, listRect;
    picker.GetClientRect(&client);
    list->GetWindowRect(&listRect);
    picker.ScreenToClient(&listRect);
    EXPECT_EQ(listRect, client);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());

    ASSERT_EQ(list->GetItemCount(), 41);
    for (int i : { 0, 22, 40 }) {
        LVITEMA item {};
        char text[64] = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(list->GetItem(&item));
        EXPECT_STREQ(text, DDingbatWin::GetName(i));
        EXPECT_EQ(item.iImage, i);
    }
    EXPECT_EQ(list->GetSelectedCount(), 1u);
    EXPECT_EQ(list->GetItemState(5, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
}

TEST_F(DingbatPickerTest, PicturesStayBesideTheirNames)
{
    // The test program holds icons 552 and 594 as well, ahead of the picker on the chain.
    Open(0);
    CImageList* icons = List()->GetImageList(LVSIL_NORMAL);
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->GetImageCount(), 41);
    // The icons in use are 553 to 593. Had 552 been taken in as well, every picture would sit one
    // place too far along, and these three would show it.
    for (int i : { 0, 5, 40 }) {
        SCOPED_TRACE(i);
        const Pixels inList = Drawn([&](HDC dc) { ImageList_Draw(*icons, i, dc, 0, 0, ILD_NORMAL); });
        const Pixels drawn = Drawn([i](HDC dc) { DDingbatWin::Draw(dc, POINT { 0, 0 }, i); });
        EXPECT_EQ(inList, drawn);
    }
}

TEST_F(DingbatPickerTest, EveryChangeAndTheCloseAreTold)
{
    DDingbatWin& picker = Open(0);
    CListCtrl* list = List();
    CRect icon;
    ASSERT_TRUE(list->GetItemRect(3, &icon, LVIR_ICON));
    // The click is aimed in screen coordinates, while the item's rectangle is relative to the
    // list.
    list->ClientToScreen(&icon);
    testkit::Click(testkit::MouseButton::Left, icon.CenterPoint());
    testkit::PumpMessages();
    ASSERT_GT(g_told.size(), 1u);
    EXPECT_EQ(g_told.back(), 3);
    // On the way, while the old item lets go before the new one is chosen, nothing is chosen.
    for (size_t i = 1; i + 1 < g_told.size(); ++i)
        EXPECT_EQ(g_told[i], -1) << i;
    EXPECT_EQ(picker.GetCurrent(), 3);

    g_told.clear();
    // Item 3 keeps the focus but is no longer selected, and an item counts as chosen only when it
    // is both.
    list->SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_EQ(g_told, std::vector<int> { -1 });
    EXPECT_EQ(picker.GetCurrent(), -1);

    g_told.clear();
    // Kept now because the list object gives up its handle when the window is destroyed.
    HWND listWindow = list->GetSafeHwnd();
    EXPECT_TRUE(picker.DestroyWindow());
    EXPECT_EQ(g_told, std::vector<int> { -1 });
    EXPECT_EQ(g_toldImages, 41); // the pictures are still there while the owner is told
    EXPECT_FALSE(::IsWindow(listWindow));
    EXPECT_EQ(picker.GetSafeHwnd(), nullptr);
    // Neither a second close nor the destructor finds a window any more, so no further -1 is sent.
    picker.DestroyWindow();
    m_picker.reset();
    EXPECT_EQ(g_told.size(), 1u); // told once
}

TEST_F(DingbatPickerTest, ClosedWhenDeleted)
{
    Open(7);
    m_picker.reset();
    EXPECT_EQ(g_told, (std::vector<int> { 7, -1 }));
}

TEST_F(DingbatPickerTest, InitialIndexOutsideTheIconsChoosesNothing)
{
    for (int initial : { 99, -1, 41, INT_MIN }) {
        SCOPED_TRACE(initial);
        // Closing the last picker sends its -1, so this must come before g_told is cleared.
        m_picker.reset();
        g_told.clear();
        DDingbatWin& picker = Open(initial);
        EXPECT_EQ(g_told, std::vector<int> { -1 });
        EXPECT_EQ(List()->GetSelectedCount(), 0u);
        EXPECT_EQ(picker.GetCurrent(), -1);
    }
}

// A child window cannot be made without a parent, so OnCreate is never reached and the list keeps
// its starting index of -1.
TEST_F(DingbatPickerTest, CreateWithoutAnOwnerFails)
{
    DDingbatWin picker;
    EXPECT_EQ(picker.Create(CRect(0, 0, 100, 100), nullptr, 0), 0);
    EXPECT_EQ(picker.GetSafeHwnd(), nullptr);
    EXPECT_EQ(picker.GetCurrent(), -1);
}

} // namespace
