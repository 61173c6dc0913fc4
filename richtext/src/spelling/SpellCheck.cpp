// The steps of a spelling check: each one scans the flow from the caret to the next word the
// dictionaries do not know (or the lists do not excuse), selects it and waits for the dialog.
#include "SpellDialog.h"
#include "SpellDictionaries.h"

#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DSpellProcess.h>
#include <jvword32/DWord.h>
#include <jvword32/SpellWords.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <cstring>

using richtext::SpellDictionaries;

DSpellProcess::DSpellProcess(int multiFlow)
    : m_nSize(sizeof(DSpellProcess))
    , m_hModule(richtext::EngineModule())
    , m_pCustomData(this)
    , m_bMultiFlow(multiFlow)
{
}

DSpellProcess::~DSpellProcess() = default;

DWord* DSpellProcess::Current()
{
    return nullptr;
}

DWord* DSpellProcess::UpWord()
{
    return nullptr;
}

DWord* DSpellProcess::DownWord()
{
    return nullptr;
}

namespace {

constexpr int kRunSize = 30;

bool BufferLengthsFit(const DSpellProcess& job)
{
    return job.m_nWordLength <= static_cast<int>(sizeof job.m_word)
        && job.m_nReplacementLength <= static_cast<int>(sizeof job.m_replacement)
        && job.m_nPathLength <= static_cast<int>(sizeof job.m_mainDictionary)
        && job.m_nMethodLength <= static_cast<int>(sizeof job.m_method);
}

// Ends the job: the dialog goes, the library is unloaded and the job deleted.
void EndCheck(DSpellProcess* job)
{
    DProcessor::m_bScrollBarFixed = 0;
    if (job->m_hDialog && IsWindow(job->m_hDialog))
        DestroyWindow(job->m_hDialog);
    if (job->m_nFlags & SPELL_LOADED)
        SpellDictionaries::Instance().Stop();
    delete job;
}

void SetWord(char (&target)[30], const std::string& word)
{
    std::strncpy(target, word.c_str(), sizeof target - 1);
    target[sizeof target - 1] = '\0';
}

// Forward the caret goes to the word's end, backward to its start: the next step scans on from
// there.
void SelectCheckedWord(DWord& flow, const DPoint& start, const DPoint& end, bool backward)
{
    flow.HideSelection();
    flow.GetSelect().SetFirstFixed(start);
    flow.GetSelect().SetLastFixed(end);
    flow.SetCaretPosition(backward ? start : end);
    flow.ShowSelection();
}

void ChangeCheckedWord(DWord& flow, DSpellProcess& job)
{
    // The dialog is modeless: the user may have selected something else meanwhile.
    char selected[sizeof job.m_word + 1] = {};
    if (!flow.GetSelText(selected, sizeof selected) || std::strcmp(selected, job.m_word) != 0)
        return;
    const std::string replacement = richtext::MatchSpellCase(job.m_word, job.m_replacement);
    flow.ReplaceSel(replacement.c_str(), UNDO_ACTION, nullptr);
    // Backward the scan goes on before the replacement, which is not checked again.
    if (job.m_nFlags & SPELL_BACKWARD) {
        DPoint before = flow.GetCaretPosition();
        before -= GetCharsNumber(replacement.c_str(), static_cast<int>(replacement.size()));
        flow.SetCaretPosition(before);
    }
}

using MoveDialogOff = void (*)(DWord& flow, DPoint& position, HWND dialog);

enum class StepEnd { Waiting, Ended };

// The next flow of a chain in the check's direction; flows without a window, where no word can
// be shown, are passed over. Null at the end of the chain.
DWord* NextFlowOfChain(DSpellProcess& job, bool backward)
{
    for (;;) {
        DWord* next = backward ? job.UpWord() : job.DownWord();
        if (!next || next->GetWindow())
            return next;
    }
}

// One step of the check in `flow`; Ended when it deleted the job.
StepEnd RunSpellStep(DWord& flow, DSpellProcess* job, MoveDialogOff moveDialogOff)
{
    SpellDictionaries& dictionaries = SpellDictionaries::Instance();
    if (job->m_nFlags & SPELL_CLOSE) {
        EndCheck(job);
        return StepEnd::Ended;
    }
    SetFocus(job->m_hOwner);
    richtext::WaitCursor wait;
    if (!(job->m_nFlags & SPELL_LOADED)) {
        if (!dictionaries.Start(*job)) {
            EndCheck(job);
            return StepEnd::Ended;
        }
        job->m_nFlags |= SPELL_LOADED;
        job->m_word[0] = '\0';
        job->m_replacement[0] = '\0';
        DProcessor::m_bScrollBarFixed = 1;
    }
    if ((job->m_nFlags & SPELL_CHANGE) && job->m_replacement[0]
        && std::strcmp(job->m_replacement, job->m_word) != 0)
        ChangeCheckedWord(flow, *job);

    const bool backward = job->m_nFlags & SPELL_BACKWARD;
    DPoint run = flow.GetCaretPosition();
    if (!(job->m_nFlags & SPELL_FROM_CARET)) {
        run.GoToHead();
        ++run;
        job->m_nFlags |= SPELL_FROM_CARET;
    }
    job->m_nSavedFlags = job->m_nFlags;
    char buffer[kRunSize];
    while (backward ? run.PrevWord(buffer, kRunSize) : run.NextWord(buffer, kRunSize)) {
        const std::string text(buffer);
        const auto nextWord = [&](size_t* at) {
            return backward ? richtext::PrevSpellWord(text, at) : richtext::NextSpellWord(text, at);
        };
        size_t index = backward ? text.size() : 0;
        for (std::string word; !(word = nextWord(&index)).empty();) {
            std::string replacement;
            const richtext::SpellListing listing
                = richtext::LookUpSpellLists(job->m_hDialog, word, &replacement);
            // A new user dictionary is opened once; when it cannot be, the check ends.
            if (job->m_nFlags & SPELL_USER_CHANGED) {
                if (!dictionaries.Open(*job)) {
                    job->m_nFlags |= SPELL_CLOSE;
                    EndCheck(job);
                    return StepEnd::Ended;
                }
                job->m_nFlags &= ~SPELL_USER_CHANGED;
            }
            // Forward the position stands after the run, backward at its start.
            const size_t wordStart = backward ? index : index - word.size();
            DPoint start = run;
            if (backward)
                start += GetCharsNumber(buffer, static_cast<int>(wordStart));
            else
                start -= GetCharsNumber(buffer + wordStart, static_cast<int>(text.size() - wordStart));
            DPoint end = start;
            end += GetCharsNumber(word.c_str(), static_cast<int>(word.size()));
            if (listing == richtext::SpellListing::None && !dictionaries.IsGood(word)) {
                SelectCheckedWord(flow, start, end, backward);
                SetWord(job->m_word, word);
                richtext::ShowMisspeltWord(*job);
                moveDialogOff(flow, start, job->m_hDialog);
                SetFocus(job->m_hOwner);
                flow.UpdateCaret(nullptr, 1);
                return StepEnd::Waiting;
            }
            if (listing == richtext::SpellListing::ToChange && !replacement.empty()
                && !kernel::EqualsNoCase(replacement, word)) {
                SelectCheckedWord(flow, start, end, backward);
                moveDialogOff(flow, start, job->m_hDialog);
                SetWord(job->m_word, word);
                SetWord(job->m_replacement, replacement);
                ChangeCheckedWord(flow, *job);
                run = flow.GetCaretPosition();
                break;
            }
        }
    }
    flow.HideSelection();
    if (job->m_bMultiFlow) {
        if (DWord* next = NextFlowOfChain(*job, backward)) {
            DPoint start = next->GetCaretPosition();
            if (backward) {
                start.GoToTail();
            } else {
                start.GoToHead();
                ++start;
            }
            next->SetCaretPosition(start);
            job->m_nFlags = job->m_nSavedFlags;
            job->m_hOwner = next->GetWindow();
            return RunSpellStep(*next, job, moveDialogOff);
        }
    }
    MessageBoxA(job->m_hDialog, richtext::LoadEngineString(IDS_SPELL_COMPLETE, 128).c_str(),
        richtext::LoadEngineString(IDS_SPELL_CAPTION, 64).c_str(), MB_OK | MB_ICONINFORMATION);
    job->m_nFlags |= SPELL_CLOSE;
    SendMessageA(job->m_hDialog, WM_COMMAND, IDCANCEL, 0);
    return StepEnd::Waiting;
}

// The step of a chain's job runs in the flow the host names, called directly: every flow of a
// view shares the view's window, so the message sent on could come back to this flow.
StepEnd RunJobStep(DWord& flow, DSpellProcess* job, MoveDialogOff moveDialogOff)
{
    DWord* target = &flow;
    if (job->m_bMultiFlow && !(job->m_nFlags & SPELL_CLOSE)) {
        DWord* current = job->Current();
        if (current && current != flow.GetMainPointer()) {
            target = current;
            if (const HWND window = current->GetWindow())
                job->m_hOwner = window;
        }
    }
    return RunSpellStep(*target, job, moveDialogOff);
}

} // namespace

HWND DWord::SpellChecker(DSpellProcess* job)
{
    if (!job)
        job = new DSpellProcess(0);
    // One check at a time: the library and its dictionaries serve the running one.
    if (!BufferLengthsFit(*job) || SpellDictionaries::Instance().IsRunning()) {
        delete job;
        return nullptr;
    }
    job->m_hOwner = GetWindow();
    job->m_hDialog = richtext::CreateSpellDialog(*job);
    if (!job->m_hDialog) {
        delete job;
        return nullptr;
    }
    const HWND dialog = job->m_hDialog;
    const MoveDialogOff moveDialogOff
        = [](DWord& flow, DPoint& position, HWND window) { flow.ChangeWindowPos(position, window); };
    return RunJobStep(*this, job, moveDialogOff) == StepEnd::Ended ? nullptr : dialog;
}

long DWord::OnSpellChecker(unsigned, long lParam)
{
    const MoveDialogOff moveDialogOff
        = [](DWord& flow, DPoint& position, HWND window) { flow.ChangeWindowPos(position, window); };
    if (auto* job = reinterpret_cast<DSpellProcess*>(lParam))
        RunJobStep(*this, job, moveDialogOff);
    return 0;
}
