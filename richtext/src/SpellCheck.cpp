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

// The job carries its own buffer lengths; SpellChecker refuses it when one exceeds the array it
// describes.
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
    // The flag is set only after Start succeeded, so a job whose start failed does not stop the
    // library.
    if (job->m_nFlags & SPELL_LOADED)
        SpellDictionaries::Instance().Stop();
    // The callers must not touch the job after this; RunSpellStep returns false to pass that on.
    delete job;
}

// Cuts the word to 29 characters, leaving room for the terminator.
void SetWord(char (&target)[30], const std::string& word)
{
    std::strncpy(target, word.c_str(), sizeof target - 1);
    target[sizeof target - 1] = '\0';
}

void SelectCheckedWord(DWord& flow, const DPoint& start, const DPoint& end)
{
    flow.HideSelection();
    flow.GetSelect().SetFirstFixed(start);
    flow.GetSelect().SetLastFixed(end);
    // The caret is left behind the word, which is where the next step resumes its scan.
    flow.SetCaretPosition(end);
    flow.ShowSelection();
}

void ChangeCheckedWord(DWord& flow, DSpellProcess& job)
{
    // The dialog is modeless: the user may have selected something else meanwhile.
    char selected[sizeof job.m_word + 1] = {};
    // Nothing is replaced unless the selection still reads exactly as the checked word.
    if (!flow.GetSelText(selected, sizeof selected) || std::strcmp(selected, job.m_word) != 0)
        return;
    // The replacement takes the word's case: "the" for "Teh" goes in as "The", for "TEH" as "THE".
    const std::string replacement = richtext::MatchSpellCase(job.m_word, job.m_replacement);
    flow.ReplaceSel(replacement.c_str(), UNDO_ACTION, nullptr);
}

// One step; false when it ended the job.
bool RunSpellStep(DWord& flow, DSpellProcess* job)
{
    SpellDictionaries& dictionaries = SpellDictionaries::Instance();
    if (job->m_nFlags & SPELL_CLOSE) {
        EndCheck(job);
        return false;
    }
    SetFocus(job->m_hOwner);
    richtext::WaitCursor wait;
    // The library is started by the first step, not when the job is made.
    if (!(job->m_nFlags & SPELL_LOADED)) {
        if (!dictionaries.Start(*job)) {

            EndCheck(job);
            return false;
        }
        job->m_nFlags |= SPELL_LOADED;
        // Empty buffers keep the change below from acting on the first step, before a word has
        // been shown.
        job->m_word[0] = '\0';
        job->m_replacement[0] = '\0';
        DProcessor::m_bScrollBarFixed = 1;
    }
    // The user's answer to the previous word is carried out first, so that the scan goes on from
    // the changed text.
    if ((job->m_nFlags & SPELL_CHANGE) && job->m_replacement[0]
        && std::strcmp(job->m_replacement, job->m_word) != 0)
        ChangeCheckedWord(flow, *job);

    DPoint run = flow.GetCaretPosition();
    // Without this flag the first step begins at the head of the flow. Setting it makes later
    // steps go on from the caret instead of starting over.
    if (!(job->m_nFlags & SPELL_FROM_CARET)) {
        run.GoToHead();
        ++run;
        job->m_nFlags |= SPELL_FROM_CARET;
    }
    job->m_nSavedFlags = job->m_nFlags;
    char buffer[kRunSize];
    while (run.NextWord(buffer, kRunSize)) {
        const std::string text(buffer);
        size_t index = 0;
        // One run may hold several words; an empty word means that the run is used up.
        for (std::string word; !(word = richtext::NextSpellWord(text, &index)).empty();) {
            std::string replacement;
            const richtext::SpellListing listing
                = richtext::LookUpSpellLists(job->m_hDialog, word, &replacement);
            // A new user dictionary is opened once; when it cannot be, the check ends.
            if (job->m_nFlags & SPELL_USER_CHANGED) {
                if (!dictionaries.Open(*job)) {
                    job->m_nFlags |= SPELL_CLOSE;
                    EndCheck(job);
                    return false;
                }
                job->m_nFlags &= ~SPELL_USER_CHANGED;
            }
            // NextSpellWord leaves the index just past the word, so subtracting its size gives its
            // first byte.
            const size_t wordStart = index - word.size();
            DPoint start = run;
            // The run position lies behind the buffer's text, so the start is counted back from
            // there. For "(do)" the word starts at byte 1: start is 3 characters back and end 2
            // after it, which leaves out the brackets.
            start -= GetCharsNumber(buffer + wordStart, static_cast<int>(text.size() - wordStart));
            DPoint end = start;
            end += GetCharsNumber(word.c_str(), static_cast<int>(word.size()));
            // Words on the ignore or change list are not looked up in the dictionaries.
            if (listing == richtext::SpellListing::None && !dictionaries.IsGood(word)) {
                SelectCheckedWord(flow, start, end);
                SetWord(job->m_word, word);
                richtext::ShowMisspeltWord(*job);
                SetFocus(job->m_hOwner);
                // The step ends here with the job still alive; the next one arrives through
                // OnSpellChecker.
                return true;
            }
            if (listing == richtext::SpellListing::ToChange && !replacement.empty()
                && !kernel::EqualsNoCase(replacement, word)) {
                // The word must be selected and stored first, since ChangeCheckedWord only
                // replaces a selection equal to it.
                SelectCheckedWord(flow, start, end);
                SetWord(job->m_word, word);
                SetWord(job->m_replacement, replacement);
                ChangeCheckedWord(flow, *job);
                // The rest of the buffer is dropped, as its distances were counted from the text
                // before the change. Scanning resumes at the caret.
                run = flow.GetCaretPosition();
                break;
            }
        }
    }
    flow.HideSelection();
    MessageBoxA(job->m_hDialog, richtext::LoadEngineString(IDS_SPELL_COMPLETE, 128).c_str(),
        richtext::LoadEngineString(IDS_SPELL_CAPTION, 64).c_str(), MB_OK | MB_ICONINFORMATION);
    // Set before the command is sent, so that a step run in response ends the job rather than
    // scanning again. The job is not touched after the send.
    job->m_nFlags |= SPELL_CLOSE;
    SendMessageA(job->m_hDialog, WM_COMMAND, IDCANCEL, 0);
    return true;
}

} // namespace

// Takes over the job, which must come from new: it is deleted here on refusal and otherwise by
// EndCheck. A null job gets a default one.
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
    // Copied beforehand because the step may delete the job.
    const HWND dialog = job->m_hDialog;
    if (!RunSpellStep(*this, job))
        return nullptr;
    return dialog;
}

// Runs the next step for the job whose pointer comes in lParam; zero is ignored.
long DWord::OnSpellChecker(unsigned, long lParam)
{
    if (auto* job = reinterpret_cast<DSpellProcess*>(lParam))
        RunSpellStep(*this, job);
    return 0;
}
