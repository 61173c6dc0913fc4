// Every writer of the tools under a failed write (a full disk), a failed sync and a failed
// rename: the tool ends with status 1 and a message that names the user's file, never on an
// uncaught exception or a signal; the old file stays as it was and nothing is left beside it.
// The disk fills through the file size limit; syncs and renames fail through strace's fault
// injection, so the tools run as built. Each also refuses, with the reason, an output it may
// not replace.
#include "PixelBmp.h"
#include "RunTool.h"

#include <testkit/FileMark.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testkit::ReadWhole;
using tooltest::kPixelBmp;
using tooltest::RunProgram;
using tooltest::RunTool;

struct Writer {
    const char* tool;
    std::vector<std::string> args;
    std::string out; // the file it writes, relative to the folder
    const char* old = nullptr; // a file of the folder the old output is a copy of; else a text
    bool outExists = true; // false for a writer that refuses to replace (the old output is none)
    std::string named = {}; // what its message names; the output when empty
};

const Writer kWriters[] = {
    { "querytool", { "sample", "out.qdoc" }, "out.qdoc" },
    { "querytool", { "generate", "catalog.qdoc", "ListItems", "out.pl" }, "out.pl" },
    { "formtool", { "sample", "out.form" }, "out.form" },
    { "formtool", { "copy", "form.form", "out.form" }, "out.form" },
    { "formtool", { "html", "form.form", "out.html" }, "out.html" },
    { "itemtool", { "import", "--type", "2", "pixel.bmp", "out.item" }, "out.item" },
    { "itemtool", { "import", "--type", "1", "chart.emf", "out.item" }, "out.item" },
    { "itemtool", { "export", "pixel.item", "out.bmp" }, "out.bmp" },
    { "itemtool", { "draw", "pixel.item", "out.png" }, "out.png" },
    { "imagetool", { "convert", "pixel.bmp", "out.png" }, "out.png" },
    { "imagetool", { "convert", "pixel.bmp", "out.tif" }, "out.tif" },
    { "embedtool", { "new", "--note", "text", "out.doc" }, "out.doc" },
    { "embedtool", { "extract", "note.doc", "out.cfb" }, "out.cfb" },
    { "embedtool", { "pack", "Stream", "pixel.bmp", "out.cfb" }, "out.cfb" },
    { "embedtool", { "render", "note.doc", "out.png" }, "out.png" },
    { "charttool", { "create", "out.chart" }, "out.chart" },
    { "charttool", { "render", "--size", "40x30", "out.png" }, "out.png" },
    { "charttool", { "render", "--size", "40x30", "out.wmf" }, "out.wmf" },
    { "charttool", { "render", "--size", "40x30", "out.emf" }, "out.emf" },
    { "rulertool", { "render", "out.png" }, "out.png" },
    { "zq", { "--screenshot", "out.png" }, "out.png" },
    { "blocksample", { "out.riff" }, "out.riff" },
    { "wordtool", { "new", "out.riff", "--text", "words" }, "out.riff" },
    { "spelltool", { "add", "out.dct", "dogs" }, "out.dct", "user.dct", true, "not added dogs" },
    { "dbtool", { "import", "sample.mdb", "--library", "lib" }, "lib/sample", nullptr, false, "sample" },
};

struct Failure {
    const char* name;
    const char* script; // runs "$0" "$@", the tool and its arguments, and prints its status last
    std::vector<std::string> reasons; // the message gives one of these
};

// The status goes last on the output: the tool's messages pass through a pipe, which the file
// size limit does not hold, to the collected output.
const Failure kFailures[] = {
    { "a full disk", "{ (trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\") 2>&1; echo \"status $?\"; } | cat",
        { "space", "full", "too large" } },
    { "a failed sync",
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o /dev/null "
        "-e inject=fsync,fdatasync:error=EIO \"$0\" \"$@\" 2>&1; echo \"status $?\"",
        { "nput/output error" } },
    { "a failed rename",
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o /dev/null "
        "-e inject=rename,renameat,renameat2,linkat:error=EIO \"$0\" \"$@\" 2>&1; echo \"status $?\"",
        { "nput/output error" } },
};

class WriterFailureTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        std::ofstream(m_folder / "pixel.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPixelBmp), sizeof kPixelBmp);
        fs::create_directory(m_folder / "lib");
        fs::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", m_folder / "sample.mdb");
        const std::vector<std::vector<std::string>> inputs = {
            { "querytool", "sample", "catalog.qdoc" },
            { "formtool", "sample", "form.form" },
            { "itemtool", "import", "--type", "2", "pixel.bmp", "pixel.item" },
            { "charttool", "render", "--size", "40x30", "chart.emf" },
            { "embedtool", "new", "--note", "text", "note.doc" },
            { "spelltool", "add", "user.dct", "cats" },
        };
        for (const auto& input : inputs) {
            const auto run = RunTool(input[0], { input.begin() + 1, input.end() }, m_folder);
            ASSERT_EQ(run.status, 0) << input[0] << ": " << run.err;
        }
    }

    // Puts the writer's old output in place, a copy of its old file or a text, and answers it.
    std::string WriteOld(const Writer& w) const
    {
        const fs::path out = m_folder / w.out;
        if (w.old)
            fs::copy_file(m_folder / w.old, out, fs::copy_options::overwrite_existing);
        else
            std::ofstream(out) << "old contents";
        return ReadWhole(out);
    }

    // Whether a writer's message names the file it was to write, or what it names it by.
    static bool NamesItsOutput(const Writer& w, const std::string& err)
    {
        return err.find(w.out) != std::string::npos
            || (!w.named.empty() && err.find(w.named) != std::string::npos);
    }

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            names.insert(entry.path().lexically_relative(m_folder).string());
        return names;
    }
};

TEST_F(WriterFailureTest, KeepsTheOldFileAndSaysWhy)
{
    const bool traced
        = RunProgram("/bin/sh", { "sh", "-c", "strace -f -o /dev/null true" }, m_folder).status == 0;
    for (const Failure& failure : kFailures) {
        if (!traced && std::string_view(failure.script).find("strace") != std::string_view::npos)
            continue;
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0] << " under " << failure.name);
            const fs::path out = m_folder / w.out;
            const std::string old = w.outExists ? WriteOld(w) : std::string();
            const std::set<std::string> before = Entries();

            std::vector<std::string> argv { "sh", "-c", failure.script,
                std::string(TOOL_BIN_DIR) + "/" + w.tool };
            argv.insert(argv.end(), w.args.begin(), w.args.end());
            const std::string said = RunProgram("/bin/sh", argv, m_folder).out;
            const size_t status = said.rfind("status ");
            ASSERT_NE(status, std::string::npos) << said;
            EXPECT_EQ(said.substr(status), "status 1\n") << said;
            EXPECT_NE(said.find(w.named.empty() ? w.out : w.named), std::string::npos) << said;
            // The cause, not what a writer said of a temporary that had no name.
            EXPECT_TRUE(std::any_of(failure.reasons.begin(), failure.reasons.end(),
                [&said](const std::string& reason) { return said.find(reason) != std::string::npos; }))
                << said;
            EXPECT_EQ(said.find("." + std::string(w.tool) + "-"), std::string::npos)
                << "names a temporary: " << said;
            EXPECT_EQ(fs::exists(out), w.outExists);
            EXPECT_EQ(w.outExists ? ReadWhole(out) : std::string(), old);
            EXPECT_EQ(Entries(), before);
        }
    }
}

// The folder's sync after the rename fails (strace fails the syncs of the output's folder
// alone): the new file is in place, and every writer says so alike, in the system's words, with
// status 1, never as a file it could not write.
TEST_F(WriterFailureTest, EveryWriterReportsAFailedFolderSyncAlike)
{
    if (RunProgram("/bin/sh", { "sh", "-c", "strace -f -o /dev/null true" }, m_folder).status != 0)
        GTEST_SKIP() << "strace cannot run here";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0]);
        const fs::path out = m_folder / w.out;
        const std::string old = w.outExists ? WriteOld(w) : std::string();
        const std::string script
            = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o /dev/null -P "
            + fs::canonical(out.parent_path()).string()
            + " -e inject=fsync,fdatasync:error=EIO \"$0\" \"$@\" 2>&1; echo \"status $?\"";
        std::vector<std::string> argv { "sh", "-c", script, std::string(TOOL_BIN_DIR) + "/" + w.tool };
        argv.insert(argv.end(), w.args.begin(), w.args.end());
        const std::string said = RunProgram("/bin/sh", argv, m_folder).out;
        const size_t status = said.rfind("status ");
        ASSERT_NE(status, std::string::npos) << said;
        EXPECT_EQ(said.substr(status), "status 1\n") << said;
        EXPECT_TRUE(NamesItsOutput(w, said)) << said;
        EXPECT_NE(said.find(": written, but its folder could not be synced: Input/output error\n"),
            std::string::npos)
            << said;
        EXPECT_EQ(said.find("cannot write"), std::string::npos) << said;
        EXPECT_TRUE(fs::exists(out));
        EXPECT_NE(ReadWhole(out), old);
    }
}

// What no writer replaces: each refuses it, saying why, and leaves it as it was. The tools'
// replacement and the kernel's share the rule: a pipe is no regular file, a file with no write
// bit is read-only (to the superuser too), and a loop of links leads nowhere.
TEST_F(WriterFailureTest, RefusesWhatItMayNotReplace)
{
    enum class Kind { Pipe, ReadOnly, Loop };
    struct Refusal {
        Kind kind;
        const char* says;
    };
    const Refusal kRefusals[] = {
        { Kind::Pipe, "not a regular file" },
        { Kind::ReadOnly, "permission denied" },
        { Kind::Loop, "too many levels of symbolic links" },
    };
    for (const Refusal& refusal : kRefusals) {
        for (const Writer& w : kWriters) {
            if (!w.outExists)
                continue;
            SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0] << ", told " << refusal.says);
            const fs::path out = m_folder / w.out;
            fs::remove(out);
            std::string old;
            if (refusal.kind == Kind::Pipe)
                ASSERT_EQ(mkfifo(out.c_str(), 0644), 0);
            else if (refusal.kind == Kind::Loop)
                fs::create_symlink(out.filename(), out);
            else {
                old = WriteOld(w);
                fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            }
            const std::set<std::string> before = Entries();
            const auto run = RunTool(w.tool, w.args, m_folder);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_TRUE(NamesItsOutput(w, run.err)) << run.err;
            EXPECT_NE(run.err.find(refusal.says), std::string::npos) << run.err;
            EXPECT_TRUE(refusal.kind != Kind::Pipe || fs::is_fifo(out));
            EXPECT_TRUE(refusal.kind != Kind::Loop || fs::is_symlink(out));
            EXPECT_TRUE(refusal.kind != Kind::ReadOnly || ReadWhole(out) == old);
            EXPECT_EQ(Entries(), before);
            fs::remove(out);
        }
    }
}

// A file marked immutable or append-only, which not even the superuser may replace: every writer
// refuses it in the system's words, never as a file of another kind, and leaves it as it was.
TEST_F(WriterFailureTest, RefusesAnImmutableOrAppendOnlyFile)
{
    for (const testkit::FileMark mark : { testkit::FileMark::Immutable, testkit::FileMark::AppendOnly }) {
        for (const Writer& w : kWriters) {
            if (!w.outExists)
                continue;
            SCOPED_TRACE(testing::Message()
                << w.tool << " " << w.args[0] << " over an "
                << (mark == testkit::FileMark::Immutable ? "immutable" : "append-only") << " file");
            const std::string old = WriteOld(w);
            const std::set<std::string> before = Entries();
            const testkit::ScopedFileMark marked(m_folder / w.out, mark);
            if (!marked.IsSet())
                GTEST_SKIP() << "the file system or the user cannot mark a file immutable or append-only";
            const auto run = RunTool(w.tool, w.args, m_folder);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_TRUE(NamesItsOutput(w, run.err)) << run.err;
            EXPECT_NE(
                run.err.find("the file may not be changed (Operation not permitted)"), std::string::npos)
                << run.err;
            EXPECT_EQ(run.err.find("regular file"), std::string::npos) << run.err;
            EXPECT_EQ(ReadWhole(m_folder / w.out), old);
            EXPECT_EQ(Entries(), before);
        }
    }
}

// A full disk (a small one of its own, in a mount namespace that goes with the shell) is worded
// alike by every writer, whichever layer met it, and the old file stays with nothing beside it.
TEST_F(WriterFailureTest, EveryWriterWordsAFullDiskAlike)
{
    fs::create_directory(m_folder / "full");
    for (const Writer& w : kWriters) {
        if (!w.outExists)
            continue;
        SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0]);
        const std::string old = WriteOld(w);
        const std::string out = "full/" + w.out;
        const std::string script = "mount -t tmpfs -o size=64k tmpfs full || exit 99; cp " + w.out + " " + out
            + "; dd if=/dev/zero of=full/filler bs=4k 2>/dev/null; \"$0\" \"$@\" 2>&1; echo \"status $?\"; "
              "rm full/filler; cat "
            + out + "; ls -A full";
        std::vector<std::string> argv { "unshare", "-m", "sh", "-c", script,
            std::string(TOOL_BIN_DIR) + "/" + w.tool };
        for (const std::string& arg : w.args)
            argv.push_back(arg == w.out ? out : arg);
        const auto run = RunProgram("/usr/bin/unshare", argv, m_folder);
        if (run.status != 0)
            GTEST_SKIP() << "a small disk of its own needs the superuser: " << run.out << run.err;
        EXPECT_NE(run.out.find("the disk is full (no space left)"), std::string::npos) << run.out;
        EXPECT_TRUE(NamesItsOutput(w, run.out)) << run.out;
        EXPECT_NE(run.out.find("status 1\n" + old + w.out + "\n"), std::string::npos) << run.out;
    }
}

// A name longer than the file system takes is refused by every writer in the system's words
// (the platform's own for it named a path limit the system does not have), and nothing is made.
TEST_F(WriterFailureTest, EveryWriterGivesTheSystemsReasonForANameTooLong)
{
    const std::string name(300, 'n');
    for (const Writer& w : kWriters) {
        if (!w.outExists)
            continue;
        SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0]);
        const std::string out = name + fs::path(w.out).extension().string();
        std::vector<std::string> args;
        for (const std::string& arg : w.args)
            args.push_back(arg == w.out ? out : arg);
        const std::set<std::string> before = Entries();
        const auto run = RunTool(w.tool, args, m_folder);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(out + ": File name too long"), std::string::npos) << run.err;
        EXPECT_EQ(Entries(), before);
    }
}

// A folder marked immutable or append-only, where a temporary could be made but never renamed
// or removed: every writer refuses it with the folder's own reason and leaves nothing in it.
TEST_F(WriterFailureTest, RefusesAnImmutableOrAppendOnlyFolder)
{
    for (const testkit::FileMark mark : { testkit::FileMark::Immutable, testkit::FileMark::AppendOnly }) {
        for (const Writer& w : kWriters) {
            if (!w.outExists) // a writer of a folder, which it makes in the marked one
                continue;
            SCOPED_TRACE(testing::Message()
                << w.tool << " " << w.args[0] << " in an "
                << (mark == testkit::FileMark::Immutable ? "immutable" : "append-only") << " folder");
            const std::string old = WriteOld(w);
            const std::set<std::string> before = Entries();
            const testkit::ScopedFileMark marked(m_folder, mark);
            if (!marked.IsSet())
                GTEST_SKIP() << "the file system or the user cannot mark a folder immutable or append-only";
            const auto run = RunTool(w.tool, w.args, m_folder);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_TRUE(NamesItsOutput(w, run.err)) << run.err;
            EXPECT_NE(run.err.find("its folder is marked immutable or append-only"), std::string::npos)
                << run.err;
            EXPECT_EQ(ReadWhole(m_folder / w.out), old);
            EXPECT_EQ(Entries(), before);
        }
    }
}

// Another user's link in a sticky folder anyone may write to is refused by every writer with
// one reason, the kernel's, whatever it leads to: none words it from the folder the link names.
TEST_F(WriterFailureTest, EveryWriterGivesOneReasonForAnotherUsersLink)
{
    const uid_t other = geteuid() + 4242;
    fs::create_directory(m_folder / "kept");
    std::ofstream(m_folder / "kept" / "file") << "old";
    fs::create_symlink("kept", m_folder / "probe");
    if (lchown((m_folder / "probe").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    fs::remove(m_folder / "probe");
    fs::permissions(m_folder, fs::perms::all | fs::perms::sticky_bit);
    for (const char* to : { "kept", "kept/file", "kept/missing" }) {
        for (const Writer& w : kWriters) {
            if (!w.outExists)
                continue;
            SCOPED_TRACE(testing::Message() << w.tool << " " << w.args[0] << " through a link to " << to);
            const fs::path out = m_folder / w.out;
            fs::remove(out);
            fs::create_symlink(to, out);
            ASSERT_EQ(lchown(out.c_str(), other, static_cast<gid_t>(-1)), 0);
            const std::set<std::string> before = Entries();
            const auto run = RunTool(w.tool, w.args, m_folder);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_TRUE(NamesItsOutput(w, run.err)) << run.err;
            EXPECT_NE(run.err.find("the link is another user's, in a shared folder"), std::string::npos)
                << run.err;
            EXPECT_EQ(run.err.find("is a folder"), std::string::npos) << run.err;
            EXPECT_EQ(ReadWhole(m_folder / "kept" / "file"), "old");
            EXPECT_EQ(Entries(), before);
            fs::remove(out);
        }
    }
}

} // namespace
