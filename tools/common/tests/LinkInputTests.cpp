// An input named through a link: in a sticky folder anyone may write to, such as /tmp, no tool
// reads through another user's link (which would put one of this user's private files into
// what the tool writes or prints), as no tool writes through one; the user's own link there is
// read through as anywhere.
#include "SampleInputs.h"

#include <algorithm>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;

// A command reading one input: "IN" in `args` stands for it, `file` is what it reads.
struct Reader {
    const char* tool;
    std::vector<std::string> args;
    const char* file;
};

// One command for each way the tools read their inputs.
const Reader kReaders[] = {
    { "wordtool", { "dump", "IN" }, "doc.doc" },
    { "wordtool", { "import", "IN", "out.doc" }, "text.txt" },
    { "wordtool", { "replay", "doc.doc", "IN" }, "script.txt" },
    { "riffdump", { "IN" }, "doc.doc" },
    { "mftool", { "info", "IN" }, "picture.wmf" },
    { "embedtool", { "new", "--picture", "IN", "out.doc" }, "picture.wmf" },
    { "embedtool", { "list", "IN" }, "note.doc" },
    { "imagetool", { "info", "IN" }, "pixel.bmp" },
    { "imagetool", { "convert", "IN", "out.png" }, "pixel.bmp" },
    { "itemtool", { "info", "IN" }, "pixel.item" },
    { "itemtool", { "import", "--type", "2", "IN", "out.item" }, "pixel.bmp" },
    { "formtool", { "dump", "IN" }, "form.doc" },
    { "querytool", { "dump", "IN" }, "catalog.doc" },
    { "charttool", { "dump", "IN" }, "chart.doc" },
    { "charttool", { "create", "--data", "IN", "out.doc" }, "table.csv" },
    { "colorlib", { "show", "IN" }, "colors.lib" },
    { "spelltool", { "dump", "IN" }, "user.dct" },
    { "dctbuild", { "IN", "out.dct" }, "words.txt" },
    { "dbtool", { "schema", "IN" }, "sample.mdb" },
};

// What the readers above write.
const char* const kOutputs[] = { "out.doc", "out.png", "out.item", "out.dct" };

class LinkInput : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        tooltest::MakeSampleInputs(m_folder);
        if (HasFatalFailure())
            return;
        // The files move to a folder of their own, as private files in a home would be.
        fs::create_directory(m_folder / "kept");
        for (const Reader& r : kReaders)
            if (fs::exists(m_folder / r.file))
                fs::rename(m_folder / r.file, m_folder / "kept" / r.file);
    }

    static std::vector<std::string> With(const Reader& r, const std::string& input)
    {
        std::vector<std::string> args = r.args;
        std::replace(args.begin(), args.end(), std::string("IN"), input);
        return args;
    }
};

TEST_F(LinkInput, NoToolReadsThroughAnotherUsersLinkInASharedFolder)
{
    const uid_t other = geteuid() + 4242;
    fs::create_symlink("kept/text.txt", m_folder / "probe");
    if (lchown((m_folder / "probe").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    fs::remove(m_folder / "probe");
    fs::permissions(m_folder, fs::perms::all | fs::perms::sticky_bit);
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(std::string(r.tool) + " " + r.args[0]);
        // What the tool does with the file itself, from its own folder.
        const auto direct = RunTool(r.tool, With(r, std::string("kept/") + r.file), m_folder);
        for (const char* name : kOutputs)
            fs::remove(m_folder / name);
        for (const uid_t owner : { other, geteuid() }) {
            const std::string link = std::string("linked") + fs::path(r.file).extension().string();
            fs::create_symlink(std::string("kept/") + r.file, m_folder / link);
            ASSERT_EQ(lchown((m_folder / link).c_str(), owner, static_cast<gid_t>(-1)), 0);
            const auto run = RunTool(r.tool, With(r, link), m_folder);
            if (owner == other) {
                EXPECT_EQ(run.status, 1) << run.err;
                EXPECT_NE(run.err.find(link), std::string::npos) << run.err;
                EXPECT_NE(run.err.find("the link is another user's, in a shared folder"), std::string::npos)
                    << run.err;
                EXPECT_EQ(run.out, "");
            } else {
                EXPECT_EQ(run.status, direct.status) << run.err;
            }
            for (const char* name : kOutputs) {
                EXPECT_TRUE(owner != other || !fs::exists(m_folder / name)) << name;
                fs::remove(m_folder / name);
            }
            fs::remove(m_folder / link);
        }
    }
}

} // namespace
