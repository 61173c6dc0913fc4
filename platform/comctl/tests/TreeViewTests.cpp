// Tree views as a dialog uses them: insertion places and sorting, the rows the scroll bar counts,
// scrolling sideways to a wide label, selection and expanding with their notifications in order,
// the keyboard, hit tests, label editing, the drop target and the start of a drag, and the
// classic look in a picture.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>
#include <testkit/Pictures.h>

#include <pravane/gdi/Guards.h>

#include <cstring>
#include <filesystem>

namespace {

// One tree notification, reduced to what a test can know beforehand. Item handles differ from run
// to run, so the items are told apart by the data given on insertion.
struct Heard {
    UINT code;
    // A TVC_ value for selection changes and a TVE_ value for expanding; the tests expect 0 for
    // deletions and drags.
    UINT action;
    LPARAM oldItem; // the items' data
    LPARAM newItem;
    // Lets a whole list of notifications be compared at once, order included.
    bool operator==(const Heard&) const = default;
};

// Used by the test library to print a mismatch. The codes are negative numbers kept in an unsigned
// field, so the cast makes them readable against the headers.
std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{code " << static_cast<int>(h.code) << " action " << h.action << " old " << h.oldItem
               << " new " << h.newItem << "}";
}

// What the parent has heard and how it is to answer. The defaults allow everything, so a test sets
// only the refusals it needs.
struct TreeParent {
    std::vector<Heard> heard;
    bool refuseSelChanging = false;
    bool refuseExpanding = false;
    bool acceptEndEdit = true;
    // Null until MakeTree has hooked the parent window, which it takes as the sign that hooking is
    // still to be done.
    WNDPROC original = nullptr;
};

// A window procedure is given no object of the test, so procedure and tests share this one
// instance. It outlives a single test, which is why TearDown puts the defaults back, and why tests
// clear the heard list just before the steps they compare.
TreeParent& Listener()
{
    static TreeParent parent;
    return parent;
}

// Stands in front of the parent's own procedure. WM_NOTIFY is handled here and goes no further, so
// tree notifications do not reach the original procedure; other messages are passed on to it.
LRESULT CALLBACK TreeParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TreeParent& p = Listener();
    if (msg != WM_NOTIFY)
        return CallWindowProcA(p.original, hwnd, msg, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
    case TVN_SELCHANGINGA:
    case TVN_SELCHANGEDA:
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDEDA:
    case TVN_DELETEITEMA:
    case TVN_BEGINDRAGA: {
        const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        // Some notifications describe one item only: a deletion fills the old side, and expanding
        // or dragging the new one. The expected lists have 0 for the side not used.
        p.heard.push_back({ header->code, nm->action, nm->itemOld.lParam, nm->itemNew.lParam });
        // A nonzero answer refuses the change. For expanding the same holds, but the notice that
        // follows the fact is always answered with 0.
        if (header->code == TVN_SELCHANGINGA)
            return p.refuseSelChanging;
        return header->code == TVN_ITEMEXPANDINGA && p.refuseExpanding;
    }
    // The tree asks for what was inserted as a callback. Only the fields named in the mask are
    // filled, and the text is cut to the tree's own buffer; an item with data 7 becomes "asked 7".
    case TVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(lParam);
        if (info->item.mask & TVIF_TEXT)
            std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "asked %d",
                static_cast<int>(info->item.lParam));
        if (info->item.mask & TVIF_CHILDREN)
            info->item.cChildren = 1;
        return 0;
    }
    case TVN_ENDLABELEDITA:
        // The sense is the reverse of the refusals above: nonzero keeps the edited text, zero
        // drops it.
        return p.acceptEndEdit;
    }
    // Zero lets the default go on for other notifications; for the start of label editing it means
    // that the edit box may open.
    return 0;
}

// A 16x16 list: a closed yellow folder, an open one, and a page.
HIMAGELIST MakeImages()
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 1);
    // Three pictures of 16 pixels side by side, at x offsets 0, 16 and 32.
    gdi::GdiObject<HBITMAP> strip(CreateBitmap(48, 16, 1, 32, nullptr));
    {
        // The block lets go of the strip before it is added to the list, as a bitmap should not be
        // selected into a device context then. The selection is declared after the context and so
        // is undone first.
        const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(dc.Get(), strip.Get());
        // Right and bottom edges are not painted: { 1, 5, 15, 14 } covers columns 1 to 14 and rows
        // 5 to 13.
        const auto fill = [&](RECT rc, COLORREF color) {
            const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
            FillRect(dc.Get(), &rc, brush.Get());
        };
        // Magenta is the transparent colour passed to ImageList_AddMasked below. Whatever the
        // later rectangles leave uncovered will show the background, so none of them may use this
        // colour.
        fill({ 0, 0, 48, 16 }, RGB(255, 0, 255));
        fill({ 1, 3, 7, 5 }, RGB(200, 160, 0));
        fill({ 1, 5, 15, 14 }, RGB(240, 200, 40));
        fill({ 17, 3, 23, 5 }, RGB(200, 160, 0));
        fill({ 17, 5, 31, 14 }, RGB(255, 230, 120));
        fill({ 35, 1, 45, 15 }, RGB(128, 128, 128));
        fill({ 36, 2, 44, 14 }, RGB(255, 255, 255));
    }
    ImageList_AddMasked(list, strip.Get(), RGB(255, 0, 255));
    return list;
}

// Helpers for driving a tree as a program and as a user would. MakeTree comes first in a test,
// because it also hooks the parent; the others take the tree it returns and work through messages
// only.
class TreeViewTest : public dialogtest::ControlTest {
protected:
    HWND MakeTree(DWORD style, RECT rc = { 10, 10, 210, 210 })
    {
        // The parent is hooked once, and before the tree exists, so that its first notifications
        // are heard. Hooking twice would store TreeParentProc as its own original, and passing a
        // message on would then never end.
        if (!Listener().original) {
            Listener().original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TreeParentProc)));
        }
        HWND tree = dialogtest::CreateControl(m_parent, WC_TREEVIEWA, style | WS_BORDER | WS_TABSTOP, rc, 90);
        // Label widths and row heights follow from the font, so each tree gets the same stock
        // font.
        SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return tree;
    }
    void TearDown() override
    {
        Listener() = TreeParent {};
        ControlTest::TearDown();
    }
    // Inserts an item with its text, data and pictures, and returns its handle, or null when the
    // place is refused.
    static HTREEITEM Add(
        HWND tree, HTREEITEM parent, HTREEITEM after, const char* text, LPARAM param, int image = 0)
    {
        TVINSERTSTRUCTA insert {};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<LPSTR>(text);
        insert.item.lParam = param;
        insert.item.iImage = image;
        // Picture 0, the closed folder, changes to picture 1, the open one, while the item is
        // selected. Another picture, such as the page at 2, is used for both states.
        insert.item.iSelectedImage = image == 0 ? 1 : image;
        return TreeView_InsertItem(tree, &insert);
    }
    static std::string TextOf(HWND tree, HTREEITEM item)
    {
        // Longer labels would come back cut to 63 characters; the labels read through this helper
        // are much shorter.
        char buffer[64] {};
        TVITEMA get {};
        get.mask = TVIF_TEXT;
        get.hItem = item;
        get.pszText = buffer;
        get.cchTextMax = sizeof buffer;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
        return buffer;
    }
    // Lists the direct children in the tree's own order, whether or not the parent is expanded;
    // grandchildren are left out. TVI_ROOT gives the top level.
    static std::vector<std::string> Children(HWND tree, HTREEITEM parent)
    {
        std::vector<std::string> out;
        for (HTREEITEM i = TreeView_GetNextItem(tree, parent, TVGN_CHILD); i;
             i = TreeView_GetNextItem(tree, i, TVGN_NEXT))
            out.push_back(TextOf(tree, i));
        return out;
    }
    // With textOnly the rectangle is that of the label, otherwise that of the whole row. A hidden
    // item has no rectangle, so the tests ask only for top-level items.
    static RECT ItemRect(HWND tree, HTREEITEM item, BOOL textOnly = TRUE)
    {
        // The item goes in where the rectangle comes back.
        RECT rc {};
        // The message expects the handle in the first bytes of the rectangle. Copying the bytes
        // avoids writing through a pointer of the wrong type.
        std::memcpy(&rc, &item, sizeof item);
        SendMessageA(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    static void Click(HWND tree, POINT pt)
    {
        testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(tree, pt.x, pt.y));
        testkit::PumpMessages();
    }
    static UINT StateOf(HWND tree, HTREEITEM item)
    {
        TVITEMA get {};
        get.mask = TVIF_STATE;
        get.hItem = item;
        // The low byte holds the flags the tests look at, such as expanded and drop-highlighted;
        // the higher bits carry image indexes.
        get.stateMask = 0xFF;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
        return get.state;
    }
};

TEST_F(TreeViewTest, InsertionPlacesAndSorting)
{
    HWND tree = MakeTree(TVS_HASLINES);
    // Inserted out of order on purpose: "alpha" goes before Bravo, "delta" to the end, and
    // "charlie" directly after Bravo. The data numbers 1 to 4 follow the final order and serve the
    // sort below.
    HTREEITEM b = Add(tree, TVI_ROOT, TVI_LAST, "Bravo", 2);
    Add(tree, TVI_ROOT, TVI_FIRST, "alpha", 1);
    Add(tree, TVI_ROOT, TVI_LAST, "delta", 4);
    Add(tree, TVI_ROOT, b, "charlie", 3);
    EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<std::string> { "alpha", "Bravo", "charlie", "delta" }));
    // The list grows as pear; Apple, pear; Apple, fig, pear; and then "apple" goes in behind
    // "Apple".
    for (const char* name : { "pear", "Apple", "fig", "apple" })
        Add(tree, b, TVI_SORT, name, 0);
    EXPECT_EQ(Children(tree, b), (std::vector<std::string> { "Apple", "apple", "fig", "pear" }));
    EXPECT_EQ(Add(tree, b, reinterpret_cast<HTREEITEM>(0x7777), "lost", 0), nullptr); // not a sibling
    // Four top items and Bravo's four children; the refused insertion has left nothing behind.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(TreeView_GetNextItem(tree, TreeView_GetNextItem(tree, b, TVGN_CHILD), TVGN_PARENT), b);
    // Sorting by item data; deleting an item takes its children, each told to the parent.
    const auto byData = [](LPARAM x, LPARAM y, LPARAM) -> int { return static_cast<int>(y - x); };
    // A negative result puts x first, so y - x sorts from the largest data to the smallest: 4, 3,
    // 2, 1. The plus turns the lambda into the plain function pointer that the structure holds.
    TVSORTCB sort { TVI_ROOT, +byData, 0 };
    ASSERT_TRUE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<std::string> { "delta", "charlie", "Bravo", "alpha" }));
    Listener().heard.clear();
    ASSERT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b)));
    // Four children and Bravo itself, each reported once.
    EXPECT_EQ(Listener().heard.size(), 5u);
    EXPECT_EQ(Listener().heard.back(), (Heard { TVN_DELETEITEMA, 0, 2, 0 })); // the parent goes last
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_FALSE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b))); // stale
}

TEST_F(TreeViewTest, TheScrollBarCountsTheRowsShown)
{
    HWND tree = MakeTree(TVS_HASLINES | TVS_HASBUTTONS);
    // The range ends at the index of the last row, counted from 0, so the number of rows shown is
    // one more than this value.
    const auto lastRow = [tree] {
        SCROLLINFO si {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE;
        GetScrollInfo(tree, SB_VERT, &si);
        return si.nMax;
    };
    HTREEITEM top = Add(tree, TVI_ROOT, TVI_LAST, "top", 0);
    HTREEITEM inner = Add(tree, top, TVI_LAST, "inner", 0);
    for (int i = 0; i < 30; ++i)
        Add(tree, inner, TVI_LAST, "leaf", i);
    EXPECT_EQ(lastRow(), 0); // only the top item has a row
    (void)TreeView_Expand(tree, top, TVE_EXPAND);
    EXPECT_EQ(lastRow(), 1);
    (void)TreeView_Expand(tree, inner, TVE_EXPAND);
    // The rows are top, inner and 30 leaves, 32 in all, so the last index is 31.
    EXPECT_EQ(lastRow(), 31);
    Add(tree, inner, TVI_LAST, "one more", 30);
    Add(tree, TVI_ROOT, TVI_LAST, "second top", 0);
    // Both new items have a row at once: one lies under an expanded parent and the other at the
    // top level.
    EXPECT_EQ(lastRow(), 33);
}

// A label wider than the view brings the horizontal scroll bar, whose range reaches the label's
// end; scrolling moves the labels left, and the bar goes when the wide item does.
TEST_F(TreeViewTest, AWideLabelScrollsSideways)
{
    HWND tree = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, { 10, 10, 110, 110 });
    const auto horizontal = [tree] {
        SCROLLINFO si {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(tree, SB_HORZ, &si);
        return si;
    };
    // The tree shows and hides its bar through the window style, so the style bit tells whether
    // the bar is there.
    const auto hasBar = [tree] { return (GetWindowLongA(tree, GWL_STYLE) & WS_HSCROLL) != 0; };
    HTREEITEM narrow = Add(tree, TVI_ROOT, TVI_LAST, "Price", 0);
    EXPECT_FALSE(hasBar());
    HTREEITEM wide = Add(tree, TVI_ROOT, TVI_LAST, "Items.Price BETWEEN %MinPrice% AND %MaxPrice%", 1);
    ASSERT_TRUE(hasBar());
    RECT client {};
    GetClientRect(tree, &client);
    const RECT label = ItemRect(tree, wide);
    EXPECT_GT(label.right, client.right);
    SCROLLINFO si = horizontal();
    // The range counts pixels and includes its end. If the label ended at 260 in a view 96 wide,
    // the range would end at 259, the page would be 96, and the furthest position 164, which is
    // 260 - 96.
    EXPECT_EQ(si.nMax + 1, label.right);
    EXPECT_EQ(static_cast<LONG>(si.nPage), client.right);

    SendMessageA(tree, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(horizontal().nPos, label.right - client.right);
    EXPECT_EQ(ItemRect(tree, wide).right, client.right);
    // The left edge moves by the full distance scrolled and may become negative; the label is
    // shifted, not cut.
    EXPECT_EQ(ItemRect(tree, wide).left - label.left, -(label.right - client.right));
    SendMessageA(tree, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_LT(horizontal().nPos, label.right - client.right);

    ASSERT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(wide)));
    EXPECT_FALSE(hasBar());
    // Both items are at the top level and share a left edge, so the wide label's edge from before
    // the scrolling is the right measure.
    EXPECT_EQ(ItemRect(tree, narrow).left, label.left); // back at the left edge
}

TEST_F(TreeViewTest, SelectionAndExpandingTellTheParentInOrder)
{
    HWND tree = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    HTREEITEM fruit = Add(tree, TVI_ROOT, TVI_LAST, "Fruit", 1);
    HTREEITEM apple = Add(tree, fruit, TVI_LAST, "Apple", 11);
    Add(tree, TVI_ROOT, TVI_LAST, "Nuts", 2);
    SetFocus(tree);
    // Only what the click and the calls below cause is to be compared, so anything told while
    // filling and focusing the tree is dropped.
    Listener().heard.clear();
    Click(tree, { ItemRect(tree, fruit).left + 3, ItemRect(tree, fruit).top + 3 });
    // The program's first expansion is told; its later ones are not.
    ASSERT_TRUE(TreeView_Expand(tree, fruit, TVE_EXPAND));
    EXPECT_TRUE(TreeView_Expand(tree, fruit, TVE_COLLAPSE));
    EXPECT_TRUE(TreeView_Expand(tree, fruit, TVE_EXPAND));
    // Nothing was selected before, so the old item's data is 0. The three expand and collapse
    // calls add just one pair.
    const std::vector<Heard> want {
        { TVN_SELCHANGINGA, TVC_BYMOUSE, 0, 1 },
        { TVN_SELCHANGEDA, TVC_BYMOUSE, 0, 1 },
        { TVN_ITEMEXPANDINGA, TVE_EXPAND, 0, 1 },
        { TVN_ITEMEXPANDEDA, TVE_EXPAND, 0, 1 },
    };
    EXPECT_EQ(Listener().heard, want);
    EXPECT_TRUE(StateOf(tree, fruit) & TVIS_EXPANDED);
    // Collapsing hides the selection, which moves up to the collapsed item.
    ASSERT_TRUE(TreeView_Select(tree, apple, TVGN_CARET));
    // Selecting Apple by program has been reported too and must not count.
    Listener().heard.clear();
    const RECT fruitRow = ItemRect(tree, fruit, FALSE);
    // With lines at the root the button lies in the first indent column, and x = 9 falls on it.
    Click(tree, { 19 / 2, (fruitRow.top + fruitRow.bottom) / 2 }); // the button
    EXPECT_FALSE(StateOf(tree, fruit) & TVIS_EXPANDED);
    EXPECT_EQ(TreeView_GetSelection(tree), fruit);
    // The selection moves from Apple (11) to Fruit (1) between the question and the final notice,
    // so a parent that hears TVN_ITEMEXPANDED already finds the new selection.
    const std::vector<Heard> collapse {
        { TVN_ITEMEXPANDINGA, TVE_COLLAPSE, 0, 1 },
        { TVN_SELCHANGINGA, TVC_UNKNOWN, 11, 1 },
        { TVN_SELCHANGEDA, TVC_UNKNOWN, 11, 1 },
        { TVN_ITEMEXPANDEDA, TVE_COLLAPSE, 0, 1 },
    };
    EXPECT_EQ(Listener().heard, collapse);
    // Refusals leave things as they were.
    Listener().refuseExpanding = true;
    // Fruit is collapsed at this point, so the click would expand it if the parent agreed.
    Click(tree, { 19 / 2, (fruitRow.top + fruitRow.bottom) / 2 });
    EXPECT_FALSE(StateOf(tree, fruit) & TVIS_EXPANDED);
    Listener().refuseSelChanging = true;
    // Without the refusal this would go to Nuts, the next row shown.
    testkit::PressKey(VK_DOWN);
    testkit::PumpMessages();
    EXPECT_EQ(TreeView_GetSelection(tree), fruit);
}

// One step of a walk, not a case of its own: each key starts from the selection and expansion that
// the previous one left, so the entries cannot be reordered or removed singly.
struct TreeKeyCase {
    const char* name;
    int vk;
    const char* want; // the selection after the key
    bool fruitExpanded;
};

TEST_F(TreeViewTest, KeyboardWalksTheRows)
{
    // From Fruit (collapsed): Right expands, Right again enters, Left leaves, Left collapses.
    const TreeKeyCase keys[] = {
        { "right expands", VK_RIGHT, "Fruit", true },
        { "right enters", VK_RIGHT, "Apple", true },
        { "down to the sibling", VK_DOWN, "Pear", true },
        { "down past the children", VK_DOWN, "Nuts", true },
        { "up", VK_UP, "Pear", true },
        { "left to the parent", VK_LEFT, "Fruit", true },
        { "left collapses", VK_LEFT, "Fruit", false },
        { "end", VK_END, "Nuts", false },
        { "home", VK_HOME, "Fruit", false },
        { "add expands", VK_ADD, "Fruit", true },
    };
    HWND tree = MakeTree(TVS_HASLINES | TVS_HASBUTTONS);
    HTREEITEM fruit = Add(tree, TVI_ROOT, TVI_LAST, "Fruit", 1);
    Add(tree, fruit, TVI_LAST, "Apple", 11);
    Add(tree, fruit, TVI_LAST, "Pear", 12);
    Add(tree, TVI_ROOT, TVI_LAST, "Nuts", 2);
    SetFocus(tree);
    EXPECT_TRUE(TreeView_Select(tree, fruit, TVGN_CARET));
    for (const TreeKeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        testkit::PressKey(k.vk);
        testkit::PumpMessages();
        // Comparing by label works because no two items of this tree share one.
        EXPECT_EQ(TextOf(tree, TreeView_GetSelection(tree)), k.want);
        EXPECT_EQ((StateOf(tree, fruit) & TVIS_EXPANDED) != 0, k.fruitExpanded);
    }
}

TEST_F(TreeViewTest, HitTestsNameThePart)
{
    HWND tree = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeImages()));
    HTREEITEM fruit = Add(tree, TVI_ROOT, TVI_LAST, "Fruit", 1);
    Add(tree, fruit, TVI_LAST, "Apple", 11);
    const RECT label = ItemRect(tree, fruit);
    const int middle = (label.top + label.bottom) / 2;
    struct HitCase {
        POINT pt;
        bool onItem;
        UINT flags;
    };
    // The points run from left to right through one row: button, indent beside it, 16-pixel
    // picture, label, and the space after the label, which still names the item. Apple is hidden
    // under its collapsed parent, so y = 150 lies below the only row.
    const HitCase cases[] = {
        { { 9, middle }, true, TVHT_ONITEMBUTTON },
        { { 3, middle }, true, TVHT_ONITEMINDENT },
        { { label.left - 8, middle }, true, TVHT_ONITEMICON },
        { { label.left + 3, middle }, true, TVHT_ONITEMLABEL },
        { { label.right + 10, middle }, true, TVHT_ONITEMRIGHT },
        { { 20, 150 }, false, TVHT_NOWHERE },
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << ',' << c.pt.y);
        TVHITTESTINFO info {};
        info.pt = c.pt;
        const auto hit = reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(hit, c.onItem ? fruit : nullptr);
        EXPECT_EQ(info.flags, c.flags);
    }
}

TEST_F(TreeViewTest, LabelEditingAndCallbacks)
{
    HWND tree = MakeTree(TVS_EDITLABELS);
    HTREEITEM item = Add(tree, TVI_ROOT, TVI_LAST, "old", 1);
    // Filled by hand because Add gives an item a fixed text and no callback for its children.
    TVINSERTSTRUCTA insert {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    // The tree stores no text for this item but asks the parent each time it is needed;
    // TreeParentProc makes the answer from lParam.
    insert.item.pszText = LPSTR_TEXTCALLBACKA;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = 7;
    HTREEITEM asked = TreeView_InsertItem(tree, &insert);
    EXPECT_EQ(TextOf(tree, asked), "asked 7");
    TVITEMA children {};
    children.mask = TVIF_CHILDREN;
    children.hItem = asked;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&children));
    // The count comes from the parent's answer; the item has no children in the tree.
    EXPECT_EQ(children.cChildren, 1);

    // The refused round has to come first: it must find the label still "old", while the accepted
    // round changes it for good.
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        Listener().acceptEndEdit = accept;
        HWND edit
            = reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
        ASSERT_NE(edit, nullptr);
        // The edit box opens with the whole label selected, so typing replaces the old text and
        // does not add to it.
        testkit::TypeText("new");
        testkit::PressKey(VK_RETURN);
        testkit::PumpMessages();
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(TextOf(tree, item), accept ? "new" : "old");
    }
    // Ending now with cancel drops the text.
    SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item));
    testkit::TypeText("dropped");
    testkit::PumpMessages();
    // The parent still accepts edits from the last round, so it is the cancel flag alone that
    // drops the text.
    EXPECT_TRUE(SendMessageA(tree, TVM_ENDEDITLABELNOW, TRUE, 0));
    EXPECT_EQ(TextOf(tree, item), "new");
}

TEST_F(TreeViewTest, DropTargetAndDragStart)
{
    HWND tree = MakeTree(TVS_HASLINES);
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeImages()));
    HTREEITEM first = Add(tree, TVI_ROOT, TVI_LAST, "First", 1);
    HTREEITEM second = Add(tree, TVI_ROOT, TVI_LAST, "Second", 2);
    // The drop target is a highlight of its own and is read back with TVGN_DROPHILITE, apart from
    // the selection.
    ASSERT_TRUE(TreeView_Select(tree, second, TVGN_DROPHILITE));
    EXPECT_EQ(TreeView_GetNextItem(tree, nullptr, TVGN_DROPHILITE), second);
    EXPECT_TRUE(StateOf(tree, second) & TVIS_DROPHILITED);
    EXPECT_TRUE(TreeView_Select(tree, nullptr, TVGN_DROPHILITE));
    EXPECT_FALSE(StateOf(tree, second) & TVIS_DROPHILITED);

    // The new image list belongs to the caller, which is why it is destroyed below.
    HIMAGELIST drag = reinterpret_cast<HIMAGELIST>(
        SendMessageA(tree, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(first)));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(drag), 1);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(drag, &cx, &cy);
    EXPECT_GT(cx, 16); // the image and the label
    ImageList_Destroy(drag);

    // Pressing on an item and moving away starts a drag; a press let go where it was does not.
    const RECT label = ItemRect(tree, first);
    const RECT other = ItemRect(tree, second);
    const POINT at = testkit::ClientPoint(tree, label.left + 3, label.top + 3);
    Listener().heard.clear();
    // This is the press let go in place. It is made on Second, so a drag wrongly started here
    // would show up with data 2.
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(tree, other.left + 3, other.top + 3));
    testkit::PumpMessages();
    testkit::MouseDown(testkit::MouseButton::Left, at);
    // The way moved must be longer than the system's drag distance, or the press would still count
    // as a click.
    testkit::MouseMove({ at.x + 20, at.y + 20 });
    testkit::PumpMessages();
    testkit::MouseUp(testkit::MouseButton::Left, { at.x + 20, at.y + 20 });
    testkit::PumpMessages();
    // The clicks report selection changes as well, so only the drag notices are picked out.
    std::vector<Heard> drags;
    for (const Heard& h : Listener().heard)
        if (h.code == TVN_BEGINDRAGA)
            drags.push_back(h);
    // Exactly one drag, carrying First's data as the new item.
    EXPECT_EQ(drags, (std::vector<Heard> { { TVN_BEGINDRAGA, 0, 0, 1 } }));
}

TEST_F(TreeViewTest, LooksClassic)
{
    // The picture is taken of the whole parent, so its size is fixed here and leaves room around
    // the tree.
    MoveWindow(m_parent, 0, 0, 260, 250, TRUE);
    // TVS_SHOWSELALWAYS keeps the selected row visible in the picture although the test never
    // gives the tree the focus.
    HWND tree
        = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, { 8, 8, 240, 200 });
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeImages()));
    HTREEITEM charts = Add(tree, TVI_ROOT, TVI_LAST, "Charts", 1);
    Add(tree, charts, TVI_LAST, "Sales by region", 2, 2);
    Add(tree, charts, TVI_LAST, "Yearly totals", 3, 2);
    HTREEITEM pictures = Add(tree, TVI_ROOT, TVI_LAST, "Pictures", 4);
    HTREEITEM scans = Add(tree, pictures, TVI_LAST, "Scans", 5);
    Add(tree, scans, TVI_LAST, "Receipt", 6, 2);
    HTREEITEM photo = Add(tree, pictures, TVI_LAST, "Photographs", 7, 2);
    // Sounds is left collapsed, so the picture has a button of each kind. Eight rows are shown,
    // and Chimes is not among them.
    HTREEITEM sounds = Add(tree, TVI_ROOT, TVI_LAST, "Sounds", 8);
    Add(tree, sounds, TVI_LAST, "Chimes", 9, 2);
    EXPECT_TRUE(TreeView_Expand(tree, charts, TVE_EXPAND));
    EXPECT_TRUE(TreeView_Expand(tree, pictures, TVE_EXPAND));
    EXPECT_TRUE(TreeView_Expand(tree, scans, TVE_EXPAND));
    EXPECT_TRUE(TreeView_Select(tree, photo, TVGN_CARET));
    // The expanding and selecting must have been painted before the window is compared.
    testkit::PumpMessages();
    const std::string golden = (std::filesystem::path(COMCTL_GOLDEN_DIR) / "tree_view.png").string();
    const auto result = testkit::CompareWithGolden(m_parent, golden, ".", 0, 0);
    // On a mismatch the message names the problem and where the actual picture was written, for
    // comparing by eye.
    EXPECT_TRUE(result.matches) << result.problem << " actual: " << result.actualPath;
}

} // namespace
