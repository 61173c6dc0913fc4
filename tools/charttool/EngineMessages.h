// What the chart engine tells the user while it draws. The engine says why it will not draw a
// chart in a message box, which has no one to read it on the command line; the tool collects the
// boxes' texts instead and reports them.
#pragma once

#include <string>
#include <vector>

namespace charttool {

class EngineMessages {
public:
    // Collects every message box shown from now on, in place of whatever observed them before.
    EngineMessages();
    // Message boxes go back to standard error, as in any process that does not observe them.
    ~EngineMessages();
    EngineMessages(const EngineMessages&) = delete;
    EngineMessages& operator=(const EngineMessages&) = delete;

    // The texts shown so far, in order, each without the blanks, line breaks and the one pair of
    // double quotes the engine's texts may stand in.
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

} // namespace charttool
