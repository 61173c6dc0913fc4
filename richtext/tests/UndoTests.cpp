// The undo core: where each mode sends steps and frames, nested scopes, the frame's points,
// and the mended paths (mode 4 without somewhere to put the step, scopes left without Exit).
#include "TestHost.h"

#include <jvword32/DPoint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step that notes its replays in a shared log and its deletion.
struct LoggingStep : DUndoStep {
    LoggingStep(std::string name, std::vector<std::string>& log, const DPoint* point = nullptr)
        : DUndoStep(point)
        , m_name(std::move(name))
        , m_log(log)
    {
    }
    ~LoggingStep() override { m_log.push_back("delete " + m_name); }
    int DoUndo() override
    {
        m_log.push_back("undo " + m_name);
        return 1;
    }
    int DoRedo() override
    {
        m_log.push_back("redo " + m_name);
        return 1;
    }
    std::string m_name;
    std::vector<std::string>& m_log;
};

class UndoTest : public testing::Test {
protected:
    std::vector<std::string> m_log;
    testhost::Flow m_flow;
};

} // namespace

TEST_F(UndoTest, ModesZeroAndOneDeleteEveryStep)
{
    for (UNDO_MODE mode : { UNDO_NONE, UNDO_KEEP }) {
        DUndoState scope(mode, nullptr, "x");
        scope.Add(new LoggingStep("a", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 1);
    }
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete a", "delete a" }));
    EXPECT_TRUE(m_flow.frames.empty());
}

TEST_F(UndoTest, ModeTwoNeedsAViewAndModeFiveFallsBackToTheFlow)
{
    {
        DUndoState scope(UNDO_ACTION, nullptr, "x");
        scope.Add(new LoggingStep("no flow", m_log));
        EXPECT_EQ(scope.Exit(nullptr, 1), 0);
    }
    {
        DUndoState scope(UNDO_ACTION, nullptr, "x");
        scope.Add(new LoggingStep("no view", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 0);
    }
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete no flow", "delete no view" }));
    void* out = nullptr;
    {
        DUndoState scope(UNDO_OR_FLOW, &out, "Five");
        scope.Add(new LoggingStep("kept", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 1);
    }
    ASSERT_EQ(m_flow.frames.size(), 1u);
    EXPECT_STREQ(m_flow.frames[0]->GetName(), "Five");
    {
        DUndoState scope(UNDO_OR_FLOW, nullptr, "x");
        scope.Add(new LoggingStep("null out", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 0);
    }
    testhost::View view;
    view.AttachWord(&m_flow, 0, nullptr);
    {
        DUndoState scope(UNDO_ACTION, nullptr, "To the view");
        scope.Add(new LoggingStep("v", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 1);
    }
    ASSERT_EQ(view.frames.size(), 1u);
    EXPECT_EQ(view.frames[0]->GetStepCount(), 1);
}

TEST_F(UndoTest, NestedFailureRemovesOnlyItsOwnSteps)
{
    void* out = nullptr;
    DUndoState outer(UNDO_AS_STEP, &out, "outer");
    outer.Add(new LoggingStep("first", m_log));
    {
        DUndoState inner(outer.GetMode(), outer.GetHolder(), "inner");
        inner.Add(new LoggingStep("second", m_log));
        inner.Add(new LoggingStep("third", m_log));
        EXPECT_EQ(inner.Exit(&m_flow, 0), 1);
    }
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete third", "delete second" }));
    outer.Exit(&m_flow, 1);
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    EXPECT_EQ(step->GetFrame()->GetStepCount(), 1);
}

TEST_F(UndoTest, UndoRunsLastFirstAndRedoFirstFirst)
{
    void* out = nullptr;
    {
        DUndoState scope(UNDO_AS_STEP, &out, "order");
        scope.Add(new LoggingStep("a", m_log));
        scope.Add(new LoggingStep("b", m_log));
        scope.Exit(&m_flow, 1);
    }
    std::unique_ptr<DUndoStep> step(static_cast<DUndoStep*>(out));
    step->DoUndo();
    step->DoRedo();
    step.reset();
    EXPECT_EQ(
        m_log, (std::vector<std::string> { "undo b", "undo a", "redo a", "redo b", "delete b", "delete a" }));
}

TEST_F(UndoTest, FirstPointOfferedIsTheUndoPointAndExitsPointReplacesRedo)
{
    m_flow.AddParagraph("abcdef");
    DPoint head = m_flow.GetCaretPosition();
    head.GoToHead();
    DPoint two = head;
    two += 2;
    DPoint four = head;
    four += 4;
    void* out = nullptr;
    DUndoState scope(UNDO_AS_STEP, &out, "points", &two);
    scope.Add(new LoggingStep("a", m_log, &four));
    scope.Exit(&m_flow, 1, &head);
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    EXPECT_TRUE(*step->GetFrame()->GetUndoPoint() == two);
    EXPECT_TRUE(*step->GetFrame()->GetRedoPoint() == head);
    step->DoUndo();
    EXPECT_TRUE(m_flow.GetCaretPosition() == two);
}

TEST_F(UndoTest, NameSurvivesTheCallersStringAndMayBeNull)
{
    void* out = nullptr;
    {
        std::string name = "Temporary";
        DUndoState scope(UNDO_AS_STEP, &out, name.c_str());
        name.assign("overwritten");
        scope.Exit(&m_flow, 1);
    }
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    EXPECT_STREQ(step->GetFrame()->GetName(), "Temporary");
    DUndoFrame unnamed(nullptr);
    EXPECT_EQ(unnamed.GetName(), nullptr);
    EXPECT_EQ(unnamed.Undo(), 1); // no points: no caret move
}

TEST_F(UndoTest, MissingHoldersRecordNothingInsteadOfCrashing)
{
    {
        DUndoState scope(UNDO_AS_STEP, nullptr, "no out");
        scope.Add(new LoggingStep("a", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 1);
    }
    void* empty = nullptr;
    {
        DUndoState scope(UNDO_APPEND, &empty, "no frame");
        scope.Add(new LoggingStep("b", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 1), 1);
    }
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete a", "delete b" }));
}

TEST_F(UndoTest, FailedModeFourKeepsTheStepUsable)
{
    void* out = nullptr;
    {
        DUndoState scope(UNDO_AS_STEP, &out, "failed");
        scope.Add(new LoggingStep("a", m_log));
        EXPECT_EQ(scope.Exit(&m_flow, 0), 1);
    }
    ASSERT_NE(out, nullptr);
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    EXPECT_EQ(step->GetFrame(), nullptr);
    EXPECT_EQ(step->DoUndo(), 0);
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete a" }));
}

TEST_F(UndoTest, ScopeLeftWithoutExitDropsWhatItRecorded)
{
    {
        DUndoState scope(UNDO_ACTION, nullptr, "refused");
        scope.Add(new LoggingStep("own", m_log));
    }
    void* out = nullptr;
    DUndoState outer(UNDO_AS_STEP, &out, "outer");
    outer.Add(new LoggingStep("kept", m_log));
    {
        DUndoState inner(outer.GetMode(), outer.GetHolder(), "inner");
        inner.Add(new LoggingStep("appended", m_log));
    }
    outer.Exit(&m_flow, 1);
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    EXPECT_EQ(step->GetFrame()->GetStepCount(), 1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "delete own", "delete appended" }));
}
