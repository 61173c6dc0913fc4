// tlinetool through its command line.
#include "RunTool.h"

namespace {

using tooltest::RunTool;

class TlinetoolTest : public tooltest::ToolFolderTest { };

TEST_F(TlinetoolTest, Placeholder)
{
    const auto run = RunTool("tlinetool", { "--help" }, m_folder);
    EXPECT_EQ(run.status, 0);
}

} // namespace
