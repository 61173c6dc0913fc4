// The undo core: steps, the named frame of one user action, the step that wraps a frame, and
// the scope that every editing call opens under its caller's UNDO_MODE.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

// What a replayed action changed, for laying out only its paragraphs again: the pieces whose
// paragraphs change, and whether paragraph marks may have come or gone.
struct DUndoReach {
    std::vector<DPiece*> pieces;
    bool marksMayChange = false;
};

class JVWORD32_API DUndoStep {
public:
    explicit DUndoStep(const DPoint* point = nullptr);
    virtual ~DUndoStep();
    virtual int DoUndo() = 0;
    virtual int DoRedo() = 0;
    DUndoStep(const DUndoStep&) = delete;
    DUndoStep& operator=(const DUndoStep&) = delete;

    const DPoint* GetPoint() const { return m_point.get(); }
    int IsDone() const { return m_done; }
    // Adds to `reach` what this step's replay changed; false when the step cannot tell, and the
    // whole flow is laid out again.
    virtual bool AddReach(DUndoReach&) const { return false; }

protected:
    std::unique_ptr<DPoint> m_point;
    int m_done = 1;
};

// One named action: its steps in the order recorded, and where the caret goes after undo and
// after redo. The host receives it and replays it through Undo and Redo.
class JVWORD32_API DUndoFrame {
public:
    explicit DUndoFrame(const char* name);
    virtual ~DUndoFrame(); // deletes the steps, last first
    virtual int Undo();
    virtual int Redo();
    virtual const char* GetName(int ignored = 0);
    virtual void Reserved() { }
    DUndoFrame(const DUndoFrame&) = delete;
    DUndoFrame& operator=(const DUndoFrame&) = delete;

    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    // What its steps change when replayed; false when one of them cannot tell.
    bool GetReach(DUndoReach& reach) const;
    const DPoint* GetUndoPoint() const { return m_undoPoint.get(); }
    const DPoint* GetRedoPoint() const { return m_redoPoint.get(); }

private:
    friend class DUndoState;
    using StepList = std::list<std::unique_ptr<DUndoStep>>;

    static void OfferPoint(std::unique_ptr<DPoint>& slot, const DPoint* point, bool replace);
    void Append(DUndoStep* step);
    // Deletes steps from the tail until `keep` steps remain.
    void TrimTo(size_t keep);

    StepList m_steps;
    std::unique_ptr<std::string> m_name;
    std::unique_ptr<DPoint> m_undoPoint;
    std::unique_ptr<DPoint> m_redoPoint;
};

// A frame recorded as one step of a larger action.
class JVWORD32_API DUndoFrameStep : public DUndoStep {
public:
    explicit DUndoFrameStep(DUndoFrame* frame);
    ~DUndoFrameStep() override;
    int DoUndo() override;
    int DoRedo() override;
    bool AddReach(DUndoReach& reach) const override { return !m_frame || m_frame->GetReach(reach); }
    DUndoFrame* GetFrame() const { return m_frame.get(); }
    // Deletes the wrapped frame; the step then undoes and redoes nothing.
    void DropFrame() { m_frame.reset(); }

private:
    std::unique_ptr<DUndoFrame> m_frame;
};

// The undo scope of one editing call, on its stack.
class JVWORD32_API DUndoState {
public:
    DUndoState(UNDO_MODE mode, void** out, const char* name, const DPoint* point = nullptr);
    // A scope left without Exit drops what it recorded, as Exit(…, 0, …) would.
    ~DUndoState();
    DUndoState(const DUndoState&) = delete;
    DUndoState& operator=(const DUndoState&) = delete;

    void Add(DUndoStep* step);
    int Exit(DWord* flow, int ok, const DPoint* point = nullptr);

    // What nested editing calls receive as their mode and out parameter.
    UNDO_MODE GetMode() const { return m_mode; }
    void** GetHolder() const { return reinterpret_cast<void**>(m_holder); }

private:
    void Delete();
    DUndoFrame* Target() const;
    void SetUndoPoint(const DPoint* point);

    DUndoFrame** m_holder = nullptr;
    UNDO_MODE m_mode;
    void** m_out;
    DUndoFrame* m_frame = nullptr; // the frame this scope made, until handed on
    UNDO_MODE m_givenMode;
    size_t m_mark = 0; // steps the caller's frame held when the scope opened
    bool m_exited = false;
    DUndoFrameStep* m_frameStep = nullptr; // mode 4: the step stored in *out
};
