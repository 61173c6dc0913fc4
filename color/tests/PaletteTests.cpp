// The palette window: the folder's libraries, showing a given item, reporting picks, and the
// clipboard edits of a multiple-selection palette.
#include "PaletteTestSupport.h"

#include "ColorIds.h"
#include "PaletteModel.h"

#include <pravane/gdi/Rects.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>

namespace colortest {

// Routes the two messages the palette sends its parent to the recording handlers; the tests read
// the result from m_parent.picks.
BEGIN_MESSAGE_MAP(PaletteParent, CWnd)
    ON_MESSAGE(WM_CHOOSECOLOR, OnChooseColor)
    ON_MESSAGE(WM_CHOOSECOLORDOUBLE, OnChooseColorDouble)
END_MESSAGE_MAP()

} // namespace colortest

namespace {

using colortest::ComboNames;
using colortest::Rgb;

using colortest::kBlues;

// Drives one palette under a real parent window. Tests write their library files before calling
// Create, because creation is when the folder is read. Library 0 is then the built-in cube, and
// the files that could be read follow it, so a lone "Blues" is library 1.
class PaletteTest : public colortest::ColorFolderTest {
protected:
    void SetUp() override
    {
        ColorFolderTest::SetUp();
        CreateParent();
    }
    // A nonzero `multi` asks for a multiple-selection list. The assertion ends only this helper,
    // not the test that called it.
    void Create(int multi, const DColorItem* item = nullptr)
    {
        ASSERT_TRUE(m_palette.Create(CRect(10, 10, 370, 250), &m_parent, multi, item));
        testkit::PumpMessages();
    }
    // Selects swatch `position` as a click does, with the list's notification.
    void Pick(int position, UINT notification = LBN_SELCHANGE)
    {
        CListBox& list = m_palette.GetList();
        // LB_SETCURSEL serves single-selection lists only, so a multiple-selection list is cleared
        // and then given its selection, caret and anchor one by one.
        if (m_palette.GetList().m_bMulti) {
            list.SendMessage(LB_SELITEMRANGE, FALSE, MAKELPARAM(0, list.GetCount() - 1));
            list.SetSel(position);
            list.SetCaretIndex(position);
            list.SetAnchorIndex(position);
        } else {
            list.SetCurSel(position);
        }
        // A list box sends no notification when a program changes its selection, so the one a
        // click would cause is sent by hand.
        m_palette.SendMessage(
            WM_COMMAND, MAKEWPARAM(IDC_PALETTE_LIST, notification), reinterpret_cast<LPARAM>(list.m_hWnd));
    }
    // Selects `first` to `last`, both included, and nothing else. It needs a palette made with
    // `multi` nonzero, since LB_SELITEMRANGE works only on such lists, and it sends no
    // notification.
    void SelectRange(int first, int last)
    {
        CListBox& list = m_palette.GetList();
        list.SendMessage(LB_SELITEMRANGE, FALSE, MAKELPARAM(0, list.GetCount() - 1));
        list.SendMessage(LB_SELITEMRANGE, TRUE, MAKELPARAM(first, last));
        list.SetAnchorIndex(first);
        list.SetCaretIndex(last);
    }
    void Command(UINT id) { m_palette.SendMessage(WM_COMMAND, id, 0); }
    const zqcolor::ColorList& Colors(int library) { return m_palette.Model().Libraries()[library].colors; }

    DColorApp m_palette;
};

// Each extra file has one reason to stay out of the combo: another header word, bytes after the
// last colour, the cube's own name in lower case, or a place in a subfolder. The cube keeps its
// 125 colours, so "default" does not replace it.
TEST_F(PaletteTest, ListsTheCubeAndEveryReadableLibraryOfTheFolder)
{
    WriteLibrary("Blues", kBlues);
    WriteLibrary("Broken", "ZQCX 0001 00000000");
    WriteLibrary("Trailing", kBlues + "\r\n");
    WriteLibrary("default", "ZQCL 0001 000000FF");
    std::filesystem::create_directories(Posix("program/Library/Color Library/Nested"));
    WriteLibrary("Nested/Inner", kBlues);
    Create(0);
    EXPECT_EQ(ComboNames(m_palette), (std::vector<std::string> { "Default", "Blues" }));
    ASSERT_EQ(Colors(0).size(), 125u);
    // Each channel takes the steps 0, 64, 128, 192, 255 and blue runs fastest, so an index is 25 *
    // red step + 5 * green step + blue step. Index 5 is thus green step 1.
    EXPECT_EQ(Colors(0)[5], Rgb(0, 64, 0));
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0xFF0000, 0xC00000, 0x800000 }));
    EXPECT_EQ(m_palette.GetList().GetCount(), 125);
    // Reading never writes: the damaged file is as it was.
    EXPECT_EQ(ReadLibrary("Broken"), "ZQCX 0001 00000000");
}

TEST_F(PaletteTest, MakesTheFolderWhenMissing)
{
    // Leaves the parent folder in place but empty, so that "Color Library" is the one level the
    // palette has to make.
    std::filesystem::remove_all(Posix("program/Library"));
    std::filesystem::create_directories(Posix("program/Library"));
    Create(0);
    EXPECT_TRUE(std::filesystem::is_directory(Posix("program/Library/Color Library")));
    EXPECT_EQ(ComboNames(m_palette), (std::vector<std::string> { "Default" }));
}

// SetColorItem answers 1 only when library, index and colour all match. Otherwise it answers 0 and
// falls back: first to the same colour elsewhere in the named library, then to the nearest colour
// of the cube.
TEST_F(PaletteTest, ShowsAGivenItemConsistentlyAndLeavesItAlone)
{
    WriteLibrary("Blues", kBlues);
    struct Case {
        const char* what;
        DColorItem given;
        int result;
        const char* library;
        int index;
        COLORREF color;
    };
    DColorItem blue1(0xC00000, 0);
    blue1.m_strLibrary = "Blues";
    blue1.m_nIndex = 1;
    DColorItem misplaced = blue1; // Blues holds this colour, at another index
    misplaced.m_nIndex = 2;
    // The nearest cube steps to 200, 100, 50 are 192, 128, 64, that is steps 3, 2, 1, so the
    // expected swatch is 3 * 25 + 2 * 5 + 1 = 86.
    DColorItem absent(Rgb(200, 100, 50), 0); // not in Blues
    absent.m_strLibrary = "Blues";
    absent.m_nIndex = 7;
    // This colour is exactly in the cube, at 2 * 5 + 4 = 14, yet the result is still 0 because the
    // library asked for was not found.
    DColorItem gone(Rgb(0, 128, 255), 0);
    gone.m_strLibrary = "Greens";
    DColorItem negative = blue1;
    negative.m_nIndex = -3;
    const Case cases[] = {
        { "found as given", blue1, 1, "Blues", 1, 0xC00000 },
        { "colour at another index", misplaced, 0, "Blues", 1, 0xC00000 },
        { "colour not in its library", absent, 0, "Default", 86, Rgb(192, 128, 64) },
        { "library gone", gone, 0, "Default", 14, Rgb(0, 128, 255) },
        { "negative index", negative, 0, "Blues", 1, 0xC00000 },
    };
    Create(0);
    // All cases run on one palette, so each starts from what the case before left shown.
    for (const Case& c : cases) {
        const DColorItem before = c.given;
        EXPECT_EQ(m_palette.SetColorItem(&c.given), c.result) << c.what;
        const DColorItem& shown = m_palette.GetColorItem();
        EXPECT_STREQ(shown.m_strLibrary, c.library) << c.what;
        EXPECT_EQ(shown.m_nIndex, c.index) << c.what;
        EXPECT_EQ(shown.m_crColor, c.color) << c.what;
        // The combo and the selected swatch agree with the item.
        CString entry;
        m_palette.GetCombo().GetLBText(m_palette.GetCombo().GetCurSel(), entry);
        EXPECT_STREQ(entry, c.library) << c.what;
        EXPECT_EQ(m_palette.GetList().GetCurSel(), c.index) << c.what;
        EXPECT_TRUE(c.given == before) << c.what;
    }
    // Showing an item from code is not a pick, so the parent must have heard nothing.
    EXPECT_TRUE(m_parent.picks.empty());
}

// An item given at creation takes the same fallback as SetColorItem, and the caller's copy keeps
// its index 7.
TEST_F(PaletteTest, CreatingOnAnItemShowsIt)
{
    WriteLibrary("Blues", kBlues);
    DColorItem absent(Rgb(200, 100, 50), 0);
    absent.m_strLibrary = "Blues";
    absent.m_nIndex = 7;
    Create(0, &absent);
    EXPECT_STREQ(m_palette.GetColorItem().m_strLibrary, "Default");
    EXPECT_EQ(m_palette.GetColorItem().m_nIndex, 86);
    EXPECT_EQ(m_palette.GetList().GetCurSel(), 86);
    EXPECT_EQ(absent.m_nIndex, 7);
}

TEST_F(PaletteTest, PicksReportTheCaretSwatchEvenWhenNothingIsPainted)
{
    WriteLibrary("Blues", kBlues);
    Create(0);
    // Hidden: no swatch is drawn, and the pick must still be right.
    m_palette.ShowWindow(SW_HIDE);
    m_palette.ShowLibrary(1);
    Pick(2);
    // Only the double-click notification is sent here, without a selection change before it, which
    // is why exactly two picks are expected.
    Pick(1, LBN_DBLCLK);
    ASSERT_EQ(m_parent.picks.size(), 2u);
    EXPECT_EQ(m_parent.picks[0].message, static_cast<UINT>(WM_CHOOSECOLOR));
    EXPECT_EQ(m_parent.picks[0].color, 0x800000u);
    EXPECT_EQ(m_parent.picks[0].item.m_nIndex, 2);
    EXPECT_EQ(m_parent.picks[0].item.m_crColor, 0x800000u);
    EXPECT_EQ(m_parent.picks[1].message, static_cast<UINT>(WM_CHOOSECOLORDOUBLE));
    EXPECT_EQ(m_parent.picks[1].item.m_nIndex, 1);
    EXPECT_EQ(m_parent.picks[1].item.m_crColor, 0xC00000u);
}

// A multiple-selection palette adds one swatch after the last colour, so the three blues give four
// entries with the none swatch at index 3. Its pick carries kNoColor, while the item beside it
// holds white.
TEST_F(PaletteTest, TheNoneSwatchSendsNoColour)
{
    WriteLibrary("Blues", kBlues);
    Create(1);
    m_palette.ShowLibrary(1);
    EXPECT_EQ(m_palette.GetList().GetCount(), 4);
    Pick(3);
    ASSERT_EQ(m_parent.picks.size(), 1u);
    EXPECT_EQ(m_parent.picks[0].color, kNoColor);
    EXPECT_EQ(m_parent.picks[0].item.m_crColor, 0x00FFFFFFu);
    EXPECT_EQ(m_parent.picks[0].item.m_nIndex, 3);
}

// The steps build on each other: each expected list is the starting point of the next edit, and
// the clipboard carries over between them.
TEST_F(PaletteTest, CutCopyPasteAndDelete)
{
    WriteLibrary("Ten",
        "ZQCL 0010 00000000 00000001 00000002 00000003 00000004 00000005 00000006 "
        "00000007 00000008 00000009");
    Create(1);
    // Cut on "Default" warns and changes nothing; Copy from it is allowed.
    testkit::ModalScript script;
    // The answer is queued beforehand because a message box holds up Command until it is closed.
    // No pending steps afterwards proves that the box did appear.
    script.AnswerMessageBox(IDOK);
    SelectRange(0, 1);
    Command(ID_COLORLIB_CUT);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(Colors(0).size(), 125u);
    Command(ID_COLORLIB_COPY);

    m_palette.ShowLibrary(1);
    // Three swatches give way to the two copied ones, so ten colours become nine.
    SelectRange(2, 4);
    Command(ID_COLORLIB_PASTE); // the two cube colours replace swatches 2..4
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0, 1, 0, Rgb(0, 0, 64), 5, 6, 7, 8, 9 }));
    EXPECT_TRUE(m_palette.Model().Libraries()[1].modified);

    SelectRange(0, 1);
    Command(ID_COLORLIB_CUT);
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0, Rgb(0, 0, 64), 5, 6, 7, 8, 9 }));
    // With nothing selected, Paste inserts at the anchor instead of replacing. Seven colours are
    // left, so anchor 7 is the none swatch and the two cut colours, 0 and 1, land at the end.
    SelectRange(6, 6);
    m_palette.GetList().SetAnchorIndex(7); // after the last colour
    m_palette.GetList().SetSel(6, FALSE);
    Command(ID_COLORLIB_PASTE);
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0, Rgb(0, 0, 64), 5, 6, 7, 8, 9, 0, 1 }));

    SelectRange(2, 3);
    Command(ID_COLORLIB_DELETE);
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0, Rgb(0, 0, 64), 7, 8, 9, 0, 1 }));
    // Delete empties the clipboard: Paste does nothing now.
    Command(ID_COLORLIB_PASTE);
    EXPECT_EQ(Colors(1).size(), 7u);
    // The file still has its first length: 9 characters of header and count, then ten colours of 9
    // characters each with their space.
    EXPECT_EQ(ReadLibrary("Ten").size(), 99u); // nothing written
}

// Save points the caller's pointer at a new array, which the caller frees with delete[]. The array
// held before is a local one here, so it must be neither written to nor freed.
TEST_F(PaletteTest, SaveHandsBackANewArrayWhateverTheCallerHeld)
{
    WriteLibrary("Blues", kBlues);
    Create(1);
    m_palette.ShowLibrary(1);
    SelectRange(0, 3); // the none swatch too
    int held[1] = { -1 };
    int* selection = held;
    ASSERT_EQ(m_palette.Save(&selection), 1);
    ASSERT_NE(selection, held);
    EXPECT_EQ(held[0], -1);
    EXPECT_EQ(std::vector<int>(selection, selection + 3), (std::vector<int> { 0, 1, 2 }));
    // The second argument is a count: the first two entries, 0 and 1, are removed and the colour
    // at index 2 remains.
    EXPECT_EQ(m_palette.Delete(selection, 2), 1);
    delete[] selection;
    EXPECT_EQ(Colors(1), (zqcolor::ColorList { 0x800000 }));
}

// The count in a library file has four digits, so 9999 colours is the most it can state. At that
// size the paste is refused with a message box, and the library is not marked as modified.
TEST_F(PaletteTest, PasteNeverGrowsALibraryPastWhatItsFileHolds)
{
    std::string full = "ZQCL 9999";
    for (int i = 0; i < 9999; ++i)
        full += " 00000000";
    WriteLibrary("Full", full);
    Create(1);
    SelectRange(0, 0);
    Command(ID_COLORLIB_COPY);
    m_palette.ShowLibrary(1);
    SelectRange(0, 0);
    testkit::ModalScript script;
    script.AnswerMessageBox(IDOK);
    Command(ID_COLORLIB_PASTE);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(Colors(1).size(), 9999u);
    EXPECT_FALSE(m_palette.Model().Libraries()[1].modified);
}

TEST_F(PaletteTest, TheCubePictureShowsEachCubeColourAtItsSwatchCentre)
{
    Create(0);
    CListBox& list = m_palette.GetList();
    testkit::PumpMessages();
    testkit::SaveScreenshot(m_palette.m_hWnd, std::string(PRAVANE_SCREENSHOT_DIR) + "/palette-window.png");
    HDC hdc = GetDC(list.m_hWnd);
    int checked = 0;
    for (int index = 0; index < 125; ++index) {
        RECT rc;
        if (list.GetItemRect(index, &rc) == LB_ERR)
            continue;
        RECT client;
        list.GetClientRect(&client);
        // A swatch cut off at the edge may have its centre outside the client area, where GetPixel
        // cannot read it.
        if (rc.right > client.right || rc.bottom > client.bottom)
            continue; // scrolled out of view
        const POINT centre { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
        EXPECT_EQ(GetPixel(hdc, centre.x, centre.y), zqcolor::CubeColor(index)) << "swatch " << index;
        ++checked;
    }
    ReleaseDC(list.m_hWnd, hdc);
    // Without this lower bound the test would pass even if the loop skipped every swatch.
    EXPECT_GE(checked, 15); // every swatch in full view
}

// The client width must be a whole number of swatches: with swatches 20 wide, 220 passes and 210
// fails. At least ten columns must fit, in both selection modes.
TEST_F(PaletteTest, SwatchesAreSquareAndNoColumnShowsInPart)
{
    for (int multi : { 0, 1 }) {
        SCOPED_TRACE(multi);
        // The same object is used for both rounds, and it can hold only one window at a time.
        if (m_palette.m_hWnd)
            m_palette.DestroyWindow();
        Create(multi);
        CListBox& list = m_palette.GetList();
        RECT client;
        list.GetClientRect(&client);
        RECT first;
        ASSERT_NE(list.GetItemRect(0, &first), LB_ERR);
        EXPECT_EQ(gdi::Width(first), gdi::Height(first));
        EXPECT_EQ(client.right % gdi::Width(first), 0) << client.right;
        EXPECT_GE(client.right, 10 * gdi::Width(first)); // the list keeps its room
    }
}

} // namespace
