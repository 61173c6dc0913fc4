// spelltool: how text splits into words, the UTF-8 and OEM round trip, and the tool run over the
// library it loads beside itself: its answers, its messages and its exit codes.
#include "OemText.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> out;
    ForEachWord(text, [&](std::string_view w) { out.emplace_back(w); });
    return out;
}

TEST(SpellToolWords, Table)
{
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        { "The dog's bone.", { "The", "dog's", "bone" } },
        { "it\xE2\x80\x99s 'quoted' words'", { "it\xE2\x80\x99s", "quoted", "words" } },
        { "well-known x2y 42", { "well", "known", "x", "y" } },
        { "caf\xC3\xA9 na\xC3\xAFve", { "caf\xC3\xA9", "na\xC3\xAFve" } },
        { "em\xE2\x80\x94"
          "dash",
            { "em", "dash" } },
        { "", {} },
        { "\xFF\xFE bad bytes", { "bad", "bytes" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text), c.want);
    }
}

// Text read in pieces is split only where no word can go on: never inside a word, an
// apostrophe or a UTF-8 sequence.
TEST(SpellToolWords, WholeWordsEnd)
{
    struct Case {
        const char* text;
        size_t want;
    };
    const Case cases[] = {
        { "cats and dogs", 9 },
        { "cats and dogs.", 14 },
        { "dog'", 0 },
        { "one dog'", 4 },
        { "caf\xC3", 0 },
        { "x caf\xC3\xA9", 2 },
        { "it\xE2\x80", 0 },
        { "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WholeWordsEnd(c.text), c.want);
    }
}

TEST(SpellToolWords, OemRoundTrip)
{
    EXPECT_EQ(Utf8ToOem("caf\xC3\xA9"), "caf\x82");
    EXPECT_EQ(Utf8ToOem("it\xE2\x80\x99s"), "it's");
    EXPECT_EQ(Utf8ToOem("\xE2\x82\xAC"), "?"); // no OEM form
    EXPECT_EQ(OemToUtf8("Z\x81rich"), "Z\xC3\xBCrich");
}

class SpellTool : public tooltest::ToolTest { };

TEST_F(SpellTool, ChecksSuggestsAddsAndOptimises)
{
    const std::string user = Path("1.dct");
    EXPECT_EQ(Tool("add " + user + " cats hats mats zorblax").out,
        "added cats\nadded hats\nadded mats\nadded zorblax\n");
    EXPECT_EQ(Tool("check " + user, "Cats and zorblaxes, hats; mats'\n").out, "and\nzorblaxes\n");
    EXPECT_EQ(Tool("suggest " + user + " zorblaks").out.substr(0, 8), "ZORBLAX\n");
    EXPECT_EQ(Tool("optimize " + user).out, "Optimization complete! 4 words\n");
    EXPECT_EQ(Tool("dump " + user).out, "CATS\nHATS\nMATS\nZORBLAX\n");
    EXPECT_EQ(Tool("optimize " + user).out, "The dictionary already is optimized!\n");
    EXPECT_EQ(Tool("phonemes are").out, "are AAr\n");
}

// A character the alphabet cannot hold (or without an OEM form at all, which became "?") was
// read as an A: cāt, hōusē and αβ passed as CAT, HOUSE and AA.
TEST_F(SpellTool, WordsWithCharactersNoDictionaryHoldsAreMisspelt)
{
    const std::string user = Path("user.dct");
    ASSERT_EQ(Tool("add " + user + " cat house aa").code, 0);
    const ToolResult check
        = Tool("check " + user, "cat c\xC4\x81t house h\xC5\x8Dus\xC4\x93 aa \xCE\xB1\xCE\xB2\n");
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, "c\xC4\x81t\nh\xC5\x8Dus\xC4\x93\n\xCE\xB1\xCE\xB2\n");

    // A check splits words at hyphens and reads apostrophes only between letters: "'tis" and
    // "mother-in-law" would be stored and never found.
    const ToolResult add
        = Tool("add " + user + " c\xC4\x81t dog 12 cat mother-in-law \\'tis dogs\\' o\\'clock");
    EXPECT_EQ(add.code, 1);
    EXPECT_EQ(add.out, "added dog\nadded o'clock\n");
    EXPECT_EQ(add.err,
        "spelltool: not added c\xC4\x81t: it has a character no dictionary can hold\n"
        "spelltool: not added 12: it has a character no dictionary can hold\n"
        "spelltool: not added cat: already known\n"
        "spelltool: not added mother-in-law: no check would find it: text is checked as the words mother, "
        "in, "
        "law\n"
        "spelltool: not added 'tis: no check would find it: text is checked as the word tis\n"
        "spelltool: not added dogs': no check would find it: text is checked as the word dogs\n");
    EXPECT_EQ(Tool("check " + user, "o'clock 'tis\n").out, "tis\n");
}

TEST_F(SpellTool, HelpAndUsage)
{
    const ToolResult help = Tool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: spelltool check", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    for (const char* bad : { "", "frobnicate", "check", "add only-a-name.dct" }) {
        SCOPED_TRACE(bad);
        const ToolResult usage = Tool(bad);
        EXPECT_EQ(usage.code, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_NE(usage.err.find("usage: spelltool"), std::string::npos) << usage.err;
    }
    EXPECT_EQ(Tool("frobnicate").err.rfind("spelltool: unknown command frobnicate\n", 0), 0u);
    // What check prints, and the dictionaries there are to name.
    for (const char* fact : { "prints each word that no DICT holds", "Dictionaries beside this program:" })
        EXPECT_NE(help.out.find(fact), std::string::npos) << fact;
}

// A full disk behind standard output is an error, with its reason, for every command that prints.
TEST_F(SpellTool, FailedWritesToStandardOutputAreErrors)
{
    const std::string user = Path("user.dct");
    ASSERT_EQ(Tool("add " + user + " cats").code, 0);
    const std::vector<std::string> commands = { "--help", "dump " + user, "check " + user, "phonemes cat",
        "suggest " + user + " catz", "add " + user + " dogs" };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ToolResult r = Tool(command + " > /dev/full", "zorblax\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("spelltool: cannot write to standard output: the disk is full (no space left)"),
            std::string::npos)
            << r.err;
    }
}

TEST_F(SpellTool, MessagesGiveTheReason)
{
    std::filesystem::create_directories(Path("folder.dct"));
    ASSERT_EQ(Tool("add " + Path("user.dct") + " cats").code, 0);
    auto cut = testkit::ReadWhole<std::vector<uint8_t>>(Path("user.dct"));
    cut.resize(100);
    WriteFile(Path("cut.dct"), cut);
    // The library's limit, short of the system's: a path of short names longer than 260 bytes.
    std::string deep = m_dir.string();
    while (deep.size() <= 260)
        deep += "/folder";
    std::filesystem::create_directories(deep);
    struct Case {
        std::string command;
        std::string err;
    };
    const Case cases[] = {
        { "dump " + Path("missing.dct"), "cannot read dictionary " + Path("missing.dct") + ": no such file" },
        { "dump " + Path("folder.dct"), "cannot read dictionary " + Path("folder.dct") + ": is a folder" },
        { "check " + Path("missing.dct"),
            "cannot open dictionary " + Path("missing.dct") + ": no such file" },
        { "add " + Path("folder.dct") + " cats",
            "cannot open user dictionary " + Path("folder.dct") + ": is a folder" },
        { "add " + Path("no/such/user.dct") + " cats",
            "cannot open user dictionary " + Path("no/such/user.dct") + ": no such folder" },
        { "dump " + Path("cut.dct"),
            "cannot read dictionary " + Path("cut.dct")
                + ": damaged: not a dictionary, shorter than its header says, or linking past its last "
                  "node" },
        { "check " + Path("cut.dct"),
            "cannot open dictionary " + Path("cut.dct")
                + ": damaged: not a dictionary, shorter than its header says, or linking past its last "
                  "node" },
        { "add " + deep + "/user.dct cats",
            "cannot open user dictionary " + deep
                + "/user.dct: the spelling library takes no path longer than 260 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolResult r = Tool(c.command, "");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "spelltool: " + c.err + "\n");
    }
    if (geteuid() != 0) { // permissions do not stop root
        std::filesystem::permissions(Path("user.dct"), std::filesystem::perms::none);
        EXPECT_EQ(Tool("dump " + Path("user.dct")).err,
            "spelltool: cannot read dictionary " + Path("user.dct") + ": permission denied\n");
    }
}

// Each command that reads a dictionary (all but phonemes, as --help lists them) refuses one whose
// last node is one down, which would lose the words past it, and leaves it as it was.
TEST_F(SpellTool, EveryReadingCommandRefusesALastNodeOneDown)
{
    const ToolResult help = Tool("--help");
    const std::string usage = help.out.substr(0, help.out.find('\n'));
    EXPECT_EQ(usage, "usage: spelltool check|suggest|add|dump|optimize|phonemes ...");
    ASSERT_EQ(Tool("add " + Path("user.dct") + " cats dogs").code, 0);
    auto bytes = testkit::ReadWhole<std::vector<uint8_t>>(Path("user.dct"));
    --bytes[69]; // the last node, below 256 in so small a dictionary
    WriteFile(Path("user.dct"), bytes);
    for (const std::string command : { "check", "suggest", "add", "dump", "optimize" }) {
        const std::string args = command == "suggest" ? " cts" : command == "add" ? " mice" : "";
        const ToolResult r = Tool(command + " " + Path("user.dct") + args, "cats");
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_NE(r.err.find("linking past its last node"), std::string::npos) << command << ": " << r.err;
    }
    EXPECT_EQ(testkit::ReadWhole<std::vector<uint8_t>>(Path("user.dct")), bytes);
}

// A dictionary that cannot be written whole is not made at all, and nothing is left in the way
// of the next add: before, a cut file made every later add fail.
TEST_F(SpellTool, AFailedAddLeavesNoNewDictionary)
{
    const std::string user = Path("user.dct");
    // A file size limit of 512 bytes: the made dictionary (1586 bytes) cannot be written.
    const ToolResult limited = Shell("trap '' XFSZ; ulimit -f 1; " + ToolPath() + " add " + user + " cats");
    EXPECT_EQ(limited.code, 1);
    EXPECT_EQ(limited.err,
        "spelltool: cannot make user dictionary " + user + ": the disk is full (no space left)\n");
    EXPECT_EQ(Listing(), std::vector<std::string> {});
    EXPECT_EQ(Tool("add " + user + " cats").out, "added cats\n");

    // Made, but no word went in: the empty dictionary is not left behind.
    const std::string other = Path("other.dct");
    const ToolResult known = Tool("add " + other + " x 12");
    EXPECT_EQ(known.code, 1);
    EXPECT_FALSE(std::filesystem::exists(other));
}

// The progress shown only runs forward, and reaches its end when the optimisation succeeds.
TEST_F(SpellTool, OptimizeProgressRunsForwardToItsEnd)
{
    const std::string user = Path("user.dct");
    std::string words;
    for (char a = 'a'; a <= 'z'; ++a)
        for (const char* ending : { "ats", "ogs", "ix" })
            words += std::string(" ") + a + ending;
    ASSERT_EQ(Tool("add " + user + words).code, 0);
    const ToolResult run = Tool("optimize " + user);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<int> shown;
    for (size_t at = 0; (at = run.err.find("optimizing", at)) != std::string::npos; at += 10)
        shown.push_back(std::stoi(run.err.substr(at + 10)));
    ASSERT_GT(shown.size(), 5u) << run.err;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << run.err;
    EXPECT_EQ(shown.back(), 100) << run.err;
}

// The new file is in place but its folder could not be synced (strace fails the syncs of the
// folder alone): the change may not survive a power cut, and the tool says so as every writer
// does, in the system's words, with status 1.
TEST_F(SpellTool, AFailedFolderSyncIsAnError)
{
    const std::string user = Path("user.dct");
    ASSERT_EQ(Tool("add " + user + " cats").code, 0);
    struct Write {
        std::string arguments;
        std::string out;
    };
    const Write writes[] = {
        { "add " + user + " dogs", "added dogs\n" },
        { "optimize " + user, "" },
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.arguments);
        const ToolResult run
            = Shell(Strace("-f -o /dev/null -P " + m_dir.string() + " -e inject=fsync:error=EIO") + ToolPath()
                + " " + w.arguments);
        if (run.code == 127)
            GTEST_SKIP() << "strace cannot run here";
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_EQ(run.out, w.out);
        EXPECT_NE(run.err.find("spelltool: " + user
                      + ": written, but its folder could not be synced: Input/output error\n"),
            std::string::npos)
            << run.err;
    }
    EXPECT_EQ(Tool("dump " + user).out, "CATS\nDOGS\n");
    EXPECT_EQ(Tool("optimize " + user).out, "The dictionary already is optimized!\n");
}

TEST_F(SpellTool, DumpOpensTheDictionaryForReadingOnly)
{
    const std::string user = Path("user.dct");
    ASSERT_EQ(Tool("add " + user + " cats dogs").code, 0);
    const std::string trace = Path("trace.txt");
    const ToolResult traced
        = Shell(Strace("-f -e trace=open,openat -o " + trace) + ToolPath() + " dump " + user);
    if (traced.code == 127 || !std::filesystem::exists(trace))
        GTEST_SKIP() << "strace cannot run here";
    EXPECT_EQ(traced.out, "DOGS\nCATS\n"); // stored order: a new letter enters its group first
    std::ifstream lines(trace);
    int opens = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(user) == std::string::npos)
            continue;
        ++opens;
        EXPECT_NE(line.find("O_RDONLY"), std::string::npos) << line;
    }
    EXPECT_GT(opens, 0);
}

size_t ChildPeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<size_t>(usage.ru_maxrss);
}

// Checking reads its input a piece at a time: 32 MiB of text takes no more memory than 1 MiB.
TEST_F(SpellTool, CheckStreamsItsInput)
{
    const std::string user = Path("user.dct");
    ASSERT_EQ(Tool("add " + user + " cats").code, 0);
    const std::string line = "cats zorblax caf\xC3\xA9 it\xE2\x80\x99s dog's\n";
    const auto writeText = [&](const std::string& name, size_t mebibytes) {
        std::ofstream text(Path(name), std::ios::binary);
        size_t lines = 0;
        for (; lines * line.size() < (mebibytes << 20); ++lines)
            text << line;
        return lines;
    };
    writeText("small.txt", 1);
    const size_t lines = writeText("large.txt", 32);
    // ru_maxrss of the children is the largest any of them reached, so the small run goes first.
    const std::string check = ToolPath() + " check " + user + " < ";
    ASSERT_EQ(Shell(check + Path("small.txt") + " > " + Path("small.out")).code, 0);
    const size_t smallPeak = ChildPeakKilobytes();
    ASSERT_EQ(Shell(check + Path("large.txt") + " > " + Path("large.out")).code, 0);
    const size_t largePeak = ChildPeakKilobytes();
    EXPECT_LT(largePeak, smallPeak + 8 * 1024) << smallPeak << " KiB for 1 MiB";

    // Every word is found at every place, also where a piece of the input ends inside it.
    std::ifstream out(Path("large.out"));
    const std::vector<std::string> want = { "zorblax", "caf\xC3\xA9", "it\xE2\x80\x99s", "dog's" };
    size_t n = 0;
    for (std::string word; std::getline(out, word); ++n)
        ASSERT_EQ(word, want[n % want.size()]) << "word " << n;
    EXPECT_EQ(n, lines * want.size());
}

} // namespace
