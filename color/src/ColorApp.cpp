// DColorApp: the palette window's libraries, picks and clipboard edits.
#include <zqcolor/ColorApp.h>

#include "ColorIds.h"
#include "LibraryModule.h"
#include "PaletteModel.h"

#include <classlib/GdiObject.h>

#include <win32/Files.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using zqcolor::EditResult;

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr int kComboListHeight = 200;
constexpr int kSwatchSize = 20;

} // namespace

BEGIN_MESSAGE_MAP(DColorApp, CWnd)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(IDC_PALETTE_COMBO, OnLibraryChanged)
    ON_LBN_SELCHANGE(IDC_PALETTE_LIST, OnSwatchChanged)
    ON_LBN_DBLCLK(IDC_PALETTE_LIST, OnSwatchDoubleClicked)
    ON_COMMAND(ID_COLORLIB_CUT, OnColorlibCut)
    ON_COMMAND(ID_COLORLIB_COPY, OnColorlibCopy)
    ON_COMMAND(ID_COLORLIB_PASTE, OnColorlibPaste)
    ON_COMMAND(ID_COLORLIB_DELETE, OnColorlibDelete)
    ON_WM_CONTEXTMENU()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

DColorApp::DColorApp()
    : m_model(std::make_unique<zqcolor::PaletteModel>())
{
}

DColorApp::~DColorApp()
{
    DestroyWindow();
}

int DColorApp::Create(const RECT& rect, CWnd* pParentWnd, int bMulti, const DColorItem* pItem)
{
    m_list.m_bMulti = bMulti;
    m_item = pItem ? *pItem : DColorItem();
    if (bMulti && !m_menu.m_hMenu) {
        m_menu.Attach(LoadMenuA(zqcolor::g_module.Instance(), MAKEINTRESOURCEA(IDR_COLORLIB_MENU)));
        EnablePaste(false);
    }
    const LPCTSTR windowClass
        = AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
    return CWnd::CreateEx(
        WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT, windowClass, "", WS_CHILD | WS_VISIBLE, rect, pParentWnd, 0);
}

int DColorApp::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    CRect comboRect = client;
    comboRect.bottom = comboRect.top + kComboListHeight;
    if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
            comboRect, this, IDC_PALETTE_COMBO))
        return -1;
    // The combo takes its dialog's font; a parent without one gets the usual font of controls.
    CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
    m_combo.SendMessage(WM_SETFONT,
        reinterpret_cast<WPARAM>(
            font ? static_cast<HFONT>(font->m_hObject) : GetStockObject(DEFAULT_GUI_FONT)));
    CRect listRect = client;
    listRect.top += m_combo.GetItemHeight(-1) + 10;
    DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY
        | LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL;
    if (m_list.m_bMulti)
        listStyle |= LBS_EXTENDEDSEL;
    if (!m_list.CreateEx(WS_EX_STATICEDGE, WC_LISTBOXA, nullptr, listStyle, listRect, this, IDC_PALETTE_LIST))
        return -1;
    // The list asks its parent to measure its cells while it is being made, before the palette
    // knows it; the swatch height is set once it exists. Its columns are one swatch wide, and
    // the list is narrowed to whole columns, so that no column shows only in part.
    m_list.SetItemHeight(0, kSwatchSize);
    m_list.SetColumnWidth(kSwatchSize);
    CRect listClient;
    m_list.GetClientRect(&listClient);
    if (const int partial = listClient.Width() % kSwatchSize;
        partial != 0 && listClient.Width() > kSwatchSize)
        m_list.SetWindowPos(nullptr, 0, 0, listRect.Width() - partial, listRect.Height(),
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_strFolder = zqcolor::ColorLibraryFolder().c_str();
    if (!m_strFolder.IsEmpty()) {
        const CString folder = m_strFolder.Left(m_strFolder.GetLength() - 1);
        if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
            CreateDirectoryA(folder, nullptr);
        m_model->ReadFolder(std::string(static_cast<LPCTSTR>(m_strFolder)));
    }
    m_created = true;
    RefreshLibraries(0);
    SetColorItem(&m_item);
    m_list.SetFocus();
    return 0;
}

BOOL DColorApp::DestroyWindow()
{
    m_created = false;
    if (m_list.m_hWnd)
        m_list.DestroyWindow();
    if (m_combo.m_hWnd)
        m_combo.DestroyWindow();
    return m_hWnd ? CWnd::DestroyWindow() : FALSE;
}

void DColorApp::RefreshLibraries(int selected)
{
    m_combo.ResetContent();
    for (const zqcolor::ColorLibrary& library : m_model->Libraries())
        m_combo.AddString(library.name);
    ShowLibrary(selected);
}

int DColorApp::GetSelectedLibrary() const
{
    return m_combo.m_hWnd ? m_combo.GetCurSel() : -1;
}

void DColorApp::ShowLibrary(int library)
{
    m_combo.SetCurSel(library);
    FillList();
}

void DColorApp::FillList()
{
    const int library = GetSelectedLibrary();
    if (library < 0 || library >= static_cast<int>(m_model->Libraries().size()))
        return;
    m_list.m_pColors = &m_model->Libraries()[library].colors;
    m_list.ResetContent();
    const size_t count = m_list.m_pColors->size() + (m_list.m_bMulti ? 1 : 0);
    for (size_t i = 0; i < count; ++i)
        m_list.AddString(nullptr);
}

void DColorApp::SelectSwatch(int position)
{
    if (m_list.m_bMulti) {
        m_list.SendMessage(LB_SELITEMRANGE, FALSE, MAKELPARAM(0, std::max(m_list.GetCount() - 1, 0)));
        m_list.SetCaretIndex(position);
        m_list.SetSel(position, TRUE);
        m_list.SetAnchorIndex(position);
    } else {
        m_list.SetCurSel(position);
    }
}

int DColorApp::SetColorItem(const DColorItem* pItem)
{
    if (!pItem || !m_created)
        return 0;
    const std::vector<zqcolor::ColorLibrary>& libraries = m_model->Libraries();
    const std::optional<int> found = m_model->Find(pItem->m_strLibrary);
    int library = found.value_or(0);
    int result = found ? 1 : 0;
    const zqcolor::ColorList& colors = libraries[library].colors;
    const int index = std::clamp(pItem->m_nIndex, 0, std::max(static_cast<int>(colors.size()) - 1, 0));
    if (found && index == pItem->m_nIndex && index < static_cast<int>(colors.size())
        && colors[index] == pItem->m_crColor) {
        m_item = *pItem;
    } else {
        // The item's library, index and colour disagree: show the colour where it is, else in
        // the cube, so that the current item never names a swatch of another colour.
        result = 0;
        const auto at = std::find(colors.begin(), colors.end(), pItem->m_crColor);
        if (found && at != colors.end()) {
            m_item = *pItem;
            m_item.m_nIndex = static_cast<int>(std::distance(colors.begin(), at));
        } else {
            library = 0;
            m_item = DColorItem(pItem->m_crColor, 1);
            if (pItem->m_crColor == kNoColor || pItem->m_crColor == kReservedColor)
                m_item.m_crColor = zqcolor::CubeColor(0);
        }
    }
    ShowLibrary(library);
    SelectSwatch(m_item.m_nIndex);
    return result;
}

void DColorApp::OnLibraryChanged()
{
    const int library = GetSelectedLibrary();
    if (library < 0)
        return;
    m_combo.GetLBText(library, m_item.m_strLibrary);
    FillList();
    SelectSwatch(0);
    m_list.SetFocus();
}

void DColorApp::ReportPick(UINT message)
{
    const int caret = m_list.GetCaretIndex();
    if (!m_list.m_pColors || caret < 0 || !GetParent())
        return;
    const int count = static_cast<int>(m_list.m_pColors->size());
    if (caret > count)
        return;
    // The current item follows the caret here, whether or not the swatch was painted.
    const COLORREF picked = caret < count ? (*m_list.m_pColors)[caret] : kNoColor;
    m_item.m_nIndex = caret;
    m_item.m_crColor = caret < count ? picked : kWhite;
    GetParent()->SendMessage(message, picked, reinterpret_cast<LPARAM>(&m_item));
}

void DColorApp::OnSwatchChanged()
{
    ReportPick(WM_CHOOSECOLOR);
}

void DColorApp::OnSwatchDoubleClicked()
{
    ReportPick(WM_CHOOSECOLORDOUBLE);
}

int DColorApp::GetColorList(int nEntry, const char* name)
{
    zqcolor::ColorList colors;
    if (!name || nEntry < 0
        || zqcolor::ReadColorLibraryFile(std::string(static_cast<LPCTSTR>(m_strFolder)) + name, colors)
            != zqcolor::LibraryRead::Ok)
        return 0;
    auto& libraries = m_model->Libraries();
    if (nEntry >= static_cast<int>(libraries.size()))
        libraries.resize(nEntry + 1);
    libraries[nEntry] = zqcolor::ColorLibrary { name, std::move(colors), false, name };
    return 1;
}

COLORREF DColorApp::TextToColor(const char* text)
{
    return text ? zqcolor::TextToColor(std::string_view(text, strnlen(text, 8))) : 0;
}

void DColorApp::ColorToText(COLORREF color, char* buffer)
{
    const std::string text = zqcolor::ColorToText(color);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
}

std::vector<int> DColorApp::SelectedPositions() const
{
    if (!m_list.m_hWnd || !m_list.m_pColors)
        return {};
    const int count = static_cast<int>(m_list.m_pColors->size());
    std::vector<int> selected;
    if (!m_list.m_bMulti) {
        const int position = m_list.GetCurSel();
        if (position >= 0 && position < count)
            selected.push_back(position);
        return selected;
    }
    selected.resize(std::max(m_list.GetSelCount(), 0));
    selected.resize(std::max(m_list.GetSelItems(static_cast<int>(selected.size()), selected.data()), 0));
    std::sort(selected.begin(), selected.end());
    std::erase_if(selected, [count](int position) { return position >= count; });
    return selected;
}

bool DColorApp::CopySelection()
{
    m_clipboard.reset();
    if (GetSelectedLibrary() < 0) {
        Warn(IDS_COLOR_NO_LIBRARY, IDS_COLOR_ERROR);
        EnablePaste(false);
        return false;
    }
    zqcolor::ColorList copied;
    for (int position : SelectedPositions())
        copied.push_back((*m_list.m_pColors)[position]);
    m_clipboard = std::move(copied);
    EnablePaste(true);
    return true;
}

void DColorApp::RemoveSelection()
{
    const int library = GetSelectedLibrary();
    const std::vector<int> selected = SelectedPositions();
    if (Edited(static_cast<int>(m_model->Remove(library, selected)))) {
        FillList();
        m_list.SetCurSel(0);
    }
}

int DColorApp::Save(int** ppSelection)
{
    if (!CopySelection())
        return 0;
    if (ppSelection) {
        const std::vector<int> selected = SelectedPositions();
        *ppSelection = new int[selected.size() + 1];
        std::copy(selected.begin(), selected.end(), *ppSelection);
    }
    return 1;
}

int DColorApp::Delete(const int* selection, int count)
{
    const int library = GetSelectedLibrary();
    std::vector<int> positions(selection, selection + std::max(count, 0));
    std::sort(positions.begin(), positions.end());
    if (!Edited(static_cast<int>(m_model->Remove(library, positions))))
        return 0;
    FillList();
    m_list.SetCurSel(0);
    return 1;
}

void DColorApp::Warn(UINT text, UINT caption)
{
    MessageBox(zqcolor::g_module.String(text), zqcolor::g_module.String(caption), MB_OK | MB_ICONEXCLAMATION);
}

bool DColorApp::Edited(int result)
{
    switch (static_cast<EditResult>(result)) {
    case EditResult::Done:
        return true;
    case EditResult::DefaultReadOnly:
        Warn(IDS_COLOR_DEFAULT_READONLY, IDS_COLOR_WARNING);
        return false;
    case EditResult::NoLibrary:
        Warn(IDS_COLOR_NO_LIBRARY, IDS_COLOR_ERROR);
        return false;
    case EditResult::Full:
        Warn(IDS_COLOR_LIBRARY_FULL, IDS_COLOR_ERROR);
        return false;
    }
    return false;
}

void DColorApp::EnablePaste(bool enable)
{
    if (m_menu.m_hMenu)
        m_menu.EnableMenuItem(ID_COLORLIB_PASTE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void DColorApp::OnColorlibCut()
{
    if (!m_created)
        return;
    if (!Edited(static_cast<int>(m_model->CheckEditable(GetSelectedLibrary()))))
        return;
    if (CopySelection())
        RemoveSelection();
}

void DColorApp::OnColorlibCopy()
{
    if (m_created)
        CopySelection();
}

void DColorApp::OnColorlibPaste()
{
    if (!m_created)
        return;
    const int library = GetSelectedLibrary();
    if (library == 0) {
        Warn(IDS_COLOR_DEFAULT_READONLY, IDS_COLOR_WARNING);
        return;
    }
    if (!m_clipboard)
        return;
    if (library < 0) {
        Warn(IDS_COLOR_NO_LIBRARY, IDS_COLOR_ERROR);
        return;
    }
    // Pasting over a selection of more than one swatch replaces it: the pasted colours go where
    // the anchor stood among the colours that remain.
    std::vector<int> replaced;
    if (m_list.GetSelCount() > 1)
        replaced = SelectedPositions();
    const int count = static_cast<int>(m_model->Libraries()[library].colors.size());
    int anchor = std::clamp(m_list.GetAnchorIndex(), 0, count);
    anchor -= static_cast<int>(
        std::count_if(replaced.begin(), replaced.end(), [anchor](int p) { return p < anchor; }));
    if (count - replaced.size() + m_clipboard->size() > zqcolor::kMaxLibraryColors) {
        Edited(static_cast<int>(EditResult::Full));
        return;
    }
    m_model->Remove(library, replaced);
    m_model->Insert(library, anchor, *m_clipboard);
    FillList();
    m_list.SetCurSel(anchor + static_cast<int>(m_clipboard->size()));
}

void DColorApp::OnColorlibDelete()
{
    if (!m_created)
        return;
    if (!Edited(static_cast<int>(m_model->CheckEditable(GetSelectedLibrary()))))
        return;
    if (CopySelection())
        RemoveSelection();
    m_clipboard.reset();
    EnablePaste(false);
}

void DColorApp::OnContextMenu(CWnd*, CPoint pos)
{
    if (m_menu.m_hMenu)
        m_menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

void DColorApp::OnEnable(BOOL bEnable)
{
    if (m_combo.m_hWnd)
        m_combo.EnableWindow(bEnable);
    if (m_list.m_hWnd)
        m_list.EnableWindow(bEnable);
}
