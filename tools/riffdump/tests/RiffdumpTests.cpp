// riffdump through its command line: files it cannot read are named with the reason.
#include "RunTool.h"

namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;

class RiffdumpTest : public tooltest::ToolFolderTest { };

TEST_F(RiffdumpTest, NamesWhyAFileCannotBeRead)
{
    fs::create_directory(m_folder / "folder");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case kCases[] = {
        { "missing.riff", "no such file" },
        { "folder", "is a folder" },
        { "missing/x.riff", "no such file" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const auto run = RunTool("riffdump", { c.path }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "riffdump: " + c.path + ": " + c.reason + "\n");
    }
}

TEST_F(RiffdumpTest, NamesAFileTheUserMayNotRead)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::ofstream(m_folder / "secret.riff") << "RIFF";
    fs::permissions(m_folder / "secret.riff", fs::perms::none);
    const auto run = RunTool("riffdump", { "secret.riff" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "riffdump: secret.riff: permission denied\n");
}

} // namespace
