// Find and replace: the job behind the modeless dialog, opening the dialog, and running its
// requests over one flow (wrapping once) or over a chain of flows the host names.
#include <jvword32/DFrProcess.h>
#include <jvword32/DWord.h>

#include "FlowSearch.h"

#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <win32/Strings.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

DFrProcess* DProcessor::m_frProcess = nullptr;

namespace {

// The library deletes the last job when it is unloaded.
struct JobKeeper {
    ~JobKeeper()
    {
        delete DProcessor::m_frProcess;
        DProcessor::m_frProcess = nullptr;
    }
} jobKeeper;

void CopyText(char (&to)[DFrProcess::kTextSize], const char* from)
{
    const size_t n = std::min(std::strlen(from), sizeof to - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

} // namespace

DFrProcess::DFrProcess(int multiFlow)
    : m_fr {}
    , m_findWhat {}
    , m_replaceWith {}
    , m_bMultiFlow(multiFlow)
{
    m_fr.lStructSize = sizeof m_fr;
    m_fr.Flags = FR_DOWN;
    m_fr.lpstrFindWhat = m_findWhat;
    m_fr.lpstrReplaceWith = m_replaceWith;
    m_fr.wFindWhatLen = kTextSize;
    m_fr.wReplaceWithLen = kTextSize;
}

DFrProcess::~DFrProcess()
{
    CloseReplaceAll();
}

int DFrProcess::MatchString(const char* text)
{
    if (!text)
        return 0;
    return ((m_fr.Flags & FR_MATCHCASE) ? lstrcmpA(text, m_findWhat) : lstrcmpiA(text, m_findWhat)) == 0;
}

void DFrProcess::CloseReplaceAll()
{
    if (!m_replaceAllScope)
        return;
    // What was replaced stays in the flows, so its undo stays too; a search that replaced
    // nothing leaves no action to undo.
    m_replaceAllScope->Exit(m_replaceAllFlow, m_replaceAllCount > 0);
    delete m_replaceAllScope;
    m_replaceAllScope = nullptr;
    m_replaceAllFlow = nullptr;
}

HWND DWord::FindReplace(int replace, DFrProcess* given)
{
    std::unique_ptr<DFrProcess> job(given ? given : new DFrProcess(0));
    DFrProcess* previous = DProcessor::m_frProcess;
    if (m_select->IsSelected()) {
        CopyText(job->m_findWhat, SelectedText().c_str());
    } else if (previous && !previous->m_hDialog) {
        CopyText(job->m_findWhat, previous->m_findWhat);
        CopyText(job->m_replaceWith, previous->m_replaceWith);
    }
    if (previous && previous->m_hDialog)
        DestroyWindow(previous->m_hDialog);
    if (previous != job.get())
        delete previous;
    DProcessor::m_frProcess = job.release();
    DFrProcess& current = *DProcessor::m_frProcess;
    DProcessor::m_bScrollBarFixed = 1;
    current.m_fr.hwndOwner = GetWindow();
    current.m_fr.lCustData = reinterpret_cast<LPARAM>(&current);
    current.CloseReplaceAll();
    current.m_hDialog = replace ? ReplaceTextA(&current.m_fr) : FindTextA(&current.m_fr);
    if (!current.m_hDialog)
        DProcessor::m_bScrollBarFixed = 0;
    return current.m_hDialog;
}

long DWord::OnFindReplace(unsigned, long lParam)
{
    auto* record = reinterpret_cast<FINDREPLACEA*>(lParam);
    auto* job = record ? reinterpret_cast<DFrProcess*>(record->lCustData) : nullptr;
    if (!job || job != DProcessor::m_frProcess)
        return 0;
    if (record->Flags & FR_DIALOGTERM) {
        DProcessor::m_bScrollBarFixed = 0;
        job->CloseReplaceAll();
        job->m_hDialog = nullptr; // the dialog destroys itself after telling
        return 0;
    }
    // A chain's request runs in the flow the host names, with the options just chosen.
    DWord* flow = this;
    if (job->m_bMultiFlow)
        if (DWord* current = job->Current())
            flow = current;
    return flow->RunFindRequest(job, record);
}

long DWord::RunFindRequest(DFrProcess* job, FINDREPLACEA* record)
{
    if (HWND owner = GetWindow()) {
        record->hwndOwner = owner;
        SetFocus(owner);
    }
    const unsigned flags = record->Flags;
    const bool all = flags & FR_REPLACEALL;
    const bool multi = job->m_bMultiFlow != 0;
    // Up, the search starts before the match shown, wherever the caret stands in it.
    DPoint position = *m_caret;
    if (!(flags & FR_DOWN) && m_select->IsSelected() && m_select->Normalize())
        position = *m_select->GetFirstPoint();
    if (flags & FR_FINDNEXT)
        HideSelection();
    job->m_savedFlags = flags;
    const std::string name = richtext::LoadEngineString(all ? IDS_ACTION_REPLACEALL : IDS_ACTION_REPLACE);
    int result = 0;
    if (multi && all) {
        if (!job->m_replaceAllScope) {
            job->m_replaceAllScope = new DUndoState(UNDO_ACTION, nullptr, name.c_str(), &position);
            job->m_replaceAllFlow = this;
            job->m_replaceAllCount = 0;
        }
        void* step = nullptr;
        DUndoState local(UNDO_AS_STEP, &step, name.c_str(), &position);
        result = SearchString(job, position, local.GetMode(), local.GetHolder());
        local.Exit(this, result & 2);
        if (result & 2)
            job->m_replaceAllScope->Add(static_cast<DUndoStep*>(step));
        else
            delete static_cast<DUndoStep*>(step);
    } else {
        if (all)
            job->m_replaceAllCount = 0;
        DUndoState scope(UNDO_ACTION, nullptr, name.c_str(), &position);
        result = SearchString(job, position, scope.GetMode(), scope.GetHolder());
        scope.Exit(this, result & 2);
    }
    if (result && all) {
        HideSelection();
        Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    } else if (result) {
        ChangeWindowPos(position, job->m_hDialog);
        if (HWND owner = GetWindow())
            SetFocus(owner);
        ShowSelection();
        if (result & 1)
            SetCaretPosition(position);
    }
    if (result)
        UpdateCaret(nullptr, 1);
    if (result != 0 && !(multi && result == 2))
        return 0;
    HideSelection();
    if (multi) {
        const bool down = job->m_savedFlags & FR_DOWN;
        if (DWord* next = down ? job->DownWord() : job->UpWord()) {
            DPoint start = next->GetCaretPosition();
            if (down) {
                start.GoToHead();
                ++start;
            } else {
                start.GoToTail();
            }
            next->SetCaretPosition(start);
            // The next flow goes on with the request as it stands now: a replace that was made
            // here has become a find.
            return next->RunFindRequest(job, record);
        }
    }
    const HWND owner = job->m_hDialog ? job->m_hDialog : GetWindow();
    if (all) {
        const int replaced = job->m_replaceAllCount;
        job->CloseReplaceAll();
        if (replaced == 0)
            richtext::EngineMessageBox(
                owner, IDS_REPLACE_NONE, IDS_REPLACE_CAPTION, MB_OK | MB_ICONINFORMATION);
    } else {
        richtext::EngineMessageBox(owner, IDS_FIND_NOT_FOUND, IDS_FIND_CAPTION, MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}

std::vector<int> DWord::FindAll(const char* what, unsigned flags)
{
    if (!what || !*what)
        return {};
    const bool foldCase = !(flags & FR_MATCHCASE);
    std::string text = what;
    if (foldCase)
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return richtext::FlatFlow(*this, foldCase).FindAll(text, flags & FR_WHOLEWORD);
}

void DWord::ReplaceMatch(DFrProcess* job, UNDO_MODE mode, void** out)
{
    ReplaceSel(job->m_replaceWith, mode, out);
    ++job->m_replaceAllCount;
}

int DWord::SearchString(DFrProcess* job, DPoint& position, UNDO_MODE mode, void** out)
{
    FINDREPLACEA& record = job->m_fr;
    const bool down = record.Flags & FR_DOWN;
    const bool all = record.Flags & FR_REPLACEALL;
    const bool wholeWord = record.Flags & FR_WHOLEWORD;
    const bool foldCase = !(record.Flags & FR_MATCHCASE);
    std::string what = job->m_findWhat;
    if (what.empty())
        return 0;
    if (foldCase)
        CharUpperBuffA(what.data(), static_cast<DWORD>(what.size()));
    const auto length = static_cast<int>(what.size());
    int result = 0;
    auto select = [&](const richtext::FlatFlow& flat, int at) {
        HideSelection();
        m_select->SetFirstFixed(flat.PointAt(at));
        m_select->SetLastFixed(flat.PointAt(at + length));
    };
    auto replace = [&] {
        ReplaceMatch(job, mode, out);
        if (!all) {
            Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
            // One replacement per request: the rest of it finds the next match.
            record.Flags = (record.Flags & ~FR_REPLACE) | FR_FINDNEXT;
        }
        position = *m_caret;
        result |= 2;
    };

    if (all) {
        // Every match from the head to the end, once, found in the text as it was: replacement
        // text is never searched. Each replacement leaves the caret after its text, and the
        // text from there to the next match is as it was, so the next match is found by walking
        // that far from the caret rather than by laying the flow out flat again.
        const richtext::FlatFlow flat(*this, foldCase);
        int previousEnd = -1;
        for (const int at : flat.FindAll(what, wholeWord)) {
            const DPoint first = previousEnd < 0 ? flat.PointAt(at)
                                                 : richtext::FlatFlow::Forward(*m_caret, at - previousEnd);
            HideSelection();
            m_select->SetFirstFixed(first);
            m_select->SetLastFixed(richtext::FlatFlow::Forward(first, length));
            replace();
            previousEnd = at + length;
        }
        return result;
    }

    if ((record.Flags & FR_REPLACE) && m_select->IsSelected() && job->MatchString(SelectedText().c_str()))
        replace();
    for (;;) {
        const richtext::FlatFlow flat(*this, foldCase);
        const int here = flat.IndexOf(position);
        // Up, a match must end before the position: the one just found down is not found again.
        int at = flat.Find(what, down ? here : here - length, down, wholeWord);
        // A single flow wraps once; a chain goes on in the next flow instead.
        if (at < 0 && !job->m_bMultiFlow)
            at = flat.Find(what, down ? 0 : flat.Size() - 1, down, wholeWord);
        if (at < 0)
            return result;
        select(flat, at);
        if (record.Flags & FR_REPLACE) {
            replace();
            continue;
        }
        position = flat.PointAt(down ? at + length : at);
        return result | 1;
    }
}
