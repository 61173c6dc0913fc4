// The library window: its size rules and layouts, what a library lists, the item shown first,
// the library button's menu and what the parent hears.
#include "LibraryWindowSupport.h"

#include <testkit/ModalScript.h>

#include <pravane/kernel/Paths.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace {

using medialibtest::Bytes;
using medialibtest::kRasterType;
using medialibtest::LibraryWindowTest;

class LibraryWindow : public LibraryWindowTest { };

CRect ChildRect(DLibrary& library, int id)
{
    CRect rc;
    ::GetWindowRect(::GetDlgItem(library.m_hWnd, id), &rc);
    library.ScreenToClient(&rc);
    return rc;
}

// Fixed metrics: edges 2, scroll arrows 16; h is the library list's selection field. A raster
// cell is 67 x 67, a horizontal-rule cell 131 x 35.
TEST_F(LibraryWindow, SizeRulesChooseTheModeFromTheSize)
{
    struct Case {
        int type;
        CSize wanted;
        CSize taken; // -1 in cy: 76 + h, the lowest normal window of a raster type
        int slide, orientation;
    };
    const Case kCases[] = {
        { kRasterType, { 300, 200 }, { 300, 200 }, 0, 0 },
        { kRasterType, { 137, 300 }, { 71, 300 }, 1, 0 }, // one pixel short of two cells
        { kRasterType, { 100, 50 }, { 71, 180 }, 1, 0 }, // narrow and low: a vertical strip of two
        { kRasterType, { 300, 60 }, { 300, 71 }, 1, 1 },
        { kRasterType, { 150, 60 }, { 180, 71 }, 1, 1 }, // a horizontal strip at least two cells long
        { kRasterType, { 138, -1 }, { 138, -1 }, 0, 0 }, // exactly two cells by one row
        { 9, { 200, 60 }, { 135, 116 }, 1, 0 }, // 131 x 35 cells: narrower than two
        { 9, { 400, 40 }, { 400, 39 }, 1, 1 },
        { 9, { 400, 300 }, { 400, 300 }, 0, 0 },
    };
    for (const Case& c : kCases) {
        DLibrary& library = Open(CSize(300, 200), nullptr, nullptr, 0, c.type);
        const int field = static_cast<int>(::SendDlgItemMessageA(
            library.m_hWnd, IDC_LIBRARY_COMBO, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        ASSERT_GT(field, 0);
        const int lowest = 76 + field;
        const CSize wanted(c.wanted.cx, c.wanted.cy < 0 ? lowest : c.wanted.cy);
        const CSize taken(c.taken.cx, c.taken.cy < 0 ? lowest : c.taken.cy);
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << wanted.cx << " x " << wanted.cy);
        EXPECT_EQ(library.AdjustSize(wanted.cx, wanted.cy), taken);

        library.MoveWindow(0, 0, wanted.cx, wanted.cy);
        CRect window;
        library.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), taken);
        EXPECT_EQ(library.GetSlideMode(), c.slide);
        if (c.slide) {
            EXPECT_EQ(library.GetOrientation(), c.orientation);
        }
        const CRect list = ChildRect(library, IDC_LIBRARY_THUMBS);
        if (!c.slide) {
            EXPECT_EQ(list, CRect(0, field + 5, taken.cx, taken.cy));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_BUTTON)));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_COMBO)));
        } else if (c.orientation == 1) {
            EXPECT_EQ(ChildRect(library, IDC_LIBRARY_BUTTON), CRect(0, 0, 10, taken.cy));
            EXPECT_EQ(list, CRect(10, 0, taken.cx - 32, taken.cy));
            EXPECT_EQ(ChildRect(library, IDC_LIBRARY_SCROLL), CRect(taken.cx - 32, 0, taken.cx, taken.cy));
            EXPECT_TRUE(library.GetThumbList().GetStyle() & LBS_MULTICOLUMN);
        } else {
            EXPECT_EQ(ChildRect(library, IDC_LIBRARY_BUTTON), CRect(0, 0, taken.cx, 10));
            EXPECT_EQ(list, CRect(0, 10, taken.cx, taken.cy - 32));
            EXPECT_EQ(ChildRect(library, IDC_LIBRARY_SCROLL), CRect(0, taken.cy - 32, taken.cx, taken.cy));
            EXPECT_FALSE(library.GetThumbList().GetStyle() & LBS_MULTICOLUMN);
        }
        // The mode follows the size, whatever a caller asks.
        library.SetSlideMode(0);
        EXPECT_EQ(library.GetSlideMode(), c.slide);
        library.SetSlideMode(1);
        EXPECT_EQ(library.GetSlideMode(), c.slide);
    }
}

TEST_F(LibraryWindow, SizeRulesOfABulletType)
{
    DLibrary& library = Open(CSize(300, 200), nullptr, nullptr, 0, 6); // 32 x 32: 35 x 35 cells
    const int field = static_cast<int>(::SendDlgItemMessageA(
        library.m_hWnd, IDC_LIBRARY_COMBO, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(library.GetMinSize(CSize(3, 2)), CSize(3 * 35 + 4, 2 * 35 + field + 4 + 5));
    EXPECT_EQ(library.GetMinSizeAlt(1, 3), CSize(3 * 35 + 4 + 42, 35 + 4));
    EXPECT_EQ(library.GetMinSizeAlt(0, 3), CSize(35 + 4, 3 * 35 + 4 + 42));
}

TEST_F(LibraryWindow, LibrariesOfInvalidFilesShowEmptyWithoutAMessage)
{
    const Bytes& sound = PrototypeItem();
    WriteItem("Junk", "notes.txt", Bytes { 'h', 'e', 'l', 'l', 'o' });
    Bytes wrongMagic = sound;
    wrongMagic[0] ^= 0xFF;
    WriteItem("Junk", "wrong-magic", wrongMagic);
    WriteItem("Junk", "cut-in-header", Bytes(sound.begin(), sound.begin() + 30));
    WriteItem("Junk", "no-thumbnail", Bytes { 0x2C, 0x3E, 0xD4, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0 });
    WriteItem("Junk", "empty", Bytes {});
    std::filesystem::create_directories(Posix(LibraryFolder("Junk") + "/sub"));

    testkit::ModalScript script;
    bool messageShown = false;
    script.Then([&](user::ModalLoop&) { messageShown = true; });
    DLibrary& library = Open(CSize(300, 200));
    EXPECT_EQ(library.GetCurrentLib(), "Junk");
    EXPECT_TRUE(Thumbs().empty());
    EXPECT_EQ(library.GetSelectedItem(), nullptr);
    EXPECT_FALSE(messageShown);
}

TEST_F(LibraryWindow, ALargeFolderListsOnlySoundItemsAndDecodesOnlyVisibleCells)
{
    const Bytes& sound = PrototypeItem();
    for (int i = 0; i < 1000; ++i)
        WriteItem("Big", "item" + std::to_string(i));
    for (int i = 0; i < 5; ++i) {
        std::filesystem::create_directories(Posix(LibraryFolder("Big") + "/folder" + std::to_string(i)));
        WriteItem("Big", "foreign" + std::to_string(i) + ".bmp", Bytes { 'B', 'M', 0, 0 });
        WriteItem("Big", "truncated" + std::to_string(i), Bytes(sound.begin(), sound.begin() + 100));
    }

    DLibrary& library = Open(CSize(300, 200));
    const std::vector<std::string> names = Thumbs();
    ASSERT_EQ(names.size(), 1000u);
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("item", 0), 0u) << name;
    library.UpdateWindow();
    library.GetThumbList().UpdateWindow();
    const size_t decoded = zqlib::ThumbCache::Instance().DecodeCount();
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, 40u); // a 300 x 200 window shows a few cells

    // Layouts and scrolling to the end read only the newly shown cells.
    for (int i = 0; i < 3; ++i)
        library.MoveWindow(0, 0, 300, 200 - i);
    library.GetThumbList().UpdateWindow();
    EXPECT_EQ(zqlib::ThumbCache::Instance().DecodeCount(), decoded);
    library.GetThumbList().SetTopIndex(999);
    library.GetThumbList().UpdateWindow();
    EXPECT_LT(zqlib::ThumbCache::Instance().DecodeCount(), 2 * decoded + 8);
}

TEST_F(LibraryWindow, AThumbnailThatFailsWhenShownDropsItsEntry)
{
    // The header is sound and fits the file, but the mask it announces is cut short. It comes
    // last, out of sight until the list scrolls to it.
    Bytes damaged = PrototypeItem();
    const size_t length = medialibtest::U32At(damaged, 10);
    damaged.resize(8 + length);
    damaged.insert(damaged.end(), { 1, 0, 0, 0, 'B', 'M' });
    std::vector<std::string> sound;
    for (int i = 0; i < 20; ++i) {
        sound.push_back("item" + std::to_string(10 + i));
        WriteItem("Lib", sound.back());
    }
    WriteItem("Lib", "z-damaged", damaged);

    // Dropped after the drawing, also when a layout into a strip moves the entries first.
    for (const bool relayoutFirst : { false, true }) {
        zqlib::ThumbCache::Instance().Clear(); // a failure is remembered: start afresh
        DLibrary& library = Open(CSize(300, 200));
        ASSERT_EQ(Thumbs().size(), 21u); // listed: its header passed
        DLibThumbList& list = library.GetThumbList();
        list.SetTopIndex(20);
        list.UpdateWindow();
        EXPECT_EQ(Thumbs().size(), 21u); // drawn, not yet dropped
        if (relayoutFirst)
            library.MoveWindow(0, 0, 80, 300);
        testkit::PumpMessages();
        EXPECT_EQ(Thumbs(), sound) << relayoutFirst;
    }
}

TEST_F(LibraryWindow, AChangedFileIsReadAfresh)
{
    WriteItem("Lib", "one");
    WriteItem("Lib", "two");
    DLibrary& library = Open(CSize(300, 200));
    EXPECT_EQ(Thumbs().size(), 2u);
    WriteItem("Lib", "two", Bytes { 'x' });
    // Choosing the library again lists it afresh.
    library.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIBRARY_COMBO, CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_COMBO)));
    EXPECT_EQ(Thumbs(), (std::vector<std::string> { "one" }));
}

// A folder whose time has stood a while is listed once and its listing kept while that time
// stands; an item rewritten in place, which leaves the folder's time alone, is noticed when its
// cell shows.
TEST_F(LibraryWindow, ASettledFolderIsListedOnceAndItsItemsAskedAgainWhenShown)
{
    namespace fs = std::filesystem;
    for (const char* name : { "a", "b", "c" })
        WriteItem("Old", name);
    WriteItem("New", "a");
    const fs::path old = Posix(LibraryFolder("Old"));
    const fs::file_time_type settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(old, settled);
    zqlib::ThumbCache& cache = zqlib::ThumbCache::Instance();
    DLibrary& library = Open(CSize(300, 200), nullptr, "Old");
    const auto showAgain = [&](const char* lib) {
        ::SendDlgItemMessageA(library.m_hWnd, IDC_LIBRARY_COMBO, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(lib));
        library.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIBRARY_COMBO, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_COMBO)));
        library.GetThumbList().UpdateWindow();
        testkit::PumpMessages();
    };
    EXPECT_EQ(Thumbs(), (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(cache.FolderReadCount(), 1u);
    const size_t decoded = cache.DecodeCount();
    showAgain("Old");
    EXPECT_EQ(cache.FolderReadCount(), 1u);
    EXPECT_EQ(cache.DecodeCount(), decoded);

    // Rewritten in place: "b" no longer an item, "c" the same bytes at another time.
    WriteItem("Old", "b", Bytes { 'x' });
    WriteItem("Old", "c");
    fs::last_write_time(Posix(LibraryFolder("Old") + "/c"), settled + std::chrono::minutes(1));
    fs::last_write_time(old, settled);
    showAgain("Old");
    EXPECT_EQ(cache.FolderReadCount(), 1u);
    EXPECT_EQ(Thumbs(), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(cache.DecodeCount(), decoded + 1);

    // An item added moves the folder's time: the folder is read again.
    WriteItem("Old", "d");
    showAgain("Old");
    EXPECT_EQ(cache.FolderReadCount(), 2u);
    EXPECT_EQ(Thumbs(), (std::vector<std::string> { "a", "c", "d" }));

    // A folder changed a moment ago is read each time it is shown.
    showAgain("New");
    showAgain("New");
    EXPECT_EQ(cache.FolderReadCount(), 4u);
    EXPECT_EQ(Thumbs(), (std::vector<std::string> { "a" }));
}

// A cell shows its thumbnail over the window's colour, through the thumbnail's transparent
// parts too.
TEST_F(LibraryWindow, CellsShowTheWindowColourThroughTheirThumbnails)
{
    const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(20, 12));
    DLibDib clear; // its centre (index 30) transparent
    ASSERT_TRUE(clear.GetData(WritePicture("clear.gif", dib.Get(), true, 30).c_str()));
    ASSERT_TRUE(clear.WriteItem(CSize(64, 64), Windows("clear.zqi").c_str()));
    WriteItem("Lib", "clear", testkit::ReadWhole<Bytes>(Posix("clear.zqi")));
    DLibrary& library = Open(CSize(300, 200));
    DLibThumbList& list = library.GetThumbList();
    CRect cell;
    list.GetItemRect(0, &cell);
    list.UpdateWindow();
    CClientDC dc(&list);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(dc.GetPixel(cell.left + 1 + 32, cell.top + 1 + 32), window);
    int drawn = 0;
    for (int y = cell.top + 1; y < cell.top + 65; ++y)
        for (int x = cell.left + 1; x < cell.left + 65; ++x)
            drawn += dc.GetPixel(x, y) != window;
    EXPECT_GT(drawn, 0); // the picture's frame
}

// Which library and thumbnail the window opens on.
TEST_F(LibraryWindow, OpensOnThePreselectedItemElseTheNamedLibraryElseTheFirst)
{
    for (const char* lib : { "Alpha", "Beta", "Gamma" }) {
        WriteItem(lib, "one");
        WriteItem(lib, "two");
    }
    const std::string base
        = std::string(DLibrary::GetLibraryBase()) + DLibrary::GetLibType(kRasterType).lpszFolder;
    std::vector<std::string> order;
    {
        DLibrary& library = Open(CSize(300, 200));
        for (int i = 0; i < 3; ++i) {
            CString text;
            static_cast<CComboBox*>(library.GetDlgItem(IDC_LIBRARY_COMBO))->GetLBText(i, text);
            order.emplace_back(text);
        }
    }
    struct Case {
        std::string itemPath; // empty: no item
        const char* libName;
        std::string lib, thumb;
    };
    const Case kCases[] = {
        { base + "\\Beta\\two", nullptr, "Beta", "two" },
        { base + "\\Beta\\two", "Gamma", "Beta", "two" }, // the item wins over the name
        { base + "\\Beta\\three", "Gamma", "Gamma", "" }, // not among the thumbnails
        { base + "\\beta\\two", "Gamma", "Gamma", "" }, // folders compare with case
        { base + "\\Elsewhere\\two", "Gamma", "Gamma", "" },
        { base + "\\Elsewhere\\two", nullptr, order[0], "" },
        { base + "\\Elsewhere\\two", "Missing", order[0], "" },
        { "", "Alpha", "Alpha", "" },
        { "", "", order[0], "" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.itemPath + " / " + (c.libName ? c.libName : "(null)"));
        DLibDib item;
        item.m_strPath = c.itemPath.c_str();
        DLibrary& library = Open(CSize(300, 200), c.itemPath.empty() ? nullptr : &item, c.libName);
        EXPECT_EQ(std::string(library.GetCurrentLib()), c.lib);
        EXPECT_EQ(SelectedThumb(), c.thumb);
        EXPECT_EQ(Thumbs().size(), 2u);
    }
}

TEST_F(LibraryWindow, SelectedItemIsReadThroughTheCheckedReader)
{
    WriteItem("Lib", "good");
    Bytes noContent = PrototypeItem();
    noContent.resize(noContent.size() - 10); // the thumbnail whole, the content cut
    WriteItem("Lib", "short", noContent);

    DLibrary& library = Open(CSize(300, 200));
    ASSERT_EQ(Thumbs(), (std::vector<std::string> { "good", "short" }));
    EXPECT_EQ(library.GetSelectedItem(), nullptr); // nothing selected
    library.GetThumbList().SetCurSel(0);
    std::unique_ptr<DLibItem> item(library.GetSelectedItem());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(DLibDib)));
    EXPECT_EQ(std::string(item->m_strPath),
        std::string(DLibrary::GetLibraryBase()) + DLibrary::GetLibType(kRasterType).lpszFolder
            + "\\Lib\\good");
    library.GetThumbList().SetCurSel(1);
    EXPECT_EQ(library.GetSelectedItem(), nullptr);
}

// Names on disk are UTF-8: a library and an item beyond ASCII show in the ANSI page, and the
// item is read through the name shown.
TEST_F(LibraryWindow, NamesBeyondAsciiShowInTheAnsiPage)
{
    WriteItem("Blumen \xC3\x84", "S\xC3\xBC\xC3\x9Fwaren"); // Blumen Ä / Süßwaren
    DLibrary& library = Open(CSize(300, 200));
    EXPECT_EQ(std::string(library.GetCurrentLib()), "Blumen \xC4");
    ASSERT_EQ(Thumbs(), std::vector<std::string> { "S\xFC\xDFwaren" });
    library.GetThumbList().SetCurSel(0);
    const std::unique_ptr<DLibItem> item(library.GetSelectedItem());
    EXPECT_NE(item, nullptr);
}

// A named pipe among the items is left out of the listing and refused at the open, which would
// otherwise wait for a writer and stop the window for good.
TEST_F(LibraryWindow, ANamedPipeIsNoItem)
{
    WriteItem("Lib", "good");
    const std::string pipe = Posix(LibraryFolder("Lib") + "/pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Open(CSize(300, 200));
    EXPECT_EQ(Thumbs(), std::vector<std::string> { "good" });
    const zqlib::ItemFileStamp stamp { kernel::ToWindowsPath(pipe) };
    EXPECT_FALSE(zqlib::ThumbCache::Instance().IsListable(stamp));
    DDib thumbnail;
    EXPECT_FALSE(zqlib::ThumbCache::Instance().CopyThumbnail(stamp, thumbnail));
}

TEST_F(LibraryWindow, TheLibraryButtonsMenuShowsTheChosenLibrary)
{
    WriteItem("First", "a");
    WriteItem("Second", "b1");
    WriteItem("Second", "b2");
    DLibrary& library = Open(CSize(80, 300)); // a vertical strip
    ASSERT_EQ(library.GetSlideMode(), 1);
    CString second;
    static_cast<CComboBox*>(library.GetDlgItem(IDC_LIBRARY_COMBO))->GetLBText(1, second);

    testkit::ModalScript script;
    script.ChooseMenuItem(ID_LIBRARY_MENU_FIRST + 1);
    library.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIBRARY_BUTTON, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_BUTTON)));
    testkit::PumpMessages();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(library.GetCurrentLib(), second);
    EXPECT_EQ(Thumbs().size(), second == "Second" ? 2u : 1u);
    EXPECT_EQ(::GetFocus(), library.GetThumbList().m_hWnd);
}

TEST_F(LibraryWindow, TheParentHearsOfSelectionAndDoubleClick)
{
    WriteItem("Lib", "one");
    WriteItem("Lib", "two");
    Open(CSize(300, 200));
    testkit::Click(testkit::MouseButton::Left, CellCentre(1));
    testkit::PumpMessages();
    EXPECT_EQ(SelectedThumb(), "two");
    ASSERT_EQ(m_host->messages.size(), 1u);
    EXPECT_EQ(m_host->messages[0].message, UINT(WM_LIBRARY_SELCHANGE));
    testkit::Click(testkit::MouseButton::Left, CellCentre(1));
    testkit::PumpMessages();
    ASSERT_FALSE(m_host->messages.empty());
    EXPECT_EQ(m_host->messages.back().message, UINT(WM_LIBRARY_DBLCLK));
    EXPECT_EQ(m_host->messages.back().wParam, 0u);
}

// The strip's arrows scroll the thumbnails, focus and enabling pass to the children.
TEST_F(LibraryWindow, ArrowsFocusAndEnablingReachTheChildren)
{
    for (int i = 0; i < 6; ++i)
        WriteItem("Lib", "item" + std::to_string(i));
    DLibrary& library = Open(CSize(80, 300)); // a vertical strip showing about three
    DLibThumbList& list = library.GetThumbList();
    HWND arrows = ::GetDlgItem(library.m_hWnd, IDC_LIBRARY_SCROLL);
    ASSERT_EQ(list.GetTopIndex(), 0);
    library.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(arrows));
    EXPECT_EQ(list.GetTopIndex(), 1);
    EXPECT_EQ(::GetFocus(), list.m_hWnd);

    library.MoveWindow(0, 0, 300, 80); // a horizontal strip
    HWND horizontalArrows = ::GetDlgItem(library.m_hWnd, IDC_LIBRARY_SCROLL);
    EXPECT_FALSE(::GetWindowLongA(horizontalArrows, GWL_STYLE) & SBS_VERT);
    EXPECT_EQ(library.GetThumbList().GetTopIndex(), 1); // kept across the layout

    ::SetFocus(m_host->Handle());
    library.SetFocus();
    EXPECT_EQ(::GetFocus(), library.GetThumbList().m_hWnd);
    library.EnableWindow(FALSE);
    EXPECT_FALSE(library.GetThumbList().IsWindowEnabled());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_COMBO)));
    library.EnableWindow(TRUE);
    EXPECT_TRUE(library.GetThumbList().IsWindowEnabled());
}

} // namespace
