// List views as a dialog uses them: insertion order and sorting, selection and focus changes
// with their notifications in order, the keyboard, hit tests, label editing accepted and
// refused, callbacks through LVN_GETDISPINFO, and the four views in a picture.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>
#include <testkit/Pictures.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <filesystem>

namespace {

using testkit::Modifiers;

// What the list view told its parent.
struct Heard {
    UINT code;
    // For a notification that has no case of its own in ListParentProc this is -1, even where the
    // control named an item.
    int item;
    UINT newState;
    UINT oldState;
    bool operator==(const Heard&) const = default;
};

// Lets a failed comparison of Heard values print readable text. The code goes out as a signed int
// because notification codes count down from zero: LVN_ITEMCHANGED shows as -101 instead of a
// number above four billion.
std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{code " << static_cast<int>(h.code) << " item " << h.item << " new " << h.newState
               << " old " << h.oldState << "}";
}

// Half of this is switches a test sets before acting (the refuse and accept flags), half is the
// record that ListParentProc leaves for the test to check afterwards.
struct ListParent {
    std::vector<Heard> heard;
    bool refuseChanging = false;
    bool refuseBeginEdit = false;
    bool acceptEndEdit = true;
    // Kept apart from endText because a cancelled edit and an edit that ended with no characters
    // would both leave endText as "".
    bool endTextWasNull = false;
    std::string endText;
    std::vector<UINT> askedMasks; // LVN_GETDISPINFO's mask, per request
    // The parent's own window procedure. Null also means that the parent has not been subclassed
    // yet, which is what MakeList tests.
    WNDPROC original = nullptr;
};

// A window procedure receives no pointer to the running test, so ListParentProc and the tests meet
// in this one static object.
ListParent& ListListener()
{
    static ListParent parent;
    return parent;
}

// Takes over WM_NOTIFY completely and passes every other message to the procedure it replaced.
// Notifications are recorded before they are answered, so a change that gets refused still appears
// in heard.
LRESULT CALLBACK ListParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ListParent& p = ListListener();
    if (msg != WM_NOTIFY)
        return CallWindowProcA(p.original, hwnd, msg, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED: {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        p.heard.push_back({ header->code, nm->iItem, nm->uNewState, nm->uOldState });
        // A nonzero answer to LVN_ITEMCHANGING forbids the change. For LVN_ITEMCHANGED the
        // expression is 0 whatever refuseChanging says, as the change has already happened.
        return header->code == LVN_ITEMCHANGING && p.refuseChanging;
    }
    case LVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        // Keeps the mask as it was asked, one entry per request, so a test can check both how
        // often the parent was asked and for what.
        p.askedMasks.push_back(info->item.mask);
        // The text is written into the buffer the control supplied, bounded by cchTextMax. Item 0,
        // subitem 1 gives "asked 0.1", so a test can tell from the text which cell was requested.
        if (info->item.mask & LVIF_TEXT)
            std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "asked %d.%d",
                info->item.iItem, info->item.iSubItem);
        if (info->item.mask & LVIF_IMAGE)
            info->item.iImage = 1;
        // Row 0 is reported as cut and other rows as not cut.
        if (info->item.mask & LVIF_STATE)
            info->item.state = info->item.iItem == 0 ? LVIS_CUT : 0;
        return 0;
    }
    case LVN_BEGINLABELEDITA:
        p.heard.push_back({ header->code, reinterpret_cast<NMLVDISPINFOA*>(lParam)->item.iItem, 0, 0 });
        // Here true means refusal: a nonzero answer stops the label edit from opening.
        return p.refuseBeginEdit;
    case LVN_ENDLABELEDITA: {
        const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
        p.heard.push_back({ header->code, info->item.iItem, 0, 0 });
        // A null pszText means that the edit was cancelled. The characters are copied into endText
        // because the pointer belongs to the sender of the notification.
        p.endTextWasNull = info->item.pszText == nullptr;
        p.endText = info->item.pszText ? info->item.pszText : "";
        // The opposite sense to LVN_BEGINLABELEDIT: true lets the new text become the label, false
        // keeps the old one.
        return p.acceptEndEdit;
    }
    }
    // Codes without a case land here, LVN_DELETEITEM among them, and are stored with item -1.
    // CallbacksAskTheParent expects exactly that record, so giving the code its own case would
    // change that test.
    p.heard.push_back({ header->code, -1, 0, 0 });
    return 0;
}

std::string GoldenPath(const char* name)
{
    return (std::filesystem::path(COMCTL_GOLDEN_DIR) / name).string();
}

// A 16x16 list of two images: a blue square with a white border, a yellow disc-like square.
HIMAGELIST MakeImages(int size)
{
    // The caller receives the handle and has to pass it on or destroy it. The tests hand it to a
    // list view created without LVS_SHAREIMAGELISTS, which then owns it.
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 2);
    // One bitmap holds both images side by side. ImageList_AddMasked cuts it by the list's image
    // width, so a 32x16 strip becomes two 16x16 images.
    gdi::GdiObject<HBITMAP> strip(CreateBitmap(size * 2, size, 1, 32, nullptr));
    {
        // The inner block ends the selection and deletes the DC before ImageList_AddMasked runs,
        // because a bitmap still selected into a DC cannot be used there. Within the block the
        // selection is undone first, being declared last.
        const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(dc.Get(), strip.Get());
        const auto fill = [&](RECT rc, COLORREF color) {
            const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
            FillRect(dc.Get(), &rc, brush.Get());
        };
        // Margins scale with the size. For 16, m is 2: the white square runs from 2 to 14 and the
        // blue one from 4 to 12. For 32 the same shapes come out doubled.
        const int m = size / 8;
        // Magenta is the transparent colour. It has to equal the mask colour given to
        // ImageList_AddMasked below, or the background would be drawn as part of the images.
        fill({ 0, 0, size * 2, size }, RGB(255, 0, 255));
        fill({ m, m, size - m, size - m }, RGB(255, 255, 255));
        fill({ 2 * m, 2 * m, size - 2 * m, size - 2 * m }, RGB(0, 0, 160));
        // Two overlapping rectangles, one tall and one wide, leave the corners out and so suggest
        // a disc. With size 16 they cover x 20 to 28 by y 2 to 14, and x 18 to 30 by y 4 to 12.
        fill({ size + 2 * m, m, 2 * size - 2 * m, size - m }, RGB(230, 190, 0));
        fill({ size + m, 2 * m, 2 * size - m, size - 2 * m }, RGB(230, 190, 0));
    }
    ImageList_AddMasked(list, strip.Get(), RGB(255, 0, 255));
    return list;
}

class ListViewTest : public dialogtest::ControlTest {
protected:
    HWND MakeList(DWORD style, RECT rc = { 10, 10, 250, 150 }, int id = 70)
    {
        // Tests may create several lists on one parent, so the parent is subclassed on the first
        // call alone. A second pass would store ListParentProc as its own original, and forwarding
        // a message would then recurse without end.
        if (!ListListener().original) {
            ListListener().original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListParentProc)));
        }
        HWND list = dialogtest::CreateControl(m_parent, WC_LISTVIEWA, style | WS_BORDER | WS_TABSTOP, rc, id);
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return list;
    }
    void TearDown() override
    {
        ListListener() = ListParent {};
        ControlTest::TearDown();
    }
    // Returns the index where the item really landed, or -1 on failure. In a list with a sort
    // style that index follows from the label, not from at.
    static int Add(HWND list, int at, const char* text, LPARAM param = 0, int image = 0)
    {
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = at;
        // The structure serves both reading and writing, so its text pointer is not const; an
        // insertion just reads through it.
        item.pszText = const_cast<LPSTR>(text);
        item.lParam = param;
        item.iImage = image;
        return ListView_InsertItem(list, &item);
    }
    static void AddColumn(HWND list, int at, const char* text, int width, int format = LVCFMT_LEFT)
    {
        LVCOLUMNA column {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<LPSTR>(text);
        column.cx = width;
        column.fmt = format;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&column));
    }
    // Reads at most 63 characters plus the terminator. The buffer starts zeroed, so a read that
    // fills in nothing gives "". For a cell with callback text this call makes the control ask the
    // parent.
    static std::string TextOf(HWND list, int index, int subItem = 0)
    {
        char buffer[64] {};
        LVITEMA item {};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    static std::vector<std::string> Labels(HWND list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ListView_GetItemCount(list); ++i)
            out.push_back(TextOf(list, i));
        return out;
    }
    // Clicks three pixels inside the top left corner of the chosen part of an item, the label
    // unless told otherwise, and pumps messages before returning so that the caller can check the
    // outcome at once.
    static void ClickItem(HWND list, int index, Modifiers modifiers = Modifiers::None, int part = LVIR_LABEL)
    {
        // LVM_GETITEMRECT takes the wanted part in rc.left and then overwrites the whole rectangle
        // with the answer, so the part has to be set again before another request.
        RECT rc { part, 0, 0, 0 };
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
        testkit::Click(
            testkit::MouseButton::Left, testkit::ClientPoint(list, rc.left + 3, rc.top + 3), modifiers);
        testkit::PumpMessages();
    }
    static std::vector<int> Selected(HWND list)
    {
        std::vector<int> out;
        // The search starts after the index it is given, so -1 includes item 0 and passing i moves
        // on to the next match. The result is in ascending order and is empty when nothing is
        // selected.
        for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(list, i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
    // Leaves out the other notifications that ListParentProc records during a click, so a test can
    // compare the exact sequence of state changes.
    static std::vector<Heard> ChangesHeard()
    {
        std::vector<Heard> out;
        for (const Heard& h : ListListener().heard)
            if (h.code == LVN_ITEMCHANGED || h.code == LVN_ITEMCHANGING)
                out.push_back(h);
        return out;
    }
};

struct SortCase {
    const char* name;
    DWORD style;
    std::vector<std::string> want;
};

TEST_F(ListViewTest, InsertionOrderAndSorting)
{
    const SortCase cases[] = {
        { "at the positions asked", 0, { "delta", "Bravo", "alpha", "charlie", "Alpha" } },
        { "ascending, equal labels in insertion order", LVS_SORTASCENDING,
            { "alpha", "Alpha", "Bravo", "charlie", "delta" } },
        { "descending", LVS_SORTDESCENDING, { "delta", "charlie", "Bravo", "alpha", "Alpha" } },
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The insertions below are the same for each style. Without sorting they build up as
        // alpha; Bravo, alpha; Bravo, alpha, charlie; delta, Bravo, alpha, charlie; and Alpha at 4
        // goes to the end. The sorted lists ignore case, so alpha and Alpha count as equal and
        // keep their insertion order in both directions.
        HWND list = MakeList(LVS_REPORT | c.style);
        Add(list, 0, "alpha");
        Add(list, 0, "Bravo");
        Add(list, 99, "charlie"); // past the end: appended
        Add(list, 0, "delta");
        Add(list, 4, "Alpha");
        EXPECT_EQ(Labels(list), c.want);
        DestroyWindow(list);
    }
    // Sorting by item data through the caller's comparison.
    HWND list = MakeList(LVS_REPORT);
    for (int i = 0; i < 4; ++i)
        Add(list, i, std::to_string(i).c_str(), (i * 3) % 4); // data 0, 3, 2, 1
    const auto byData = [](LPARAM a, LPARAM b, LPARAM reversed) -> int {
        return static_cast<int>(reversed ? b - a : a - b);
    };
    // The plus sign turns the lambda into a plain function pointer, which works because it
    // captures nothing. TRUE arrives as its third argument, reversed, so data 3, 2, 1, 0 come in
    // that order, which are the labels 1, 2, 3, 0.
    ASSERT_TRUE(SendMessageA(list, LVM_SORTITEMS, TRUE, reinterpret_cast<LPARAM>(+byData)));
    EXPECT_EQ(Labels(list), (std::vector<std::string> { "1", "2", "3", "0" }));
    LVFINDINFOA find {};
    find.flags = LVFI_PARAM;
    find.lParam = 2;
    // Starting at -1 searches from the first item. Data 2 belongs to label "2", which the sort has
    // put at index 1.
    EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    find.flags = LVFI_STRING | LVFI_WRAP;
    find.psz = "1";
    // The search begins after index 1, and "1" now stands at index 0, so it is found because
    // LVFI_WRAP continues from the top.
    EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, 1, reinterpret_cast<LPARAM>(&find)), 0);
}

TEST_F(ListViewTest, ClicksChangeSelectionWithNotificationsInOrder)
{
    HWND list = MakeList(LVS_REPORT);
    AddColumn(list, 0, "Name", 100);
    for (const char* name : { "zero", "one", "two", "three" })
        Add(list, 99, name);
    constexpr UINT kSel = LVIS_SELECTED, kFoc = LVIS_FOCUSED;
    // Nothing was selected or focused before, so a single pair of notifications carries both bits
    // at once.
    ClickItem(list, 1);
    EXPECT_EQ(ChangesHeard(),
        (std::vector<Heard> {
            { LVN_ITEMCHANGING, 1, kSel | kFoc, 0 }, { LVN_ITEMCHANGED, 1, kSel | kFoc, 0 } }));
    // Drops the first click's records so that the next comparison holds the second click's changes
    // and nothing else.
    ListListener().heard.clear();
    ClickItem(list, 3);
    // The old selection goes first, then the focus, then the new item takes both.
    EXPECT_EQ(ChangesHeard(),
        (std::vector<Heard> { { LVN_ITEMCHANGING, 1, kFoc, kSel | kFoc },
            { LVN_ITEMCHANGED, 1, kFoc, kSel | kFoc }, { LVN_ITEMCHANGING, 1, 0, kFoc },
            { LVN_ITEMCHANGED, 1, 0, kFoc }, { LVN_ITEMCHANGING, 3, kSel | kFoc, 0 },
            { LVN_ITEMCHANGED, 3, kSel | kFoc, 0 } }));
    // The plain click on 3 set the anchor, so Shift selects the range from there back to 1.
    ClickItem(list, 1, Modifiers::Shift);
    EXPECT_EQ(Selected(list), (std::vector<int> { 1, 2, 3 }));
    // Control toggles item 2 off but still moves the focus to it, so the focused item is one that
    // is not selected.
    ClickItem(list, 2, Modifiers::Control);
    EXPECT_EQ(Selected(list), (std::vector<int> { 1, 3 }));
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    // A refused change leaves the selection.
    ListListener().refuseChanging = true;
    // The refusal covers deselecting as well as selecting: 1 and 3 stay selected and 0 does not
    // join them.
    ClickItem(list, 0);
    EXPECT_EQ(Selected(list), (std::vector<int> { 1, 3 }));
    ListListener().refuseChanging = false;
    // Single selection keeps one item however it is asked.
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | LVS_SINGLESEL);
    // With LVS_SINGLESEL set on the living control, Shift no longer extends a range and the click
    // just selects item 0.
    ClickItem(list, 0, Modifiers::Shift);
    EXPECT_EQ(Selected(list), (std::vector<int> { 0 }));
    // Selecting by message obeys the same rule: item 2 gains the selection and item 0 loses it,
    // though the call never mentions item 0.
    ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(list), (std::vector<int> { 2 }));
}

struct KeyCase {
    DWORD view;
    int from;
    UINT vk;
    int want;
};

TEST_F(ListViewTest, KeyboardMovesTheFocusAndSelection)
{
    // 20 items; in the list view 180 pixels tall the items stand in columns of whole rows.
    const KeyCase cases[] = {
        { LVS_REPORT, 0, VK_DOWN, 1 },
        { LVS_REPORT, 5, VK_UP, 4 },
        { LVS_REPORT, 0, VK_UP, 0 },
        { LVS_REPORT, 3, VK_END, 19 },
        { LVS_REPORT, 12, VK_HOME, 0 },
        { LVS_REPORT, 19, VK_DOWN, 19 },
        { LVS_LIST, 2, VK_DOWN, 3 },
        { LVS_SMALLICON, 2, VK_RIGHT, 3 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " from " << c.from << " key " << c.vk);
        // A fresh list per case keeps the scroll position, anchor and selection of one case from
        // reaching the next.
        HWND list = MakeList(c.view, { 10, 10, 250, 190 });
        AddColumn(list, 0, "Name", 100);
        for (int i = 0; i < 20; ++i)
            Add(list, i, ("item " + std::to_string(i)).c_str());
        SetFocus(list);
        // Arrow keys move from the focused item, so the starting row needs the focus bit as well
        // as the selection.
        ListView_SetItemState(list, c.from, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        testkit::PressKey(static_cast<int>(c.vk));
        testkit::PumpMessages();
        // Focus and selection have to arrive together. At the ends the key has nowhere to go: Up
        // from 0 stays at 0 and Down from 19 stays at 19.
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), c.want);
        EXPECT_EQ(Selected(list), (std::vector<int> { c.want }));
        DestroyWindow(list);
    }
    // Moving past the page scrolls the view; Shift extends from the anchor.
    HWND list = MakeList(LVS_REPORT, { 10, 10, 250, 100 });
    AddColumn(list, 0, "Name", 100);
    for (int i = 0; i < 20; ++i)
        Add(list, i, ("item " + std::to_string(i)).c_str());
    SetFocus(list);
    ClickItem(list, 0);
    testkit::PressKey(VK_END);
    testkit::PumpMessages();
    EXPECT_GT(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);
    // End without Shift moved the anchor from 0 to 19. Two steps up with Shift therefore select 17
    // to 19 and not a range reaching back to the clicked item.
    testkit::PressKey(VK_UP, Modifiers::Shift);
    testkit::PressKey(VK_UP, Modifiers::Shift);
    testkit::PumpMessages();
    EXPECT_EQ(Selected(list), (std::vector<int> { 17, 18, 19 }));
}

TEST_F(ListViewTest, HitTestsFindItemsAndTheirParts)
{
    HWND list = MakeList(LVS_REPORT);
    HIMAGELIST images = MakeImages(16);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    AddColumn(list, 0, "Name", 100);
    AddColumn(list, 1, "Size", 60, LVCFMT_RIGHT);
    for (const char* name : { "zero", "one", "two" })
        Add(list, 99, name);
    // The left member carries the requested part into LVM_GETITEMRECT, which replaces it with the
    // coordinate.
    RECT icon { LVIR_ICON, 0, 0, 0 }, label { LVIR_LABEL, 0, 0, 0 };
    SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon));
    SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
    EXPECT_EQ(gdi::Width(icon), 16);
    EXPECT_GE(label.left, icon.right);
    struct HitCase {
        POINT pt;
        int item;
        UINT flags;
    };
    // Icon and label points are derived from the measured rectangles, so they follow the font's
    // row height. The fixed x of 130 falls in the Size column, which runs from 100 to 160.
    const HitCase cases[] = {
        { { icon.left + 2, icon.top + 2 }, 1, LVHT_ONITEMICON },
        { { label.left + 5, label.top + 2 }, 1, LVHT_ONITEMLABEL },
        { { 130, label.top + 2 }, 1, LVHT_ONITEMLABEL }, // a subitem's cell belongs to its row
        { { 20, 5 }, -1, LVHT_NOWHERE }, // the header
        { { 20, 120 }, -1, LVHT_NOWHERE }, // below the items
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << ',' << c.pt.y);
        LVHITTESTINFO info {};
        info.pt = c.pt;
        // The message returns the item index, while the flags come back in the structure, so both
        // are checked.
        EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.flags, c.flags);
    }
    DestroyWindow(list);
    EXPECT_EQ(ImageList_GetImageCount(images), 0); // not shared: the list view destroyed it
}

TEST_F(ListViewTest, LabelEditingAcceptedRefusedAndCancelled)
{
    HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS);
    AddColumn(list, 0, "Name", 120);
    Add(list, 0, "first");
    Add(list, 1, "second");
    ListListener().refuseBeginEdit = true;
    // With the parent refusing LVN_BEGINLABELEDIT no edit control is made and the message returns
    // a null handle.
    EXPECT_EQ(SendMessageA(list, LVM_EDITLABELA, 0, 0), 0);
    ListListener().refuseBeginEdit = false;

    struct EditCase {
        const char* name;
        bool accept;
        int key;
        const char* wantLabel;
        bool wantNullText;
    };
    const EditCase cases[] = {
        { "Enter, accepted", true, VK_RETURN, "renamed", false },
        { "Enter, refused", false, VK_RETURN, "first", false },
        { "Escape cancels", true, VK_ESCAPE, "first", true },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case leaves the label as "renamed", so row 0 is put back to "first" before
        // the next edit.
        LVITEMA reset {};
        reset.pszText = const_cast<LPSTR>("first");
        SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&reset));
        ListListener().acceptEndEdit = c.accept;
        HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 0, 0));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)), edit);
        EXPECT_EQ(GetFocus(), edit);
        char shown[32] {};
        GetWindowTextA(edit, shown, sizeof shown);
        EXPECT_STREQ(shown, "first");
        testkit::TypeText("renamed"); // replaces the selected text
        testkit::PressKey(c.key);
        testkit::PumpMessages();
        // Ending the edit destroys its window and returns the focus to the list, whichever way it
        // ended.
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(TextOf(list, 0), c.wantLabel);
        // A refused Enter still hands the typed text to the parent, so the pointer is not null
        // there. Escape alone among these cases gives null.
        EXPECT_EQ(ListListener().endTextWasNull, c.wantNullText);
    }
    // A second click on the label of the current item begins editing; the focus leaving ends it.
    SetFocus(list);
    // The first click makes item 1 current and the second opens the editor. The last table case
    // left acceptEndEdit true, which the commit below depends on; a refusing case placed last
    // would keep "second".
    ClickItem(list, 1);
    ClickItem(list, 1);
    HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    testkit::TypeText("kept");
    testkit::PumpMessages();
    // Losing the focus commits the text as Enter does, instead of cancelling as Escape does.
    SetFocus(m_parent);
    testkit::PumpMessages();
    EXPECT_EQ(TextOf(list, 1), "kept");
    EXPECT_EQ(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0), 0);
}

// Items inserted or deleted around an open label edit leave the edit on its own item: the
// new text goes to the item that was being edited.
TEST_F(ListViewTest, LabelEditFollowsItsItemThroughInsertsAndDeletes)
{
    HWND list = MakeList(LVS_LIST | LVS_EDITLABELS | LVS_SORTASCENDING);
    for (const char* name : { "b", "d", "f" })
        Add(list, 0, name);
    ListListener().acceptEndEdit = true;
    // Item 1 is "d" at this point. Adding "a" moves it to 2, "z" goes in below and leaves it
    // there, and deleting "b" brings it back to 1.
    ASSERT_NE(SendMessageA(list, LVM_EDITLABELA, 1, 0), 0); // "d"
    Add(list, 0, "a"); // sorted in above it
    Add(list, 0, "z"); // and below it
    SendMessageA(list, LVM_DELETEITEM, 1, 0); // "b", above it
    testkit::TypeText("renamed");
    testkit::PressKey(VK_RETURN);
    testkit::PumpMessages();
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i)
        labels.push_back(TextOf(list, i));
    // The renamed item keeps its place ahead of "f": ending an edit does not sort the list again.
    EXPECT_EQ(labels, (std::vector<std::string> { "a", "renamed", "f", "z" }));
}

TEST_F(ListViewTest, CallbacksAskTheParent)
{
    HWND list = MakeList(LVS_REPORT);
    AddColumn(list, 0, "Name", 100);
    AddColumn(list, 1, "Kind", 80);
    LVITEMA item {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // This marker stores no text in the item; the control asks the parent whenever the text is
    // wanted. I_IMAGECALLBACK does the same for the image.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    EXPECT_NE(ListView_InsertItem(list, &item), -1);
    item.iSubItem = 1;
    item.mask = LVIF_TEXT;
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(TextOf(list, 0), "asked 0.0");
    EXPECT_EQ(TextOf(list, 0, 1), "asked 0.1");
    LVITEMA got {};
    got.mask = LVIF_IMAGE | LVIF_STATE;
    got.stateMask = LVIS_CUT;
    // Hands the cut bit over to the parent: from here on the control asks for it instead of using
    // a stored value.
    SendMessageA(list, LVM_SETCALLBACKMASK, LVIS_CUT, 0);
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got)));
    // Both values come from ListParentProc, which answers image 1 for any item and the cut state
    // for item 0.
    EXPECT_EQ(got.iImage, 1);
    EXPECT_EQ(got.state, static_cast<UINT>(LVIS_CUT));
    // Deleting tells the parent per item.
    ListListener().heard.clear();
    SendMessageA(list, LVM_DELETEITEM, 0, 0);
    ASSERT_FALSE(ListListener().heard.empty());
    EXPECT_EQ(ListListener().heard.back(), (Heard { LVN_DELETEITEM, -1, 0, 0 }));
    EXPECT_EQ(ListView_GetItemCount(list), 0);
}

// Reading an item asks the parent only for what the read wants, so a parent answering for the
// state may read the item's own text without being asked again.
TEST_F(ListViewTest, CallbacksAskOnlyForWhatIsRead)
{
    HWND list = MakeList(LVS_LIST);
    EXPECT_EQ(Add(list, 0, "plain"), 0);
    SendMessageA(list, LVM_SETCALLBACKMASK, LVIS_CUT, 0);
    // Forgets requests made while the item was being inserted, so that the counts below belong to
    // the reads alone.
    ListListener().askedMasks.clear();
    EXPECT_EQ(TextOf(list, 0), "plain");
    // The label is stored in the item, so reading it sends no request even though the callback
    // mask is set.
    EXPECT_TRUE(ListListener().askedMasks.empty());
    LVITEMA got {};
    got.mask = LVIF_STATE;
    got.stateMask = LVIS_CUT;
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.state, static_cast<UINT>(LVIS_CUT));
    // Exactly one request, with the state bit and nothing else. An extra text or image bit in the
    // mask would fail here.
    EXPECT_EQ(ListListener().askedMasks, std::vector<UINT>({ LVIF_STATE }));
}

// The four views side by side, as the host's gallery shows them.
TEST_F(ListViewTest, ViewsLookClassic)
{
    // The parent's size is fixed because the whole window is compared with a stored picture; the
    // four boxes below are laid out to fit it.
    MoveWindow(m_parent, 0, 0, 520, 330, TRUE);
    const char* names[] = { "Charts", "Pictures", "Sounds", "Letters", "Forms", "Tables" };
    const char* sizes[] = { "12 KB", "340 KB", "1.2 MB", "8 KB", "21 KB", "64 KB" };
    struct ViewBox {
        DWORD style;
        RECT rc;
    };
    const ViewBox views[] = {
        { LVS_REPORT | LVS_SHOWSELALWAYS, { 8, 8, 252, 140 } },
        { LVS_ICON, { 260, 8, 500, 140 } },
        { LVS_SMALLICON, { 8, 148, 252, 280 } },
        { LVS_LIST, { 260, 148, 500, 280 } },
    };
    for (const ViewBox& v : views) {
        HWND list = MakeList(v.style, v.rc, 80);
        // Each view gets image lists of its own, since a list view destroys the ones it holds. The
        // icon view draws from the 32 pixel list and the other three from the 16 pixel one.
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeImages(16)));
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeImages(32)));
        AddColumn(list, 0, "Name", 110);
        AddColumn(list, 1, "Size", 70, LVCFMT_RIGHT);
        for (int i = 0; i < 6; ++i) {
            Add(list, i, names[i], i, i % 2);
            LVITEMA sub {};
            sub.iSubItem = 1;
            sub.pszText = const_cast<LPSTR>(sizes[i]);
            // The size is stored in all four lists but is drawn in the report view alone.
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
        }
        // Row 1 shows the selected look and row 3 the dimmed cut look. No list is given the focus,
        // so the report view needs LVS_SHOWSELALWAYS to go on showing its selection.
        ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(list, 3, LVIS_CUT, LVIS_CUT);
    }
    // Lets pending paint messages run before the picture is taken.
    testkit::PumpMessages();
    const auto result = testkit::CompareWithGolden(m_parent, GoldenPath("list_views.png"), ".", 0, 0);
    EXPECT_TRUE(result.matches) << result.problem << " actual: " << result.actualPath;
}

} // namespace
