// The small documents the table edits start from.
#pragma once

#include "RunTool.h"

#include <filesystem>
#include <fstream>

namespace tooltest {

// d.wdc in `folder`: "Before", a table of two rows and two columns holding a, b, c and d, "After".
inline ToolRun MakeTableDocument(const std::filesystem::path& folder)
{
    return RunTool("wordtool",
        { "new", "d.wdc", "--text", "Before", "--table", "2x2", "--cell", "a", "--cell", "b", "--cell", "c",
            "--cell", "d", "--text", "After" },
        folder);
}

// d.wdc in `folder`, imported from the n.rtf written there: nested tables as a word processor
// writes them. A table three deep ("Deep") at the top of the first cell of a table two deep
// ("Mid tail" under it; "Mid seven eight" beside it, in a column narrow enough to wrap it), which
// sits at the top of the outer table's first cell ("Outer tail" under it; "Outer B1" beside it).
inline ToolRun MakeNestedTableDocument(const std::filesystem::path& folder)
{
    std::ofstream(folder / "n.rtf", std::ios::binary)
        << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\cellx3000\cellx6000)"
           R"(\pard\intbl\itap3 Deep\nestcell{\*\nesttableprops\trowd\cellx1000\nestrow}{\nonesttables\par})"
           R"(\pard\intbl\itap2 Mid tail\nestcell Mid seven eight\nestcell)"
           R"({\*\nesttableprops\trowd\cellx2000\cellx2500\nestrow}{\nonesttables\par})"
           R"(\pard\intbl Outer tail\cell Outer B1\cell\row})";
    return RunTool("wordtool", { "import", "n.rtf", "d.wdc" }, folder);
}

} // namespace tooltest
