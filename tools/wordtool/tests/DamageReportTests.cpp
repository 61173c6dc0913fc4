// wordtool on damaged input and on what it cannot hold whole: the readable part used, each
// damage named on standard error with where it lies, status 3; the tool's own documents refused
// as files to import, and nothing written from a damaged one; pictures taller than the drawing
// coordinates reach cut with a message.
#include "GreyBmp.h"
#include "RunTool.h"
#include "ToolLocale.h"

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

// Runs wordtool, and mftool for sample pictures, on files in the fixture's folder, and checks the
// exit status, the two output streams and which files exist afterwards. Input is either spelled
// out byte for byte or made by letting the tool save a whole document and changing single bytes of
// a copy, at offsets found by searching for block ids. Three statuses are told apart: 0 for input
// read whole, 3 for input used with something to report, 1 for input refused. Within a test, a
// check that an output file is absent has to come before any step that writes that file.
class DamageReport : public tooltest::ToolFolderTest {
protected:
    void Write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps each "\n" one byte, so the offsets in the expected messages hold on
        // any system, and the explicit length lets zero bytes through. The unnamed stream closes
        // at the end of the statement, before the tool opens the file. A name used twice is
        // overwritten.
        std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    // GoogleTest makes a new fixture object for each test, so this is constructed before the
    // test's body starts and outlives the tool runs in it.
    tooltest::ToolLocale m_locale { "C" };
};

// Each case is read by three commands, which must all report the same damage; the import's result
// is then read back to see how much was kept.
TEST_F(DamageReport, DamagedRtfIsImportedAsFarAsItReadsAndSaysWhatWasDamaged)
{
    std::string overLimit = "{\\rtf1\\intbl ";
    // Fills the limit exactly: 5000 cells of 7 bytes after a 13-byte start.
    for (int i = 0; i < 5000; ++i)
        overLimit += "x\\cell ";
    // Taken before the next cell is appended, so it is the offset of "y", the first cell past the
    // limit: 13 + 5000 * 7 = 35013.
    const std::string firstRefused = std::to_string(overLimit.size());
    // Two more cells give the count of 2 in the message. Their text is not lost: the expected
    // ending has "y" and "z" on a line of their own, then "after" from outside the table.
    overLimit += "y\\cell z\\cell\\row\\pard after}";
    const struct {
        const char* name;
        std::string rtf;
        std::string first, last; // how what `text` prints of the stored import starts and ends
        // Offsets count from 0. In cut.rtf "\bin999" starts at byte 21 and two of its 999 bytes
        // are there, so 997 are missing; in open.rtf byte 19 is the end of the input itself.
        std::vector<std::string> messages;
    } cases[] = {
        { "cut.rtf", "{\\rtf1 kept\\par{\\pict\\bin999 ab", "kept\n", "kept\n",
            { "cut.rtf: damaged at byte 21: binary data runs 997 bytes past the end of the input" } },
        { "open.rtf", "{\\rtf1 kept{\\b open", "keptopen\n", "keptopen\n",
            { "open.rtf: damaged at byte 19: the input ends with 2 groups never closed" } },
        { "cells.rtf", overLimit, "x\tx\t", "x\ny\tz\nafter\n",
            { "cells.rtf: damaged at byte " + firstRefused + ": 2 table cells past the limit of 5000" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.rtf);
        // The import has to be among these runs: it leaves the out.wdc that is read after the
        // loop, replaced in each case.
        for (const std::vector<std::string>& args :
            { std::vector<std::string> { "import", c.name, "out.wdc" }, { "text", c.name },
                { "find", c.name, "x" } }) {
            const auto run = RunTool("wordtool", args, m_folder);
            EXPECT_EQ(run.status, 3) << args[0];
            for (const std::string& message : c.messages)
                EXPECT_NE(run.err.find("wordtool: " + message), std::string::npos)
                    << args[0] << ": " << run.err;
        }
        const auto stored = RunTool("wordtool", { "text", "out.wdc" }, m_folder);
        // The damage belonged to the RTF. What was stored from it is a whole document, so reading
        // it gives status 0.
        EXPECT_EQ(stored.status, 0) << stored.err;
        EXPECT_TRUE(stored.out.starts_with(c.first) && stored.out.ends_with(c.last))
            << stored.out.substr(0, 80);
    }
}

TEST_F(DamageReport, ImportRefusesBlockFilesAndTheToolsOwnDocuments)
{
    ASSERT_EQ(RunTool("wordtool", { "new", "doc.wdc", "--text", "Hello" }, m_folder).status, 0);
    // The length is given because the size field holds zero bytes, at which a plain literal would
    // end. The size of 4 covers just the form "WAVE", so this is a complete block file with
    // nothing in it.
    Write("sound.wav", std::string("RIFF\4\0\0\0WAVE", 12));
    std::string unmarked = testkit::ReadWhole(m_folder / "doc.wdc");
    // Only the first byte changes, so the rest of the header still shows a document and the file
    // is not taken for text.
    unmarked[0] = '\xFF';
    Write("unmarked.wdc", unmarked);
    const struct {
        const char* in;
        const char* message;
    } cases[] = {
        { "doc.wdc", "doc.wdc: already a document holding a flow, not a file to import" },
        { "sound.wav", "sound.wav: a block file, not RTF, Write or text" },
        { "unmarked.wdc", "unmarked.wdc: damaged: its first id is not \"RIFF\"" },
    };
    for (const auto& c : cases) {
        const auto run = RunTool("wordtool", { "import", c.in, "out.wdc" }, m_folder);
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Checked here because the import below does write out.wdc.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
    // Text whose ninth byte starts the document's form is still text: its first bytes make no
    // size the file holds.
    Write("form.txt", "Form of WDOC files\n");
    // Bytes 4 to 7 are " of ", which as a little-endian size is 543,584,032, while the file has 19
    // bytes.
    const auto text = RunTool("wordtool", { "import", "form.txt", "out.wdc" }, m_folder);
    EXPECT_EQ(text.status, 0) << text.err;
}

TEST_F(DamageReport, ImportTextAndFindRefuseFilesOfAnotherKnownFormByTheirFirstBytes)
{
    // The samples come from mftool, so a failure here is that tool's and ends the test before
    // wordtool is tried.
    ASSERT_EQ(RunTool("mftool", { "sample", "p.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "sample", "p.emf" }, m_folder).status, 0);
    tooltest::WriteGreyBmp(m_folder / "p.bmp", 4, 4, '\x40');
    // The 8 signature bytes and 504 zeros make 512 bytes, the length of a compound file's header.
    // No content follows, so the refusal can rest on the first bytes alone.
    Write("page.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0'));
    // 86 bytes in all, zero except for the five letters and the byte set at offset 68.
    std::string dictionary = "Words" + std::string(81, '\0');
    dictionary[68] = '\x1A';
    Write("words.dct", dictionary);
    const struct {
        const char* in;
        // Only the start of the description is compared, which is why the first one may stop
        // inside its parenthesis.
        const char* kind;
    } cases[] = {
        { "page.doc", "a compound file (another program's document" },
        { "p.wmf", "a Windows metafile" },
        { "p.emf", "an enhanced metafile" },
        { "p.bmp", "a BMP picture" },
        { "words.dct", "a spelling dictionary" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        for (const std::vector<std::string>& args : { std::vector<std::string> { "import", c.in, "out.wdc" },
                 { "text", c.in }, { "find", c.in, "a" } }) {
            const auto run = RunTool("wordtool", args, m_folder);
            EXPECT_EQ(run.status, 1) << args[0];
            // A refused file must not have part of its bytes printed as text first.
            EXPECT_EQ(run.out, "") << args[0];
            // The refusal has to be the very first thing on standard error, so a warning printed
            // ahead of it fails the test.
            EXPECT_TRUE(run.err.starts_with(std::string("wordtool: ") + c.in + ": " + c.kind)) << run.err;
            EXPECT_NE(run.err.find(", not RTF, Write or text; nothing was imported\n"), std::string::npos)
                << run.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
    // Text that starts with a signature's letters is still text.
    for (const char* text : { "BMW cars\n", "DTLN is a name\n" }) {
        // "BMW" begins with "BM", the two letters a BMP file begins with, so those letters alone
        // must not decide the kind.
        Write("t.txt", text);
        const auto run = RunTool("wordtool", { "text", "t.txt" }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, text);
    }
}

// The offset of the header of the `n`th (from 0) LIST of the type.
size_t ListHeader(const std::string& bytes, const std::string& type, int n)
{
    // The search moves on by one byte after each find, so letters that merely occur in text or
    // data are passed over without ending it.
    for (size_t at = bytes.find(type); at != std::string::npos; at = bytes.find(type, at + 1)) {
        // A list is "LIST", four bytes of size, then its type, so the header lies 8 bytes before
        // the type. The count goes down only when "LIST" is really there, because && stops before
        // n-- otherwise.
        if (at >= 8 && bytes.compare(at - 8, 4, "LIST") == 0 && n-- == 0)
            return at - 8;
    }
    // Callers add an offset to the result as it is, so they must ask for a list the document
    // holds.
    return std::string::npos;
}

// Damages one saved document in several ways. Pieces are numbered from 1 in the messages and from
// 0 in ListHeader: the marks of the three paragraphs are pieces 1, 3 and 5, and the run "Second"
// is piece 4.
TEST_F(DamageReport, DamagedDocumentsAreNamedAndNothingIsWrittenFromThem)
{
    ASSERT_EQ(
        RunTool("wordtool",
            { "new", "doc.wdc", "--text", "Hello there", "--text", "Second", "--text", "Third" }, m_folder)
            .status,
        0);
    const std::string whole = testkit::ReadWhole(m_folder / "doc.wdc");
    Write("s.txt", "type x\n");
    std::string grown = whole;
    // Offset 4 of a list is the low byte of its size. With 27 added, the first piece claims bytes
    // that are not its own.
    grown[ListHeader(whole, "PIEC", 0) + 4] += 27;
    std::string lost = whole; // the run "Second" without its own list
    // Flipping 0x20 changes the case of a letter: "LIST" becomes "LiST", still a printable id but
    // no longer a list. The run's piece is then found without the list it needs.
    lost[ListHeader(whole, "TLST", 1) + 1] ^= 0x20;
    std::string misnamed = whole; // the third paragraph's mark a plain block
    misnamed[ListHeader(whole, "PIEC", 4) + 1] ^= 0x20;
    std::string untyped = whole; // the second paragraph's mark's list of no printable type
    // Offset 8 is the first letter of the type. "P" (0x50) becomes 0xAF, and "\xAFIEC" read as a
    // little-endian number is the 0x434549AF of the expected message.
    untyped[ListHeader(whole, "PIEC", 2) + 8] ^= 0xFF;
    std::string strayed = whole; // a block of the first mark's of no printable id
    // Inverting all bits makes the id unprintable, which counts as damage; changing only its case,
    // as further down, makes an unknown block instead.
    strayed[whole.find("Frst")] ^= 0xFF;
    std::string unmarked = whole; // "RIFf": the rest of the header is the document's
    unmarked[3] ^= 0x20;
    // A block of another writer's at the end of the flow, the flow's and the document's sizes
    // grown by it.
    std::string unknown = whole + "XTRA" + std::string("\4\0\0\0abcd", 8);
    // The added block is 4 + 4 + 4 = 12 bytes. Both sizes must grow, or the block would lie
    // outside the flow or the document. Only the low byte of each is raised, without a carry, so
    // neither may be above 243 beforehand.
    for (size_t size : { size_t { 4 }, ListHeader(whole, "FLOW", 0) + 4 })
        unknown[size] += 12;
    const struct {
        const char* name;
        std::string bytes;
        // It is 3 when pieces before the damage could be read, and 1 when the first piece or the
        // file's header is hit and nothing is left to show.
        int status; // of dump and text; replay and render refuse a damaged document
        std::string dumpStarts, message;
    } cases[] = {
        { "grown.wdc", grown, 1, "",
            "grown.wdc: damaged: the flow: piece 1 (a paragraph mark) is damaged (block runs past its "
            "parent or the file); it and the rest of the flow were not read" },
        { "lost.wdc", lost, 3, "paragraph align=unset section=0\n  text \"Hello there\"\nparagraph",
            "lost.wdc: damaged: the flow: piece 4 (a text run) is damaged (a list its writer always "
            "stores is missing); it and the rest of the flow were not read" },
        { "misnamed.wdc", misnamed, 3, "paragraph align=unset section=0\n  text \"Hello there\"\nparagraph",
            "misnamed.wdc: damaged: the flow: piece 5's list is not a list (its LIST id is damaged); it and "
            "the rest of the flow were not read" },
        { "untyped.wdc", untyped, 3, "paragraph align=unset section=0\n  text \"Hello there\"\n",
            "untyped.wdc: damaged: the flow: the block 0x434549AF after piece 2 is not a block (its id is "
            "not four printable characters); it and the rest of the flow were not read" },
        { "strayed.wdc", strayed, 1, "",
            "strayed.wdc: damaged: the flow: piece 1 (a paragraph mark) is damaged (a block's id is not "
            "four printable characters); it and the rest of the flow were not read" },
        { "unmarked.wdc", unmarked, 1, "",
            "unmarked.wdc: damaged: its first id is not \"RIFF\", though the rest of its header is a "
            "document's; nothing was read" },
        { "cut.wdc", whole.substr(0, whole.size() / 2), 1, "",
            "cut.wdc: damaged: its blocks run past the end of the file (cut short, or a size is wrong); "
            "nothing was read" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        const auto dump = RunTool("wordtool", { "dump", c.name }, m_folder);
        EXPECT_EQ(dump.status, c.status);
        // An empty expected start matches any output, so the cases with status 1 rest on the
        // status and the message.
        EXPECT_TRUE(dump.out.starts_with(c.dumpStarts)) << dump.out;
        EXPECT_NE(dump.err.find("wordtool: " + c.message + "\n"), std::string::npos) << dump.err;
        EXPECT_EQ(RunTool("wordtool", { "text", c.name }, m_folder).status, c.status);
        // These two would write a file from what they read, so they refuse with status 1 even
        // where dump and text show the readable part with 3.
        for (const std::vector<std::string>& args :
            { std::vector<std::string> { "replay", c.name, "s.txt", "--out", "out.wdc" },
                { "render", c.name, "--width", "100", "out.png" } }) {
            const auto refused = RunTool("wordtool", args, m_folder);
            EXPECT_EQ(refused.status, 1) << args[0];
            EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        }
        // Looked at after each case, so a file left behind is reported under the name of the case
        // that wrote it.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
    }

    // A block the reader does not know, beside whole pieces or inside one, is named and passed over.
    std::string renamed = whole;
    // "Frst" becomes "frst": printable and of the right size, so the reader can step over it and
    // read the rest of the piece.
    renamed[whole.find("Frst")] ^= 0x20;
    const struct {
        const char* name;
        std::string bytes;
        std::string note;
    } notes[] = {
        { "unknown.wdc", unknown,
            "unknown.wdc: the flow: the block \"XTRA\" after piece 7, which it does not know, was passed "
            "over\n" },
        { "renamed.wdc", renamed,
            "renamed.wdc: the flow: the block \"frst\" in piece 1 (a paragraph mark), which it does not "
            "know, was passed over\n" },
    };
    for (const auto& c : notes) {
        Write(c.name, c.bytes);
        for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", c.name },
                 { "text", c.name }, { "replay", c.name, "s.txt", "--out", "out.wdc" } }) {
            const auto run = RunTool("wordtool", args, m_folder);
            // Replay is not refused here: an unknown block costs no piece, so it ends with 3 like
            // the reading commands, not with 1.
            EXPECT_EQ(run.status, 3) << args[0];
            EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
        }
    }
}

// A table's counts, a cell's mark and a paragraph's kind each damaged in one byte: named with what
// it cost, and nothing written from them.
TEST_F(DamageReport, DamagedCountsKindsAndSizesAreNamedAndNothingIsWrittenFromThem)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "doc.wdc", "--text", "x", "--table", "2x2", "--cell", "a", "--cell", "b", "--cell",
                      "c", "--cell", "d", "--text", "y" },
                  m_folder)
                  .status,
        0);
    const std::string whole = testkit::ReadWhole(m_folder / "doc.wdc");
    Write("s.txt", "type x\n");
    // A block's value follows its id and size, 4 bytes each. The first block of that id in the
    // file is the one meant.
    const auto valueOf = [&](const std::string& id) { return whole.find(id) + 8; };
    // Searches for the id, the size 4 and a value whose low byte is 10 together, so a "Type" block
    // with another low byte is passed over. The length of 9 keeps the zeros of the size in the
    // pattern. Setting the byte found to 0xFF gives the type 255 named below.
    const size_t firstMark = whole.find(std::string("Type\4\0\0\0\x0A", 9)) + 8;
    const struct {
        const char* name;
        // The offset of the one byte replaced. In "Tabl" the rows come first and the columns 4
        // bytes later, both 2 in the whole document.
        size_t at;
        char to;
        std::string reason;
    } cases[] = {
        { "rows0.wdc", valueOf("Tabl"), 0, "(its rows and columns do not match its cells' marks)" },
        { "rows1.wdc", valueOf("Tabl"), 1, "(its rows and columns do not match its cells' marks)" },
        { "rowsFF.wdc", valueOf("Tabl"), '\xFF', "(its rows and columns do not match its cells' marks)" },
        { "columns1.wdc", valueOf("Tabl") + 4, 1, "(its rows and columns do not match its cells' marks)" },
        { "unmarked.wdc", valueOf("Word"), 0, "(its cells' marks do not match the cells stored)" },
        { "kind.wdc", firstMark, '\xFF', "piece 1 (type 255) is damaged (its type is none a flow stores)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = whole;
        bytes[c.at] = c.to;
        Write(c.name, bytes);
        for (const char* command : { "dump", "text" }) {
            const auto run = RunTool("wordtool", { command, c.name }, m_folder);
            // Either failing status passes here; what is fixed is that the damage is reported with
            // its reason.
            EXPECT_NE(run.status, 0) << command;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
        const auto replay = RunTool("wordtool", { "replay", c.name, "s.txt", "--out", "out.wdc" }, m_folder);
        EXPECT_EQ(replay.status, 1);
        EXPECT_NE(replay.err.find(c.reason), std::string::npos) << replay.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
    }

    // A border of 16,711,680 pixels is kept as stored and laid out at the largest there is, named;
    // what is written from it is named the same.
    std::string border = whole;
    // The third byte of a little-endian number counts 65,536s: 255 * 65,536 = 16,711,680.
    border[valueOf("WAtr") + 2] = '\xFF';
    Write("border.wdc", border);
    // Holds no file name, so the same text can be looked for in the runs on border.wdc and in the
    // dump of out.wdc.
    const std::string note = "the flow: piece 4 (a table): its border, padding or spacing lies outside 0 to "
                             "1000 pixels; it is kept, and laid out at most that\n";
    // The order matters: replay writes the out.wdc that the last dump reads, which shows that the
    // border was saved as it stood and not cut to 1000.
    for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "border.wdc" },
             { "render", "border.wdc", "--width", "200", "b.png" },
             { "replay", "border.wdc", "s.txt", "--out", "out.wdc" }, { "dump", "out.wdc" } }) {
        const auto run = RunTool("wordtool", args, m_folder);
        EXPECT_EQ(run.status, 3) << args[0];
        EXPECT_NE(run.err.find(note), std::string::npos) << run.err;
    }
}

// A caption's flag cleared beside its group, a merged cell's span one down or its special
// attributes one byte short, a number's or a caption alignment's block one byte short: each named
// with status 3 by dump and text, and replay --out writes nothing from them.
TEST_F(DamageReport, CaptionsSpansAndBlocksOfAnotherSizeAreNamedAndNothingIsWrittenFromThem)
{
    // Three cells are enough for the 2x2 table because the merged one takes two of its four
    // positions.
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "doc.wdc", "--item", "One", "--table", "2x2", "--caption", "Cap", "--span",
                      "1,1,2x1", "--cell", "a", "--cell", "c", "--cell", "d", "--text", "y" },
                  m_folder)
                  .status,
        0);
    const std::string whole = testkit::ReadWhole(m_folder / "doc.wdc");
    Write("s.txt", "type x\n");
    const auto at = [&](const std::string& id) { return whole.find(id); };
    // Each call starts from the undamaged document, so a case carries one change only. The value
    // is stored low byte first: 15 becomes 0F 00 00 00.
    const auto setWord = [&](size_t offset, uint32_t value) {
        std::string bytes = whole;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // The merged cell's flow is the one whose special attributes hold a column span (of 1).
    size_t spanned = at("SAtr");
    // The word tested lies 8 bytes into the block's value, after 8 bytes of id and size. The check
    // for npos must come first, since adding 16 to npos would wrap round to the start of the file.
    while (spanned != std::string::npos && whole.compare(spanned + 16, 4, std::string(4, '\0')) == 0)
        spanned = whole.find("SAtr", spanned + 1);
    ASSERT_NE(spanned, std::string::npos);
    const std::string uncovered = "(a position of it is neither a cell nor covered by a cell's span)";
    // The shortened sizes are odd on purpose: blocks are padded to an even length, so 15 still
    // takes up 16 bytes and 3 takes up 4. The blocks after them stay in place, and only the size
    // itself is wrong.
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        { "caption.wdc", setWord(at("Capt") + 8, 0), "(its caption flag is 0 beside its caption's group)" },
        { "span.wdc", setWord(spanned + 16, 0), uncovered },
        { "attributes.wdc", setWord(spanned + 4, 15), uncovered },
        { "number.wdc", setWord(at("Numb") + 4, 15),
            "piece 1 (a paragraph mark): its block \"Numb\" holds 15 bytes, not the 16 its writer stores" },
        { "alignment.wdc", setWord(at("CAlg") + 4, 3),
            "(a table): its block \"CAlg\" holds 3 bytes, not the 4 its writer stores" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        for (const char* command : { "dump", "text" }) {
            const auto run = RunTool("wordtool", { command, c.name }, m_folder);
            EXPECT_EQ(run.status, 3) << command;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        // Dump and text go on with status 3, but replay must refuse, since saving would store the
        // damaged values anew.
        const auto replay = RunTool("wordtool", { "replay", c.name, "s.txt", "--out", "out.wdc" }, m_folder);
        EXPECT_EQ(replay.status, 1);
        EXPECT_NE(replay.err.find(c.message), std::string::npos) << replay.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
    }
}

// The document without the blocks of `ids` and with each container's size fitted, as a writer
// that did not store them made it.
std::string WithoutBlocks(
    const std::string& bytes, size_t start, size_t end, const std::set<std::string>& ids)
{
    std::string kept;
    // Stops when fewer than 8 bytes are left, too few for an id and a size.
    while (start + 8 <= end) {
        const std::string id = bytes.substr(start, 4);
        uint32_t size = 0;
        // Built from the highest byte down. The cast keeps bytes of 0x80 and above from being
        // sign-extended into the bits above them.
        for (int i = 3; i >= 0; --i)
            size = size << 8 | static_cast<uint8_t>(bytes[start + 4 + i]);
        // Containers are always kept and searched inside, even if their own id is in the set.
        // Their 4-byte type is copied first, so the blocks within start at offset 12.
        if (id == "RIFF" || id == "LIST") {
            const std::string content
                = bytes.substr(start + 8, 4) + WithoutBlocks(bytes, start + 12, start + 8 + size, ids);
            // The size is taken from the content after the removal, so inner lists are fitted
            // before the ones around them.
            std::string length(4, '\0');
            for (int i = 0; i < 4; ++i)
                length[i] = static_cast<char>(content.size() >> (8 * i));
            // No padding is needed: the type is 4 bytes and each kept block has an even length, so
            // the content is even too.
            kept += id + length + content;
        } else if (!ids.count(id)) {
            // The padding byte after an odd size is copied with the block but not counted in its
            // size.
            kept += bytes.substr(start, 8 + size + (size & 1));
        }
        // Moves on by the size in the original bytes, whatever was left out of the copy.
        start += 8 + size + (size & 1);
    }
    return kept;
}

// Until runs stored "Deco" and marks "Frst" (and "Chst", "NumF" and "BulF" came later still), the
// tool wrote documents without them: they read whole, with those values' defaults.
TEST_F(DamageReport, DocumentsOfTheEarlierWriterReadWhole)
{
    ASSERT_EQ(
        RunTool("wordtool",
            { "new", "now.wdc", "--text", "Hello there", "--item", "One", "--item", "Two", "--text", "End" },
            m_folder)
            .status,
        0);
    const std::string now = testkit::ReadWhole(m_folder / "now.wdc");
    Write("earlier.wdc", WithoutBlocks(now, 0, now.size(), { "Deco", "Frst", "Chst", "NumF", "BulF" }));
    // Leaves out one block only, so that its default is also tried beside the newer blocks.
    Write("noDeco.wdc", WithoutBlocks(now, 0, now.size(), { "Deco" }));
    for (const char* name : { "earlier.wdc", "noDeco.wdc" }) {
        SCOPED_TRACE(name);
        const auto dump = RunTool("wordtool", { "dump", name }, m_folder);
        EXPECT_EQ(dump.status, 0);
        // A block that earlier writers did not store is no damage, so nothing may be said about
        // it.
        EXPECT_EQ(dump.err, "");
        EXPECT_NE(dump.out.find("number=decimal \"1.  \""), std::string::npos) << dump.out;
        EXPECT_NE(dump.out.find("text \"End\""), std::string::npos) << dump.out;
        const auto text = RunTool("wordtool", { "text", name }, m_folder);
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.out, "Hello there\nOne\nTwo\nEnd\n");
    }
}

TEST_F(DamageReport, RenderSaysWhenThePictureIsCut)
{
    std::vector<std::string> args { "new", "tall.wdc" };
    // The content must be taller than 32,767 pixels, so 3000 paragraphs suffice once each takes 11
    // pixels or more: 3000 * 11 = 33,000.
    for (int i = 0; i < 3000; ++i) {
        args.push_back("--text");
        args.push_back("line " + std::to_string(i));
    }
    ASSERT_EQ(RunTool("wordtool", args, m_folder).status, 0);
    const auto run = RunTool("wordtool", { "render", "tall.wdc", "--width", "100", "tall.png" }, m_folder);
    // The picture is still written, so this is 3 and not 1.
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("tall.png: the content is "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" pixels tall; the picture holds its first 32767"), std::string::npos) << run.err;
    // 32,767 is the largest signed 16-bit number. The width stays as asked; only the height is
    // cut.
    EXPECT_EQ(tooltest::PngSize(m_folder / "tall.png"), std::make_pair(100, 32767));

    // The counterpart: a picture that holds everything gives status 0 and no message.
    ASSERT_EQ(RunTool("wordtool", { "new", "short.wdc", "--text", "one line" }, m_folder).status, 0);
    const auto whole
        = RunTool("wordtool", { "render", "short.wdc", "--width", "100", "short.png" }, m_folder);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

} // namespace
