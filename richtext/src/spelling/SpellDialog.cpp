// The Spell Check dialog. Each command sets the job's flags and hands the next step to the flow
// through the spelling message; the ignore and change lists live in a hidden list box, an
// ignored word as an entry of kind 0, a word to change as an entry of kind 1 followed by its
// replacement (kind 2). Only words (kinds 0 and 1) are looked up, never replacements.
#include "SpellDialog.h"
#include "SpellDictionaries.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DSpellProcess.h>
#include <jvword32/SpellLibrary.h>
#include <jvword32/SpellWords.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>
#include <pravane/kernel/ProgramFolder.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace richtext {

namespace {

enum ListKind : LPARAM { kIgnored = 0, kToChange = 1, kReplacement = 2 };

constexpr char kEscape = 27;
const char* const kMethods[] = { "Regular - CLOSE Match", "Phonetic", "Text from OCR" };

DSpellProcess* JobOf(HWND dialog)
{
    return reinterpret_cast<DSpellProcess*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

template <size_t N>
void CopyText(char (&target)[N], const std::string& text)
{
    std::strncpy(target, text.c_str(), N - 1);
    target[N - 1] = '\0';
}

std::string ItemText(HWND control, UINT getLength, UINT getText, WPARAM index)
{
    const LRESULT length = SendMessageA(control, getLength, index, 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(control, getText, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string ControlText(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void EnableChange(HWND dialog, bool enable)
{
    EnableWindow(GetDlgItem(dialog, IDOK), enable);
    EnableWindow(GetDlgItem(dialog, IDC_SPELL_CHANGE_ALL), enable);
}

void AddListEntry(HWND dialog, const std::string& text, ListKind kind)
{
    const HWND lists = GetDlgItem(dialog, IDC_SPELL_LISTS);
    const LRESULT index = SendMessageA(lists, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0)
        SendMessageA(lists, LB_SETITEMDATA, static_cast<WPARAM>(index), kind);
}

void ListMethods(HWND dialog, DSpellProcess& job)
{
    const HWND combo = GetDlgItem(dialog, IDC_SPELL_METHOD);
    for (const char* method : kMethods)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(method));
    LRESULT index = job.m_method[0] ? SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(job.m_method))
                                    : -1;
    if (index < 0)
        index = SendMessageA(
            combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kMethods[0]));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    CopyText(job.m_method, ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(index)));
}

// The suggestions for the word, or for the change-to text when asked with one entered.
void FillSuggestions(DSpellProcess& job, bool forChangeTo)
{
    if (!job.m_word[0])
        return;
    const HWND dialog = job.m_hDialog;
    const HWND changeTo = GetDlgItem(dialog, IDC_SPELL_CHANGE_TO);
    const std::string entered = ControlText(dialog, IDC_SPELL_CHANGE_TO);
    const std::string source = forChangeTo && !entered.empty() ? entered : std::string(job.m_word);
    SendMessageA(changeTo, CB_RESETCONTENT, 0, 0);
    SetDlgItemTextA(dialog, IDC_SPELL_WORD, job.m_word);
    if (forChangeTo)
        SetWindowTextA(changeTo, entered.c_str());
    WaitCursor wait;
    bool interrupted = false;
    const std::vector<std::string> suggestions
        = SpellDictionaries::Instance().Suggest(source, job.m_method, &interrupted);
    for (const std::string& suggestion : suggestions) {
        const std::string cased = MatchSpellCase(job.m_word, suggestion, false);
        SendMessageA(changeTo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cased.c_str()));
    }
    if (suggestions.empty() || interrupted)
        SendMessageA(changeTo, CB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(interrupted ? "<user break>" : "<no suggestions>"));
    std::memset(job.m_replacement, 0, sizeof job.m_replacement);
    // The Escape that interrupted the search also reaches the dialog as Close: ignore that one.
    if (interrupted)
        job.m_replacement[1] = kEscape;
    SendMessageA(changeTo, CB_SETCURSEL, 0, 0);
    EnableChange(dialog, !suggestions.empty());
}

void GoOn(DSpellProcess& job)
{
    SendMessageA(job.m_hOwner, DProcessor::SpellMessage(), 0, reinterpret_cast<LPARAM>(&job));
}

void Change(HWND dialog, DSpellProcess& job, bool all)
{
    CopyText(job.m_replacement, ControlText(dialog, IDC_SPELL_CHANGE_TO));
    if (!job.m_replacement[0])
        return;
    if (all) {
        AddListEntry(dialog, job.m_word, kToChange);
        AddListEntry(dialog, job.m_replacement, kReplacement);
    }
    job.m_nFlags |= SPELL_CHANGE;
    GoOn(job);
}

void Close(DSpellProcess& job)
{
    if (job.m_replacement[1] == kEscape) {
        job.m_replacement[1] = '\0';
        return;
    }
    job.m_nFlags |= SPELL_CLOSE;
    if (job.m_hWordFont) {
        DeleteObject(job.m_hWordFont);
        job.m_hWordFont = nullptr;
    }
    PostMessageA(job.m_hOwner, DProcessor::SpellMessage(), 0, reinterpret_cast<LPARAM>(&job));
}

void OnCommand(HWND dialog, DSpellProcess& job, int id, int code)
{
    job.m_nFlags &= ~(SPELL_IGNORE | SPELL_CHANGE);
    switch (id) {
    case IDC_SPELL_WORD:
        if (code == STN_CLICKED) {
            SetDlgItemTextA(dialog, IDC_SPELL_CHANGE_TO, job.m_word);
            EnableChange(dialog, true);
        }
        break;
    case IDC_SPELL_CHANGE_TO:
        if (code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(dialog, IDC_SPELL_CHANGE_TO);
            const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
            std::string chosen = index >= 0
                ? ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(index))
                : "";
            if (!chosen.empty() && chosen[0] == '<') {
                chosen.clear();
                SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            }
            CopyText(job.m_replacement, chosen);
            EnableChange(dialog, !chosen.empty());
        } else if (code == CBN_DBLCLK) {
            Change(dialog, job, false);
        }
        break;
    case IDOK:
    case IDC_SPELL_CHANGE_ALL:
        Change(dialog, job, id == IDC_SPELL_CHANGE_ALL);
        break;
    case IDC_SPELL_IGNORE_ALL:
        AddListEntry(dialog, job.m_word, kIgnored);
        [[fallthrough]];
    case IDC_SPELL_IGNORE:
        job.m_nFlags |= SPELL_IGNORE;
        GoOn(job);
        break;
    case IDC_SPELL_ADD: {
        SpellDictionaries& dictionaries = SpellDictionaries::Instance();
        if (job.m_nFlags & SPELL_USER_CHANGED) {
            if (!dictionaries.Open(job))
                break;
            job.m_nFlags &= ~SPELL_USER_CHANGED;
        }
        if (!dictionaries.Add(job.m_word, job.m_userDictionary))
            break;
        job.m_nFlags |= SPELL_IGNORE;
        GoOn(job);
        break;
    }
    case IDC_SPELL_SETTINGS: {
        const int placeAndDirection = job.m_nFlags & (SPELL_FROM_CARET | SPELL_BACKWARD);
        if (!RunSpellSettings(job))
            break;
        if (job.m_nFlags & SPELL_MAIN_CHANGED) {
            job.m_nFlags &= ~SPELL_MAIN_CHANGED;
            // Without its dictionaries the check cannot go on.
            if ((job.m_nFlags & SPELL_LOADED) && !SpellDictionaries::Instance().Open(job)) {
                job.m_replacement[1] = '\0'; // this Close is not the Escape of a search
                Close(job);
                break;
            }
        }
        if ((job.m_nFlags & (SPELL_FROM_CARET | SPELL_BACKWARD)) != placeAndDirection)
            GoOn(job);
        break;
    }
    case IDC_SPELL_SUGGEST:
        FillSuggestions(job, true);
        break;
    case IDC_SPELL_USER_DICTIONARY:
        if (code == CBN_SELCHANGE) {
            const std::string chosen = ChosenUserDictionary(GetDlgItem(dialog, IDC_SPELL_USER_DICTIONARY));
            if (!chosen.empty()) {
                CopyText(job.m_userDictionary, chosen);
                job.m_nFlags |= SPELL_USER_CHANGED;
            }
        }
        break;
    case IDC_SPELL_METHOD:
        if (code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(dialog, IDC_SPELL_METHOD);
            const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
            if (index >= 0)
                CopyText(
                    job.m_method, ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(index)));
        }
        break;
    case IDCANCEL:
        Close(job);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK SpellDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(static_cast<INT_PTR>(FALSE), [&]() -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            auto* job = reinterpret_cast<DSpellProcess*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            job->m_hDialog = dialog;
            if (!job->m_mainDictionary[0])
                SpellDictionaries::ChooseMainDictionaries(*job);
            ListUserDictionaries(GetDlgItem(dialog, IDC_SPELL_USER_DICTIONARY), *job);
            ListMethods(dialog, *job);
            SetDlgItemTextA(dialog, IDC_SPELL_WORD, job->m_word);
            EnableChange(dialog, false);
            return TRUE;
        }
        DSpellProcess* job = JobOf(dialog);
        if (!job)
            return FALSE;
        if (msg == WM_COMMAND) {
            OnCommand(dialog, *job, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        }
        if (msg == WM_HELP) {
            ShowSpellDialogHelp(lParam);
            return TRUE;
        }
        // The system menu's Close acts as the Close button while that is enabled.
        if (msg == WM_CLOSE) {
            if (IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)))
                OnCommand(dialog, *job, IDCANCEL, BN_CLICKED);
            return TRUE;
        }
        return FALSE;
    });
}

} // namespace

// Every *.dct file of the engine's folder but the main dictionaries, sorted by the combo box.
void ListUserDictionaries(HWND combo, DSpellProcess& job)
{
    const std::string big = LoadEngineString(IDS_SPELL_BIG_DICTIONARY, 64);
    const std::string mainNames[]
        = { kernel::ReplaceExtension(big, "1.dct"), kernel::ReplaceExtension(big, "2.dct"),
              LoadEngineString(IDS_SPELL_US_DICTIONARY, 64), LoadEngineString(IDS_SPELL_UK_DICTIONARY, 64) };
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SpellLibrary::EngineFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (!kernel::MatchesWildcard("*.dct", name))
            continue;
        bool isMain = false;
        for (const std::string& mainName : mainNames)
            isMain = isMain || kernel::EqualsNoCase(name, mainName);
        if (!isMain)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // A host that names its own user dictionary keeps it, wherever it lies.
    if (job.m_userDictionary[0]) {
        const std::string name(kernel::FileNameOf(job.m_userDictionary));
        LRESULT index = SendMessageA(
            combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        if (index < 0)
            index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    CopyText(job.m_userDictionary, ChosenUserDictionary(combo));
}

std::string ChosenUserDictionary(HWND combo)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return {};
    // The whole name: a cut one would open or make another file.
    return SpellLibrary::DictionaryFolder()
        + ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(index));
}

HWND CreateSpellDialog(DSpellProcess& job)
{
    return CreateDialogParamA(EngineModule(), MAKEINTRESOURCEA(IDD_SPELLCHECK), job.m_hOwner, SpellDialogProc,
        reinterpret_cast<LPARAM>(&job));
}

SpellListing LookUpSpellLists(HWND dialog, const std::string& word, std::string* replacement)
{
    const HWND lists = GetDlgItem(dialog, IDC_SPELL_LISTS);
    const LRESULT count = SendMessageA(lists, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT kind = SendMessageA(lists, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (kind == kReplacement
            || !kernel::EqualsNoCase(
                ItemText(lists, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(i)), word))
            continue;
        if (kind == kIgnored)
            return SpellListing::Ignored;
        *replacement = ItemText(lists, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(i + 1));
        return SpellListing::ToChange;
    }
    return SpellListing::None;
}

void ShowSpellDialogHelp(LPARAM helpInfo)
{
    const auto* help = reinterpret_cast<const HELPINFO*>(helpInfo);
    if (!help)
        return;
    const std::string file = kernel::ProgramFolder() + "Help\\Dialog\\SpelDlgs";
    WinHelpA(static_cast<HWND>(help->hItemHandle), file.c_str(), HELP_CONTEXTPOPUP, help->dwContextId);
}

void ShowMisspeltWord(DSpellProcess& job)
{
    FillSuggestions(job, false);
}

} // namespace richtext
