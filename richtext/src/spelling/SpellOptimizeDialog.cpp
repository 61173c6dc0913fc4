// The modal Optimize dialog: the user chooses a user dictionary of the engine's folder and
// starts its rebuild, which the status line and the progress bar follow.
#include "SpellDialog.h"
#include "SpellDictionaries.h"

#include <jvword32/DictionaryOptimizer.h>
#include <jvword32/DSpellProcess.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/ExportBoundary.h>
#include <windows.h>
#include <win32/CommCtrl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace richtext {

namespace {

constexpr int kProgressEnd = 100;

class ProgressBar : public DictionaryProgress {
public:
    explicit ProgressBar(HWND dialog)
        : m_dialog(dialog)
    {
    }

    void Status(UINT textId) override
    {
        SetDlgItemTextA(m_dialog, IDC_SPELLOPT_STATUS, LoadEngineString(textId).c_str());
    }
    void Step(int percent) override
    {
        const HWND bar = GetDlgItem(m_dialog, IDC_SPELLOPT_PROGRESS);
        if (std::clamp(percent, 0, kProgressEnd) == 0)
            SendMessageA(bar, PBM_SETPOS, 0, 0);
        else
            SendMessageA(bar, PBM_STEPIT, 0, 0);
    }

private:
    HWND m_dialog;
};

void ResetRun(HWND dialog)
{
    SendDlgItemMessageA(dialog, IDC_SPELLOPT_PROGRESS, PBM_SETPOS, 0, 0);
    SetDlgItemTextA(dialog, IDC_SPELLOPT_STATUS, "");
}

void TakeChosenDictionary(HWND dialog, DSpellProcess& job)
{
    const std::string chosen = ChosenUserDictionary(GetDlgItem(dialog, IDC_SPELLOPT_DICTIONARY));
    std::strncpy(job.m_userDictionary, chosen.c_str(), sizeof job.m_userDictionary - 1);
    job.m_userDictionary[sizeof job.m_userDictionary - 1] = '\0';
}

void StartRun(HWND dialog, DSpellProcess& job)
{
    if (!job.m_userDictionary[0])
        return;
    SpellDictionaries& dictionaries = SpellDictionaries::Instance();
    // Loading tells the user when the library or the dictionaries are missing.
    if (!dictionaries.Start(job))
        return;
    {
        WaitCursor wait;
        ResetRun(dialog);
        ProgressBar progress(dialog);
        OptimizeUserDictionary(DictionaryCalls(dictionaries.Library()), job.m_userDictionary, progress);
    }
    dictionaries.Stop();
}

INT_PTR CALLBACK OptimizeDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(static_cast<INT_PTR>(FALSE), [&]() -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            auto* job = reinterpret_cast<DSpellProcess*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            job->m_hDialog = dialog;
            SendDlgItemMessageA(dialog, IDC_SPELLOPT_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, kProgressEnd));
            SendDlgItemMessageA(dialog, IDC_SPELLOPT_PROGRESS, PBM_SETSTEP, 1, 0);
            if (!job->m_mainDictionary[0])
                SpellDictionaries::ChooseMainDictionaries(*job);
            ListUserDictionaries(GetDlgItem(dialog, IDC_SPELLOPT_DICTIONARY), *job);
            EnableWindow(GetDlgItem(dialog, IDC_SPELLOPT_START), job->m_userDictionary[0] != '\0');
            return TRUE;
        }
        auto* job = reinterpret_cast<DSpellProcess*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (!job)
            return FALSE;
        if (msg == WM_CLOSE) {
            EndDialog(dialog, IDC_SPELLOPT_CANCEL);
            return TRUE;
        }
        if (msg == WM_HELP) {
            ShowSpellDialogHelp(lParam);
            return TRUE;
        }
        if (msg != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_SPELLOPT_DICTIONARY:
            TakeChosenDictionary(dialog, *job);
            ResetRun(dialog);
            return TRUE;
        case IDC_SPELLOPT_START:
            StartRun(dialog, *job);
            return TRUE;
        case IDC_SPELLOPT_CANCEL:
            EndDialog(dialog, IDC_SPELLOPT_CANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    });
}

} // namespace

} // namespace richtext

int DWord::SpellOptimizer()
{
    const HWND owner = GetWindow();
    // The check holds the library and its dictionaries until it is closed.
    while (richtext::SpellDictionaries::Instance().IsRunning())
        if (richtext::EngineMessageBox(
                owner, IDS_SPELL_CLOSE_CHECKER, IDS_SPELL_ERROR_CAPTION, MB_OKCANCEL | MB_ICONHAND)
            == IDCANCEL)
            return 1;
    InitCommonControls();
    const auto job = std::make_unique<DSpellProcess>(1);
    job->m_hOwner = owner;
    DialogBoxParamA(richtext::EngineModule(), MAKEINTRESOURCEA(IDD_SPELLOPT), owner,
        richtext::OptimizeDialogProc, reinterpret_cast<LPARAM>(job.get()));
    return 1;
}
