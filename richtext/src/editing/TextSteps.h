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

// One character typed over another in overwrite mode; either may take one or two bytes.
class DUndoOverwriteText : public DUndoStep {
public:
    DUndoOverwriteText(DText* run, int offset, std::string typed, std::string replaced, const DPoint* point)
        : DUndoStep(point)
        , m_run(run)
        , m_offset(offset)
        , m_typed(std::move(typed))
        , m_replaced(std::move(replaced))
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_run;
    int m_offset;
    std::string m_typed;
    std::string m_replaced;
};

// A run split in two at `offset`, the text after it moved into `second`. Only the offset is kept:
// replaying in order finds the text where the split left it.
class DUndoSplitText : public DUndoStep {
public:
    DUndoSplitText(const DPoint* point, DText* first, DText* second, int offset, int flag)
        : DUndoStep(point)
        , m_first(first)
        , m_second(second)
        , m_offset(offset)
        , m_flag(flag)
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_first;
    DText* m_second;
    int m_offset;
    int m_flag;
};

// The mirror: `second`'s text appended to `first`, which held `offset` bytes before.
class DUndoMergeText : public DUndoStep {
public:
    DUndoMergeText(const DPoint* point, DText* first, DText* second, int offset, int flag)
        : DUndoStep(point)
        , m_first(first)
        , m_second(second)
        , m_offset(offset)
        , m_flag(flag)
    {
    }
    int DoUndo() override;
    int DoRedo() override;

private:
    DText* m_first;
    DText* m_second;
    int m_offset;
    int m_flag;
};

// A run's whole text replaced, as capitalising does.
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
