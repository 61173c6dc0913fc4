// The modal Spell Settings dialog: the main dictionary, where the check starts and which way it
// goes. The choices change the job only when the user confirms them.
#include "SpellDialog.h"

#include <jvword32/DSpellProcess.h>
#include <jvword32/SpellLibrary.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <cstring>

namespace richtext {

namespace {

struct Settings {
    DSpellProcess& job;
    int flags; // the job's flags as the dialog leaves them on OK
};

bool ExistsInFolder(const std::string& name)
{
    return SpellLibrary::FileExists(SpellLibrary::DictionaryFolder() + name);
}

template <size_t N>
void CopyPath(char (&target)[N], const std::string& path)
{
    std::strncpy(target, path.c_str(), N - 1);
    target[N - 1] = '\0';
}

// The main dictionaries of the folder, the big pair by its one name, and the job's selected.
void ListMainDictionaries(HWND combo, const DSpellProcess& job)
{
    const std::string big = LoadEngineString(IDS_SPELL_BIG_DICTIONARY, 64);
    if (ExistsInFolder(kernel::ReplaceExtension(big, "1.dct"))
        && ExistsInFolder(kernel::ReplaceExtension(big, "2.dct")))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(big.c_str()));
    for (const UINT id : { IDS_SPELL_US_DICTIONARY, IDS_SPELL_UK_DICTIONARY }) {
        const std::string name = LoadEngineString(id, 64);
        if (ExistsInFolder(name))
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    const std::string current
        = job.m_secondDictionary[0] ? big : std::string(kernel::FileNameOf(job.m_mainDictionary));
    const LRESULT index = SendMessageA(
        combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index < 0 ? 0 : index), 0);
}

// The chosen main dictionary into the job: the big name stands for its pair of files.
void TakeMainDictionary(HWND combo, DSpellProcess& job)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    char name[MAX_PATH] = {};
    if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= MAX_PATH)
        return;
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    const std::string folder = SpellLibrary::DictionaryFolder();
    const std::string big = LoadEngineString(IDS_SPELL_BIG_DICTIONARY, 64);
    if (kernel::EqualsNoCase(name, big)) {
        CopyPath(job.m_mainDictionary, folder + kernel::ReplaceExtension(big, "1.dct"));
        CopyPath(job.m_secondDictionary, folder + kernel::ReplaceExtension(big, "2.dct"));
    } else {
        CopyPath(job.m_mainDictionary, folder + name);
        job.m_secondDictionary[0] = '\0';
    }
}

void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(static_cast<INT_PTR>(FALSE), [&]() -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            const Settings& settings = *reinterpret_cast<Settings*>(lParam);
            ListMainDictionaries(GetDlgItem(dialog, IDC_SPELLSET_DICTIONARY), settings.job);
            const bool fromCaret = settings.flags & SPELL_FROM_CARET;
            const bool backward = settings.flags & SPELL_BACKWARD;
            Check(dialog, IDC_SPELLSET_BEGINNING, !fromCaret);
            Check(dialog, IDC_SPELLSET_CURSOR, fromCaret);
            Check(dialog, IDC_SPELLSET_FORWARD, !backward);
            Check(dialog, IDC_SPELLSET_BACKWARD, backward);
            return TRUE;
        }
        auto* settings = reinterpret_cast<Settings*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (!settings)
            return FALSE;
        if (msg == WM_CLOSE) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (msg == WM_HELP) {
            ShowSpellDialogHelp(lParam);
            return TRUE;
        }
        if (msg != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_SPELLSET_DICTIONARY:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                settings->flags |= SPELL_MAIN_CHANGED;
            return TRUE;
        case IDC_SPELLSET_BEGINNING:
            // A single flow checked from its beginning is checked forward.
            if (!settings->job.m_bMultiFlow) {
                Check(dialog, IDC_SPELLSET_FORWARD, true);
                Check(dialog, IDC_SPELLSET_BACKWARD, false);
            }
            return TRUE;
        case IDC_SPELLSET_OK:
            settings->flags |= SPELL_FROM_CARET | SPELL_BACKWARD;
            if (IsDlgButtonChecked(dialog, IDC_SPELLSET_BEGINNING) == BST_CHECKED)
                settings->flags &= ~SPELL_FROM_CARET;
            if (IsDlgButtonChecked(dialog, IDC_SPELLSET_FORWARD) == BST_CHECKED)
                settings->flags &= ~SPELL_BACKWARD;
            if (settings->flags & SPELL_MAIN_CHANGED)
                TakeMainDictionary(GetDlgItem(dialog, IDC_SPELLSET_DICTIONARY), settings->job);
            settings->job.m_nFlags = settings->flags;
            EndDialog(dialog, 1);
            return TRUE;
        case IDC_SPELLSET_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    });
}

} // namespace

bool RunSpellSettings(DSpellProcess& job)
{
    Settings settings { job, job.m_nFlags };
    return DialogBoxParamA(EngineModule(), MAKEINTRESOURCEA(IDD_SPELLSET), job.m_hDialog, SettingsDialogProc,
               reinterpret_cast<LPARAM>(&settings))
        == 1;
}

} // namespace richtext
