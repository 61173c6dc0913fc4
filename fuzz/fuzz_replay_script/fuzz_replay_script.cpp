// Reads arbitrary text as a wordtool replay script. A script that is read holds only steps
// within the bounds the tool documents, on the lines they came from; one that is not names
// the line it stopped at.
#include "ReplayScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

bool Sound(const wordtool::ReplayStep& step, int lines)
{
    using Kind = wordtool::ReplayStep::Kind;
    if (!Within(step.line, 1, lines) || !Within(step.count, 1, 100000))
        return false;
    switch (step.kind) {
    case Kind::Type:
        return !step.text.empty();
    case Kind::Key:
        return step.key > 0 && step.key < 256;
    case Kind::Click:
    case Kind::DoubleClick:
    case Kind::Drag:
        return Within(step.x, 0, 32767) && Within(step.y, 0, 32767) && Within(step.toX, 0, 32767)
            && Within(step.toY, 0, 32767);
    case Kind::Undo:
    case Kind::Redo:
    case Kind::Cut:
    case Kind::Copy:
    case Kind::Paste:
    case Kind::Bold:
    case Kind::Italic:
    case Kind::Underline:
        return true;
    case Kind::Replace:
        return !step.text.empty();
    case Kind::Font:
        return !step.text.empty() && step.text.size() <= 31;
    case Kind::Size:
        return Within(step.height, 1, 1000);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wordtool::ReplayScript script = wordtool::ParseReplayScript(text);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    int previous = 0;
    for (const wordtool::ReplayStep& step : script.steps) {
        if (!Sound(step, lines) || step.line <= previous)
            std::abort();
        previous = step.line;
    }
    if (!script.error.empty() && script.error.rfind("line ", 0) != 0)
        std::abort();
    return 0;
}
