// The engine's tests on the reference host: its pieces under the names the tests use, a flow
// that records every rectangle it erased and a view that records the events it was given.
#pragma once

#include <wordhost/WordHost.h>

#include <vector>

namespace testhost {

using wordhost::Box;
using wordhost::Bullet;
using wordhost::DefaultFormat;
using wordhost::kUnitAscent;
using wordhost::kUnitDescent;
using wordhost::kUnitFace;
using wordhost::LineBreak;
using wordhost::Mark;
using wordhost::Number;
using wordhost::ParagraphFormat;
using wordhost::ReadDocument;
using wordhost::Tab;
using wordhost::Table;
using wordhost::Text;
using wordhost::TextFormat;
using wordhost::UndoHistory;
using wordhost::UnitFormat;
using wordhost::WriteDocument;

// A flow whose cells and copies are of its kind, keeping every rectangle DrawBackground painted.
class Flow : public wordhost::Flow {
public:
    Flow() = default;
    // A copy takes content and settings, not what the flow erased.
    Flow(const Flow& other)
        : wordhost::Flow(other)
    {
    }
    Flow& operator=(const Flow& other)
    {
        wordhost::Flow::operator=(other);
        return *this;
    }
    void DrawBackground(HDC dc, int technology, RECT* rect) override;
    DWord* NewWord() override { return new Flow; }
    DWord* CloneWord() override { return new Flow(*this); }

    std::vector<RECT> erased;
};

// An event a flow reported: the flow and its mask at the time.
struct Event {
    DWord* flow;
    int mask;
};

// A view keeping the events it is given and answering them with `eventAnswer`.
class View : public wordhost::View {
public:
    using wordhost::View::View;
    int DoEventAction(DWord* flow, DPoint*, UNDO_MODE, void**) override;

    std::vector<Event> events;
    int eventAnswer = 1;
};

} // namespace testhost
