// The name dialog the libraries save through, and the pages' save and delete actions with their
// questions and messages.
#include <zqtext32/TextLibraries.h>

#include "LibraryFolders.h"
#include "LibraryIds.h"
#include "LibraryModule.h"

#include <pravane/classlib/ResourceScope.h>
#include <pravane/kernel/ExportBoundary.h>

#include <classlib/Controls.h>
#include <classlib/DataExchange.h>
#include <classlib/Dialog.h>
#include <classlib/MessageMap.h>
#include <classlib/WinApp.h>
#include <win32/WinError.h>

#include <cstdio>

namespace {

using zqtext32::NameCheck;
using zqtext32::SaveMode;
using zqtext32::TextLibrary;

// The string of the first set for colour sets, else of the second.
UINT ForLibrary(TextLibrary library, UINT colorSets, UINT effects)
{
    return library == TextLibrary::ColorSets ? colorSets : effects;
}

// The title messages are captioned with: the application's, else its name.
CString ApplicationTitle()
{
    constexpr UINT kAppTitle = 0xE000;
    char title[256] {};
    return AfxLoadString(kAppTitle, title, sizeof title) > 0 ? CString(title) : CString(AfxGetAppName());
}

// A library string with the name put in for its "%s".
CString WithName(UINT id, std::string_view name)
{
    const std::string format = textline::g_module.Text(id);
    CString text;
    text.Format(format.c_str(), std::string(name).c_str());
    return text;
}

int Ask(CWnd* owner, const CString& text, UINT flags)
{
    return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, ApplicationTitle(), flags);
}

class NameDialog : public CDialog {
public:
    NameDialog(CWnd* parent, TextLibrary library, const std::vector<std::string>& names)
        : CDialog(IDD_TLINE_NAME, parent)
        , m_library(library)
        , m_names(names)
    {
    }

    std::string m_name;
    SaveMode m_mode = SaveMode::New;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TLINE_NAME, m_combo);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_combo.LimitText(static_cast<int>(zqtext32::kMaxEntryName));
        for (const std::string& name : m_names)
            m_combo.AddString(name.c_str());
        return TRUE;
    }

    void OnOK() override
    {
        CString text;
        m_combo.GetWindowText(text);
        const std::string name = zqtext32::TrimEntryName(std::string_view(text, text.GetLength()));
        const NameCheck check = zqtext32::CheckEntryName(name);
        if (check != NameCheck::Ok) {
            const UINT message = check == NameCheck::Empty
                ? ForLibrary(m_library, IDS_TLINE_NO_SET_NAME, IDS_TLINE_NO_EFFECT_NAME)
                : check == NameCheck::TooLong ? IDS_TLINE_LONG_NAME
                                              : IDS_TLINE_BAD_NAME;
            Ask(this, textline::g_module.Text(message).c_str(), MB_OK | MB_ICONEXCLAMATION);
            m_combo.SetFocus();
            return;
        }
        const int listed = m_combo.FindStringExact(-1, name.c_str());
        if (listed >= 0)
            m_combo.SetCurSel(listed);
        // A file the list does not show (one that could not be read) is asked about as well.
        m_mode = SaveMode::New;
        if (listed >= 0 || zqtext32::EntryFileExists(m_library, name)) {
            const UINT question = ForLibrary(m_library, IDS_TLINE_OVERWRITE_SET, IDS_TLINE_OVERWRITE_EFFECT);
            if (Ask(this, WithName(question, name), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            m_mode = SaveMode::Replace;
        }
        m_name = name;
        CDialog::OnOK();
    }

private:
    TextLibrary m_library;
    const std::vector<std::string>& m_names;
    CComboBox m_combo;
};

// Saves through `save` under the name the user chooses; a failure is said and gives nothing.
template <class Save>
std::optional<std::string> SaveAs(
    CWnd* parent, TextLibrary library, const std::vector<std::string>& names, Save save)
{
    const std::optional<zqtext32::NameChoice> choice = zqtext32::AskEntryName(parent, library, names);
    if (!choice)
        return std::nullopt;
    if (save(choice->name, choice->mode) == zqtext32::LibraryResult::Ok)
        return choice->name;
    const DWORD error = GetLastError();
    CString text = WithName(IDS_TLINE_CANNOT_WRITE, choice->name);
    text += ("\n" + textline::SystemText(error)).c_str();
    Ask(parent, text, MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
}

} // namespace

namespace zqtext32 {

std::optional<NameChoice> AskEntryName(
    CWnd* parent, TextLibrary library, const std::vector<std::string>& names)
{
    return kernel::ExportBoundary(std::optional<NameChoice> {}, [&]() -> std::optional<NameChoice> {
        const auto resources = textline::g_module.UseResources();
        NameDialog dialog(parent, library, names);
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return NameChoice { dialog.m_name, dialog.m_mode };
    });
}

std::optional<std::string> SaveColorSetAs(
    CWnd* parent, const std::vector<std::string>& names, const ColorSet& colors)
{
    return kernel::ExportBoundary(std::optional<std::string> {}, [&] {
        return SaveAs(parent, TextLibrary::ColorSets, names,
            [&](const std::string& name, SaveMode mode) { return SaveColorSet(name, colors, mode); });
    });
}

std::optional<std::string> SaveEffectAs(
    CWnd* parent, const std::vector<std::string>& names, const tagEFFECT& effect)
{
    return kernel::ExportBoundary(std::optional<std::string> {}, [&] {
        return SaveAs(parent, TextLibrary::Effects, names,
            [&](const std::string& name, SaveMode mode) { return SaveEffect(name, effect, mode); });
    });
}

bool DeleteEntryAsked(CWnd* parent, TextLibrary library, std::string_view name)
{
    return kernel::ExportBoundary(false, [&] {
        const UINT question = ForLibrary(library, IDS_TLINE_DELETE_SET, IDS_TLINE_DELETE_EFFECT);
        if (Ask(parent, WithName(question, name), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        const LibraryResult result = DeleteEntry(library, name);
        if (result == LibraryResult::Ok)
            return true;
        // The file stays, so the entry stays: the user is told why.
        const std::string reason = result == LibraryResult::InvalidName
            ? textline::g_module.Text(IDS_TLINE_BAD_NAME)
            : textline::SystemText(GetLastError());
        const std::string caption
            = textline::g_module.Text(ForLibrary(library, IDS_TLINE_COLOR_FOLDER, IDS_TLINE_EFFECT_FOLDER));
        ::MessageBoxA(parent ? parent->GetSafeHwnd() : nullptr, reason.c_str(), caption.c_str(),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    });
}

} // namespace zqtext32
