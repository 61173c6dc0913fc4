// The undo steps of text-run edits. Each replays its edit on the run with undo mode 0; the
// tree side of splitting and merging runs belongs to the position operations' own steps.
#pragma once

#include <jvword32/DText.h>
#include <jvword32/DUndo.h>

#include <string>

class DUndoInsertText : public DUndoStep {
public:
    DUndoInsertText(DText* run, int offset, std::string bytes, const DPoint* point)
        : DUndoStep(point)
        , m_run(run)
        , m_offset(offset)
        , m_bytes(std::move(bytes))
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_run;
    int m_offset;
    std::string m_bytes;
};

class DUndoDeleteText : public DUndoStep {
public:
    DUndoDeleteText(DText* run, int offset, std::string bytes, const DPoint* point)
        : DUndoStep(point)
        , m_run(run)
        , m_offset(offset)
        , m_bytes(std::move(bytes))
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_run;
    int m_offset;
    std::string m_bytes;
};

// Replaced characters and their replacement; also capitalising, splitting and merging, which
// change a run's whole text.
class DUndoChangeText : public DUndoStep {
public:
    DUndoChangeText(DText* run, std::string before, std::string after, const DPoint* point)
        : DUndoStep(point)
        , m_run(run)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_run;
    std::string m_before;
    std::string m_after;
};
