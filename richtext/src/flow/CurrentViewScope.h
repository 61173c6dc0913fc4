// Making a view the current one of the flows it shows for a scope: laying out, drawing or sizing
// a flow in a view reads that view's records, in the flow and in its tables' cells alike. Defined
// in view/CurrentViewScope.cpp, beside the view it reads.
#pragma once

#include <vector>

class DProcessor;
class DWord;

namespace richtext {

// Makes `view` the current view of every flow it shows (a table shows a flow per cell) and puts
// back, when the scope ends, each flow's own view from before.
class CurrentViewScope {
public:
    explicit CurrentViewScope(DProcessor& view);
    ~CurrentViewScope();
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

private:
    struct Saved {
        DWord* flow;
        DProcessor* view;
    };
    std::vector<Saved> m_saved;
};

} // namespace richtext
