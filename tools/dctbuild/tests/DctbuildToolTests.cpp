// dctbuild from the command line: its usage and messages, and outputs that are replaced whole
// or not at all, and only where a regular file (or nothing) stands.
#include <jvspell32/jvspell32.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out, err;
};

class Dctbuild : public testing::Test {
protected:
    void SetUp() override
    {
        static std::mt19937_64 names { std::random_device {}() };
        m_dir = fs::temp_directory_path() / ("dctbuild-" + std::to_string(names()));
        fs::create_directories(m_dir);
        std::ofstream(Path("words.txt")) << "apple\nbanana\ncherry\nzebra\n";
    }
    void TearDown() override
    {
        CloseDictionary();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // A shell command line with dctbuild named first; its output and error are kept apart from
    // the folder under test.
    RunResult Shell(const std::string& command) const
    {
        const std::string out = m_dir.string() + ".out", err = m_dir.string() + ".err";
        const int status = std::system(("(" + command + ") > " + out + " 2> " + err).c_str());
        RunResult run { WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            testkit::ReadWhole(out), testkit::ReadWhole(err) };
        fs::remove(out);
        fs::remove(err);
        return run;
    }
    RunResult Tool(const std::string& arguments) const
    {
        return Shell(std::string(DCTBUILD) + " " + arguments);
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

TEST_F(Dctbuild, HelpUsageAndReasons)
{
    const RunResult help = Tool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: dctbuild WORDLIST OUT.dct [OUT2.dct]\n")) << help.out;
    for (const char* fact :
        { "one word a line", "name OUT2.dct too", "outside the dictionaries'", "over 31 characters" })
        EXPECT_NE(help.out.find(fact), std::string::npos) << fact;
    const RunResult full = Tool("--help > /dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "dctbuild: cannot write to standard output: the disk is full (no space left)\n");
    const RunResult usage = Tool("");
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.err, "usage: dctbuild WORDLIST OUT.dct [OUT2.dct]\n");

    EXPECT_EQ(Tool(Path("missing.txt") + " " + Path("out.dct")).err,
        "dctbuild: cannot read " + Path("missing.txt") + ": no such file\n");
    EXPECT_EQ(Tool(m_dir.string() + " " + Path("out.dct")).err,
        "dctbuild: cannot read " + m_dir.string() + ": is a folder\n");
}

// Only a regular file is replaced: as root, a device such as /dev/null would have been. A link
// is followed to the file it names.
TEST_F(Dctbuild, RefusesToReplaceAnythingButARegularFile)
{
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_directories(Path("folder"));
    std::ofstream(Path("target")) << "keep";
    fs::create_symlink(Path("target"), Path("link"));
    for (const char* name : { "fifo", "folder" }) {
        SCOPED_TRACE(name);
        const RunResult run = Tool(Path("words.txt") + " " + Path(name));
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("dctbuild: cannot write " + Path(name) + ": "), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_EQ(Tool(Path("words.txt") + " " + Path("link")).code, 0);
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(testkit::ReadWhole(Path("target")).rfind("Main Dictionary", 0), 0u);
    // The first output of a pair is not replaced when the second cannot be.
    std::ofstream(Path("first.dct")) << "old";
    EXPECT_EQ(Tool(Path("words.txt") + " " + Path("first.dct") + " " + Path("fifo")).code, 1);
    EXPECT_EQ(testkit::ReadWhole(Path("first.dct")), "old");
    EXPECT_EQ(Listing(),
        (std::vector<std::string> { "fifo", "first.dct", "folder", "link", "target", "words.txt" }));
}

TEST_F(Dctbuild, ReplacesWholeOrNotAtAll)
{
    // Random words, so that the file is longer than the limit below.
    std::mt19937 rng(42);
    std::ofstream list(Path("many.txt"));
    for (int i = 0; i < 300; ++i) {
        std::string word(8, ' ');
        for (char& c : word)
            c = static_cast<char>('a' + rng() % 26);
        list << word << "\n";
    }
    list.close();
    const std::string out = Path("out.dct");
    std::ofstream(out) << "old contents";
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
    // A file size limit of 512 bytes: the dictionary cannot be written, the old file stays.
    const RunResult limited
        = Shell("trap '' XFSZ; ulimit -f 1; " + std::string(DCTBUILD) + " " + Path("many.txt") + " " + out);
    EXPECT_EQ(limited.code, 1);
    EXPECT_NE(limited.err.find("dctbuild: cannot write " + out + ": File too large"), std::string::npos)
        << limited.err;
    EXPECT_EQ(testkit::ReadWhole(out), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string> { "many.txt", "out.dct", "words.txt" }));

    ASSERT_EQ(Tool(Path("words.txt") + " " + out).code, 0);
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Listing(), (std::vector<std::string> { "many.txt", "out.dct", "words.txt" }));
    ASSERT_EQ(OpenDictionary(out.c_str(), 1), 1);
    for (const char* word : { "APPLE", "BANANA", "CHERRY", "ZEBRA" })
        EXPECT_EQ(GoodWord(word), 1) << word;
}

// What the list held and what went in (A, I, CAT, DOG'S), each counted once: one-letter words,
// which a check takes anyway and a dump does not list, apart from the others.
TEST_F(Dctbuild, CountsWhatItStores)
{
    std::ofstream(Path("list.txt")) << "a\nI\ncat\nCat\ncat's\ndog's\nx2\n" << std::string(32, 'z') << "\n";
    const RunResult run = Tool(Path("list.txt") + " " + Path("out.dct"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err,
        "dctbuild: " + Path("list.txt")
            + ": 8 words read; stored: 2 words and 2 of one letter (for suggestions only); 1 possessives "
              "left "
              "to the 'S rule, 1 left out (characters outside the alphabet), 1 left out (over 31 "
              "characters)\n"
              "dctbuild: "
            + Path("out.dct")
            + ": 2 words and 2 of one letter (for suggestions only), 10 trie nodes merged into 10\n");
}

// A hunspell list: its count is no word, each word before "/" is read, and the form is named.
TEST_F(Dctbuild, NamesHunspellsWordAndFlagsFormAndHowItWasRead)
{
    std::ofstream(Path("en.dic")) << "4\ncat/SM\ndog/S\nhouse\nand/or\n";
    const RunResult run = Tool(Path("en.dic") + " " + Path("out.dct"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err,
        "dctbuild: " + Path("en.dic")
            + ": 4 words read; stored: 4 words and 0 of one letter (for suggestions only); 0 possessives "
              "left "
              "to the 'S rule, 0 left out (characters "
              "outside the alphabet), 0 left out (over 31 characters)\n"
              "dctbuild: "
            + Path("en.dic")
            + ": read in hunspell's word/FLAGS form, its first line (4) a count of its words and not a word: "
              "of "
              "3 lines with affix flags the word before \"/\" was read and the flags left out, so the forms "
              "they make are not stored\n"
              "dctbuild: "
            + Path("out.dct")
            + ": 4 words and 0 of one letter (for suggestions only), 14 trie nodes merged into 14\n");
    // A plain list keeps reading a line with "/" as one word, which the alphabet cannot hold.
    std::ofstream(Path("plain.txt")) << "cat\ndog\nand/or\n";
    const RunResult plain = Tool(Path("plain.txt") + " " + Path("plain.dct"));
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_NE(plain.err.find("1 left out (characters outside the alphabet)"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("hunspell"), std::string::npos) << plain.err;
}

// Memory that runs out while the words are held says so, and leaves the old output as it was,
// where the tool used to end on an uncaught exception.
TEST_F(Dctbuild, SaysWhenMemoryRunsOut)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitized programs reserve far more address space than the limit at start";
#endif
    // 428,571 words of six letters, some 60 MB held, where the tool starts in under 20 MB.
    std::ofstream list(Path("many.txt"));
    for (int i = 0; i < 428571; ++i) {
        std::string word(6, 'a');
        for (int n = i, at = 5; n > 0; n /= 26, --at)
            word[static_cast<size_t>(at)] = static_cast<char>('a' + n % 26);
        list << word << "\n";
    }
    list.close();
    const std::string out = Path("out.dct");
    std::ofstream(out) << "old contents";
    const RunResult run
        = Shell("ulimit -v 40960; " + std::string(DCTBUILD) + " " + Path("many.txt") + " " + out);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "dctbuild: not enough memory to build a dictionary of " + Path("many.txt") + "\n");
    EXPECT_EQ(testkit::ReadWhole(out), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string> { "many.txt", "out.dct", "words.txt" }));
}

} // namespace
