// The Open and Save dialog's view of the file system: the look-in box with the folder's
// ancestors, the list of its folders and the files the current type lets through, and the
// pictures they show with.
#include "FileChoice.h"
#include "FileDialogState.h"

#include "CommDlgIds.h"

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Paths.h>
#include <win32/Files.h>
#include <windows.h>

#include <algorithm>

namespace commdlg {

namespace {

// Positions in the image list, and so the order in which MakeFileIcons draws the strip: folder on
// the left, file on the right.
constexpr int kFolderImage = 0;
constexpr int kFileImage = 1;
constexpr int kIconSize = 16;
// Must not occur in either picture, since ImageList_AddMasked makes the pixels of this colour
// transparent.
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

struct Entry {
    std::string name;
    bool folder;
};

// Names starting with a dot are the system's hidden files and stay out of the list.
std::vector<Entry> ReadFolder(const std::string& folder, const std::vector<std::string>& patterns)
{
    // Two lists, so that folders come before files, each in the order the file system gives them.
    std::vector<Entry> folders, files;
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return folders;
    // FindFirstFileA has already filled the record, so the body runs before the next entry is
    // fetched.
    do {
        const std::string name = data.cFileName;
        if (name.empty() || name[0] == '.' || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        // Folders go in whatever the patterns say, or a filter would block the way to the files
        // below them.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(Entry { name, true });
        else if (MatchesAny(patterns, name))
            files.push_back(Entry { name, false });
    } while (FindNextFileA(find, &data));
    FindClose(find);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

void FillLookIn(HWND dialog, FileDialogState& state)
{
    // Each entry is a full path one level deeper: C:\a\b gives C:\, C:\a and C:\a\b, while the box
    // shows C:\, a and b. The root keeps its backslash because a bare "C:" means the drive's
    // current folder. There is always at least one entry, so the index of the last one is valid.
    state.lookIn.clear();
    const std::vector<std::string_view> parts = kernel::SplitPath(state.folder);
    std::string path = parts.empty() ? std::string("C:") : std::string(parts.front());
    state.lookIn.push_back(path + '\\');
    for (size_t i = 1; i < parts.size(); ++i) {
        path += '\\' + std::string(parts[i]);
        state.lookIn.push_back(path);
    }
    HWND box = GetDlgItem(dialog, cmb2);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (size_t depth = 0; depth < state.lookIn.size(); ++depth) {
        // The root is labelled from lookIn, since the list of parts may be empty.
        const std::string label = depth == 0 ? state.lookIn[0] : std::string(parts[depth]);
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    SendMessageA(box, CB_SETCURSEL, state.lookIn.size() - 1, 0);
    EnableWindow(GetDlgItem(dialog, IDC_FOLDERUP), state.lookIn.size() > 1);
}

// A folder: a tab and a body in yellow with a dark outline.
void DrawFolderPicture(HDC dc, int left, int top)
{
    gdi::GdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, RGB(128, 128, 0)));
    gdi::GdiObject<HBRUSH> body(CreateSolidBrush(RGB(255, 216, 96)));
    // Declared after the pen and brush: destructors run in reverse order, so the selections end
    // before the objects are deleted, and GDI does not delete a pen or brush that is still
    // selected.
    gdi::ScopedSelect pen(dc, outline.Get());
    gdi::ScopedSelect brush(dc, body.Get());
    const POINT shape[] = { { left + 1, top + 3 }, { left + 6, top + 3 }, { left + 8, top + 5 },
        { left + 14, top + 5 }, { left + 14, top + 13 }, { left + 1, top + 13 } };
    Polygon(dc, shape, 6);
    MoveToEx(dc, left + 1, top + 6, nullptr);
    LineTo(dc, left + 14, top + 6);
}

// A page with a folded corner and lines of text.
void DrawFilePicture(HDC dc, int left)
{
    gdi::GdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
    gdi::ScopedSelect pen(dc, outline.Get());
    gdi::ScopedSelect brush(dc, GetStockObject(WHITE_BRUSH));
    const POINT page[]
        = { { left + 3, 1 }, { left + 10, 1 }, { left + 13, 4 }, { left + 13, 14 }, { left + 3, 14 } };
    Polygon(dc, page, 5);
    MoveToEx(dc, left + 10, 1, nullptr);
    LineTo(dc, left + 10, 4);
    // LineTo stops one pixel short of its end, so this reaches left + 13, the edge of the page.
    LineTo(dc, left + 14, 4);
    gdi::GdiObject<HPEN> text(CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
    gdi::ScopedSelect textPen(dc, text.Get());
    for (int y = 6; y <= 12; y += 2) {
        MoveToEx(dc, left + 5, y, nullptr);
        LineTo(dc, left + 12, y);
    }
}

} // namespace

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ShowFolder(HWND dialog, FileDialogState& state, const std::string& folder)
{
    // Copied before FillLookIn clears state.lookIn, because OnCommand passes an element of that
    // list as the folder. The parameter must not be read after this line.
    state.folder = folder;
    FillLookIn(dialog, state);
    FillList(dialog, state);
}

void FillList(HWND dialog, FileDialogState& state)
{
    HWND list = GetDlgItem(dialog, lst1);
    // A typed pattern wins over the chosen type. The index test covers a caller without filters,
    // where filterIndex is 0 and the empty typed list is passed on.
    const std::vector<std::string>& patterns = !state.typedPatterns.empty() ? state.typedPatterns
        : state.filterIndex < state.filters.size() ? state.filters[state.filterIndex].patterns
                                                   : state.typedPatterns;
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const Entry& entry : ReadFolder(state.folder, patterns)) {
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = index++;
        item.pszText = const_cast<LPSTR>(entry.name.c_str());
        item.iImage = entry.folder ? kFolderImage : kFileImage;
        // SelectedNames tells folders from files by this value.
        item.lParam = entry.folder;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

std::vector<std::string> SelectedNames(HWND dialog, bool folders)
{
    HWND list = GetDlgItem(dialog, lst1);
    std::vector<std::string> names;
    // -1 starts the search before the first item; each later call goes on after the last one found
    // until the list answers -1.
    for (int i
         = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
         i >= 0;
         i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
        // Room for any name ReadFolder lists, as cFileName is MAX_PATH characters too.
        char name[MAX_PATH] = {};
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = name;
        item.cchTextMax = sizeof name;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if ((item.lParam != 0) == folders)
            names.emplace_back(name);
    }
    return names;
}

void NameFieldFromSelection(HWND dialog, FileDialogState& state)
{
    const std::vector<std::string> files = SelectedNames(dialog, false);
    // Selecting only folders keeps the name already in the field.
    if (files.empty())
        return;
    state.fillingName = true;
    SetDlgItemTextA(dialog, edt1, FormatNameList(files).c_str());
    state.fillingName = false;
}

HIMAGELIST MakeFileIcons()
{
    HIMAGELIST icons = ImageList_Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 2, 0);
    if (!icons)
        return nullptr;
    gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2 * kIconSize;
    info.bmiHeader.biHeight = kIconSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    gdi::GdiObject<HBITMAP> strip(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        // The strip must be out of the DC before ImageList_AddMasked reads it, so the selection
        // ends with this block.
        gdi::ScopedSelect select(dc.Get(), strip.Get());
        const RECT all { 0, 0, 2 * kIconSize, kIconSize };
        gdi::GdiObject<HBRUSH> mask(CreateSolidBrush(kMaskColor));
        FillRect(dc.Get(), &all, mask.Get());
        DrawFolderPicture(dc.Get(), 0, 0);
        DrawFilePicture(dc.Get(), kIconSize);
    }
    // The strip is 32 by 16, which the list splits into two images 16 wide. It keeps its own copy,
    // so the bitmap can go on return.
    ImageList_AddMasked(icons, strip.Get(), kMaskColor);
    return icons;
}

// The "up one level" button: a raised face with a folder and an arrow pointing up.
void DrawFolderUpButton(const DRAWITEMSTRUCT& item)
{
    RECT face = item.rcItem;
    FillRect(item.hDC, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &face, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // A pressed button moves its picture one pixel right and down: in a face from 0 to 24, left is
    // (24 - 16) / 2 = 4, or 5 when pressed.
    const int shift = (item.itemState & ODS_SELECTED) ? 1 : 0;
    const int left = (face.left + face.right - kIconSize) / 2 + shift;
    const int top = (face.top + face.bottom - kIconSize) / 2 + shift;
    DrawFolderPicture(item.hDC, left, top);
    // The disabled state shows in the arrow alone; the folder keeps its colours.
    const COLORREF arrow = (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(arrow));
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, arrow));
    gdi::ScopedSelect selectBrush(item.hDC, brush.Get());
    gdi::ScopedSelect selectPen(item.hDC, pen.Get());
    // The tip of the arrow. The shaft runs down from the head to y + 6, as LineTo leaves out its
    // end, and the next line turns right from y + 7.
    const int x = left + 8, y = top + 6;
    const POINT head[] = { { x, y }, { x + 3, y + 3 }, { x - 3, y + 3 } };
    Polygon(item.hDC, head, 3);
    MoveToEx(item.hDC, x, y + 3, nullptr);
    LineTo(item.hDC, x, y + 7);
    LineTo(item.hDC, x + 4, y + 7);
}

} // namespace commdlg
