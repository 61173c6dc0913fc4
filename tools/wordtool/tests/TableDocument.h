// The small document the table edits start from.
#pragma once

#include "RunTool.h"

#include <filesystem>

namespace tooltest {

// d.wdc in `folder`: "Before", a table of two rows and two columns holding a, b, c and d, "After".
inline ToolRun MakeTableDocument(const std::filesystem::path& folder)
{
    return RunTool("wordtool",
        { "new", "d.wdc", "--text", "Before", "--table", "2x2", "--cell", "a", "--cell", "b", "--cell", "c",
            "--cell", "d", "--text", "After" },
        folder);
}

} // namespace tooltest
