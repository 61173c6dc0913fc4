// DColorLib: opening, the colour and library commands, and OK and Cancel.
#include <zqcolor/ColorLib.h>

#include "ColorIds.h"
#include "LibraryEditor.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>
#include <windows.h>

#include <algorithm>

using zqcolor::EditResult;
using zqcolor::NameCheck;

namespace {

constexpr char kColorLibraryPositionKey[] = "Color Library";

} // namespace

IMPLEMENT_DYNAMIC(DColorLib, CColorDialog)

BEGIN_MESSAGE_MAP(DColorLib, CColorDialog)
    ON_BN_CLICKED(IDC_COLORLIB_ADD, OnAddcolor)
    ON_BN_CLICKED(IDC_COLORLIB_REPLACE, OnRepcolor)
    ON_BN_CLICKED(IDC_COLORLIB_REMOVE, OnDelcolor)
    ON_BN_CLICKED(IDC_COLORLIB_NEWLIB, OnNewlib)
    ON_BN_CLICKED(IDC_COLORLIB_RENAME, OnRenlib)
    ON_BN_CLICKED(IDC_COLORLIB_DELLIB, OnDellib)
    ON_BN_CLICKED(IDC_COLORGEN_TAKE_FIRST, OnColorgenFirst)
    ON_BN_CLICKED(IDC_COLORGEN_TAKE_LAST, OnColorgenLast)
    ON_BN_CLICKED(IDC_COLORGEN_RGB, OnColorgenRgb)
    ON_BN_CLICKED(IDC_COLORGEN_HLS, OnColorgenHls)
    ON_BN_CLICKED(IDC_COLORGEN_GENERATE, OnColorgenGenerate)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_COLORGEN_FIRST_RED, IDC_COLORGEN_LAST_BLUE, OnChangeColorgenField)
    ON_EN_CHANGE(IDC_COLORGEN_COUNT, OnChangeColorgenTextnumber)
    ON_NOTIFY_RANGE(
        UDN_DELTAPOS, IDC_COLORGEN_FIRST_RED_SPIN, IDC_COLORGEN_LAST_BLUE_SPIN, OnDeltaposColorgenSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_COLORGEN_COUNT_SPIN, OnDeltaposColorgenSpinnumber)
    ON_MESSAGE(WM_CHOOSECOLOR, OnChangeColor)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DColorNameDlg::DColorNameDlg()
    : CDialog(IDD_COLORNAME)
{
}

void DColorNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COLORNAME_EDIT, m_strName);
}

DColorLib::DColorLib(CWnd* pParent, COLORREF clrInit, DWORD dwFlags)
    : CColorDialog(clrInit, dwFlags, pParent)
    , m_btnHelp("colorlib")
{
    m_cc.hInstance = reinterpret_cast<HWND>(zqcolor::g_module.Instance());
    m_cc.lpTemplateName = MAKEINTRESOURCEA(IDD_COLORLIB);
    m_cc.Flags = CC_FULLOPEN | CC_ENABLETEMPLATE | CC_ENABLEHOOK;
    m_cc.rgbResult = 0;
}

DColorLib::~DColorLib() = default;

void DColorLib::DoDataExchange(CDataExchange* pDX)
{
    CColorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDC_COLORGEN_GENERATE, m_btnGenerate);
    DDX_Control(pDX, IDC_COLORGEN_BAR, m_stcColorBar);
    DDX_Control(pDX, IDC_COLORLIB_REPLACE, m_btnReplace);
    DDX_Control(pDX, IDC_COLORLIB_FRAME, m_stcFrame);
    DDX_Control(pDX, IDC_COLORLIB_RENAME, m_btnRename);
    DDX_Control(pDX, IDC_COLORLIB_DELLIB, m_btnDelLib);
    DDX_Control(pDX, IDC_COLORLIB_NEWLIB, m_btnNewLib);
    DDX_Control(pDX, IDC_COLORLIB_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_COLORLIB_ADD, m_btnAdd);
}

BOOL DColorLib::OnInitDialog()
{
    CColorDialog::OnInitDialog();
    m_bRGB = 1;
    const int first[] = { IDC_COLORGEN_FIRST_RED, IDC_COLORGEN_FIRST_GREEN, IDC_COLORGEN_FIRST_BLUE };
    const int last[] = { IDC_COLORGEN_LAST_RED, IDC_COLORGEN_LAST_GREEN, IDC_COLORGEN_LAST_BLUE };
    for (int i = 0; i < 3; ++i) {
        SetFieldValue(first[i], FieldValue(COLOR_RED + i));
        SetFieldValue(last[i], FieldValue(COLOR_RED + i));
    }
    CheckDlgButton(IDC_COLORGEN_RGB, BST_CHECKED);
    SetFieldValue(IDC_COLORGEN_COUNT, 2);

    CRect frame;
    m_stcFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_Palette.Create(frame, this, 1, nullptr);
    m_editor = std::make_unique<zqcolor::LibraryEditor>(
        m_Palette.Model(), std::string(static_cast<LPCTSTR>(m_Palette.GetFolder())));
    DrawColorBar();
    RestoreDialogPosition(kColorLibraryPositionKey, m_hWnd);
    return TRUE;
}

int DColorLib::FieldValue(int id) const
{
    return static_cast<int>(GetDlgItemInt(id, nullptr, FALSE));
}

void DColorLib::SetFieldValue(int id, int value)
{
    SetDlgItemInt(id, static_cast<UINT>(value), FALSE);
}

COLORREF DColorLib::WorkingColor() const
{
    return static_cast<COLORREF>((FieldValue(COLOR_RED) & 0xFF) | (FieldValue(COLOR_GREEN) & 0xFF) << 8
        | (FieldValue(COLOR_BLUE) & 0xFF) << 16);
}

int DColorLib::Position() const
{
    return const_cast<DColorLib*>(this)->m_Palette.GetList().GetCaretIndex();
}

int DColorLib::Ask(UINT text, UINT caption, const CString& extra)
{
    return MessageBox(zqcolor::g_module.String(text) + extra, zqcolor::g_module.String(caption),
        MB_YESNO | MB_ICONQUESTION);
}

void DColorLib::Refuse(UINT text, UINT caption)
{
    MessageBox(zqcolor::g_module.String(text), zqcolor::g_module.String(caption), MB_OK | MB_ICONEXCLAMATION);
}

int DColorLib::EditableLibrary()
{
    const int library = m_Palette.GetSelectedLibrary();
    if (library == 0) {
        Refuse(IDS_COLOR_DEFAULT_READONLY, IDS_COLOR_WARNING);
        return -1;
    }
    return library;
}

void DColorLib::Refilled(int position)
{
    m_Palette.ShowLibrary(m_Palette.GetSelectedLibrary());
    m_Palette.GetList().SetCurSel(position); // a multiple-selection list keeps nothing selected
}

void DColorLib::OnAddcolor()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    const zqcolor::ColorList& colors = m_Palette.Model().Libraries()[library].colors;
    const COLORREF color = WorkingColor();
    if (std::find(colors.begin(), colors.end(), color) != colors.end()
        && Ask(IDS_COLOR_EXISTS, IDS_COLOR_WARNING) != IDYES)
        return;
    const int position = std::clamp(Position(), 0, static_cast<int>(colors.size()));
    if (m_Palette.Model().Insert(library, position, std::span(&color, 1)) == EditResult::Full) {
        Refuse(IDS_COLOR_LIBRARY_FULL, IDS_COLOR_ERROR);
        return;
    }
    Refilled(position);
}

void DColorLib::OnRepcolor()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    const zqcolor::ColorList& colors = m_Palette.Model().Libraries()[library].colors;
    const int position = Position();
    if (position < 0 || position >= static_cast<int>(colors.size()))
        return;
    const COLORREF color = WorkingColor();
    const auto found = std::find(colors.begin(), colors.end(), color);
    if (found != colors.end()) {
        if (found - colors.begin() == position || Ask(IDS_COLOR_EXISTS, IDS_COLOR_WARNING) != IDYES)
            return;
    }
    m_Palette.Model().Replace(library, position, color);
    Refilled(position);
}

void DColorLib::OnDelcolor()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    const int count = static_cast<int>(m_Palette.Model().Libraries()[library].colors.size());
    const int position = Position();
    if (position < 0 || position >= count)
        return;
    m_Palette.Model().Remove(library, std::span(&position, 1));
    Refilled(position);
    if (position == count - 1) {
        m_btnReplace.EnableWindow(FALSE);
        m_btnRemove.EnableWindow(FALSE);
    }
}

LRESULT DColorLib::OnChangeColor(WPARAM wParam, LPARAM)
{
    const COLORREF color = static_cast<COLORREF>(wParam);
    const BOOL isColor = color != kNoColor;
    m_btnReplace.EnableWindow(isColor);
    m_btnRemove.EnableWindow(isColor);
    if (isColor) {
        SetFieldValue(IDC_COLORLIB_PICKED_RED, static_cast<int>(color & 0xFF));
        SetFieldValue(IDC_COLORLIB_PICKED_GREEN, static_cast<int>(color >> 8 & 0xFF));
        SetFieldValue(IDC_COLORLIB_PICKED_BLUE, static_cast<int>(color >> 16 & 0xFF));
    }
    return 1;
}

bool DColorLib::AskName(CString& name)
{
    DColorNameDlg dialog;
    dialog.m_strName = name;
    const auto resources = zqcolor::g_module.UseResources();
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.m_strName;
    return true;
}

void DColorLib::OnNewlib()
{
    CString name;
    if (!AskName(name))
        return;
    NameCheck check = NameCheck::Ok;
    const int library = m_editor->NewLibrary(name, check);
    if (check != NameCheck::Ok) {
        Refuse(check == NameCheck::Invalid ? IDS_COLOR_BAD_LIBRARY_NAME : IDS_COLOR_LIBRARY_EXISTS,
            IDS_COLOR_ERROR);
        return;
    }
    m_Palette.RefreshLibraries(library);
    m_Palette.GetList().SetCurSel(0);
    m_Palette.GetList().SetAnchorIndex(0);
}

void DColorLib::OnRenlib()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    CString name = m_Palette.Model().Libraries()[library].name;
    if (!AskName(name))
        return;
    const NameCheck check = m_editor->RenameLibrary(library, name);
    if (check != NameCheck::Ok) {
        Refuse(check == NameCheck::Invalid ? IDS_COLOR_BAD_LIBRARY_NAME : IDS_COLOR_LIBRARY_EXISTS,
            IDS_COLOR_ERROR);
        return;
    }
    m_Palette.RefreshLibraries(library);
}

void DColorLib::OnDellib()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    const CString name = m_Palette.Model().Libraries()[library].name;
    if (Ask(IDS_COLOR_DELETE_LIBRARY, IDS_COLOR_WARNING, name + "\"?") != IDYES)
        return;
    m_editor->DeleteLibrary(library);
    const int count = static_cast<int>(m_Palette.Model().Libraries().size());
    m_Palette.RefreshLibraries(std::min(library, count - 1));
    m_Palette.GetList().SetCurSel(0);
}

void DColorLib::OnOK()
{
    const std::vector<zqcolor::SaveFailure> failures = m_editor->Save();
    if (!failures.empty()) {
        // The edits stay in memory and the dialog open, so the user can try again or cancel.
        char reason[256] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, failures[0].error,
            0, reason, sizeof reason, nullptr);
        CString text;
        text.Format(
            zqcolor::g_module.String(IDS_COLOR_NOT_SAVED), static_cast<LPCTSTR>(failures[0].library), reason);
        MessageBox(text, zqcolor::g_module.String(IDS_COLOR_ERROR), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_Palette.DestroyWindow();
    CColorDialog::OnOK();
}

void DColorLib::OnCancel()
{
    m_Palette.DestroyWindow();
    CColorDialog::OnCancel();
}

void DColorLib::OnDestroy()
{
    SaveDialogPosition(kColorLibraryPositionKey, m_hWnd);
    CColorDialog::OnDestroy();
}
