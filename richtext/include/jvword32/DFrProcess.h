// DFrProcess: one find or replace job of the modeless Find and Replace dialog. The host may
// derive from it to run a search over a chain of flows (text boxes, cells, frames), naming the
// flows through Current, DownWord and UpWord.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/CommDlg.h>

class DUndoState;

class JVWORD32_API DFrProcess {
public:
    static constexpr int kTextSize = 80; // each text holds at most 79 characters

    explicit DFrProcess(int multiFlow);
    virtual ~DFrProcess();
    DFrProcess(const DFrProcess&) = delete;
    DFrProcess& operator=(const DFrProcess&) = delete;

    // 1 when `text` equals the find text, by case only with FR_MATCHCASE.
    virtual int MatchString(const char* text);
    // A chain's flows: the one the next request runs in, and those before and after the flow
    // just searched; null when there is none (and always for a single-flow job).
    virtual DWord* Current() { return nullptr; }
    virtual DWord* UpWord() { return nullptr; }
    virtual DWord* DownWord() { return nullptr; }

    FINDREPLACEA m_fr;
    char m_findWhat[kTextSize];
    char m_replaceWith[kTextSize];
    HWND m_hDialog = nullptr;
    int m_bMultiFlow;
    unsigned m_savedFlags = 0;
    // A replace-all over a chain: the one action its flows add to, the flow that hands it to its
    // view, and the replacements made so far.
    DUndoState* m_replaceAllScope = nullptr;
    DWord* m_replaceAllFlow = nullptr;
    int m_replaceAllCount = 0;

    // Ends a pending replace-all, keeping what it replaced as one action.
    void CloseReplaceAll();
};
