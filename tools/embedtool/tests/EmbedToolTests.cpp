// embedtool run as a user runs it, with what it writes read by outside programs: olefile (the
// system's Python), gsf and file read the compound file of a stored object, and embedtool reads
// files gsf made and streams olefile rewrote.
#include "EmbeddedTestKit.h"
#include "RunTool.h"
#include "ToolLocale.h"

#include <pravane/ole/StorageOnDisk.h>

#include <testkit/CommandOutput.h>
#include <testkit/FileBytes.h>
#include <testkit/FileMark.h>
#include <testkit/Pictures.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

using embedtest::Bytes;
using tooltest::RunTool;
using tooltest::ToolRun;

class EmbedToolTest : public tooltest::ToolFolderTest {
protected:
    ToolRun Run(const std::vector<std::string>& args) { return RunTool("embedtool", args, m_folder); }

    // What a shell command run in the test's folder prints, or empty when it fails.
    std::string OutputOf(const std::string& command) const
    {
        return testkit::CommandOutput("cd '" + m_folder.string() + "' && " + command);
    }

    void WriteFile(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(m_folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char digits[3];
    for (const uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

Bytes AsBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

constexpr char kOlefileTree[] = "/usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py";

// A stored picture's compound file, taken out of its document, reads in olefile, gsf and file
// as the library wrote it: Pravane_01 with the picture's class, its CONTENTS the metafile.
TEST_F(EmbedToolTest, ExtractedObjectReadsInOutsideReaders)
{
    const Bytes metafile = embedtest::HalfFilledMetaFile(120, RGB(200, 0, 0));
    WriteFile("in.wmf", metafile);
    ASSERT_EQ(Run({ "new", "--picture", "in.wmf", "doc.riff" }).status, 0);
    const ToolRun listed = Run({ "list", "doc.riff" });
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out,
        "/\tstorage\t{00000000-0000-0000-0000-000000000000}\n"
        "Pravane_01\tstorage\t{5A2C0101-7E1D-4B61-9A10-505241560001}\n"
        "Pravane_01/CONTENTS\tstream\t"
            + std::to_string(metafile.size()) + "\n");
    ASSERT_EQ(Run({ "extract", "doc.riff", "object.cfb" }).status, 0);

    EXPECT_EQ(OutputOf(std::string(kOlefileTree) + " list object.cfb"),
        "\troot\t\t\n"
        "Pravane_01\tstorage\t5A2C0101-7E1D-4B61-9A10-505241560001\t\n"
        "Pravane_01/CONTENTS\tstream\t\t"
            + Hex(metafile) + "\n");
    const std::string gsfListing = OutputOf("gsf list object.cfb");
    EXPECT_NE(gsfListing.find("Pravane_01/CONTENTS"), std::string::npos) << gsfListing;
    EXPECT_EQ(AsBytes(OutputOf("gsf cat object.cfb Pravane_01/CONTENTS")), metafile);
    EXPECT_NE(OutputOf("file -b object.cfb").find("Composite Document File"), std::string::npos);

    const ToolRun cat = Run({ "cat", "doc.riff", "Pravane_01/CONTENTS" });
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(AsBytes(cat.out), metafile);
    ASSERT_EQ(Run({ "render", "doc.riff", "doc.png" }).status, 0);
    const auto [width, height] = tooltest::PngSize(m_folder / "doc.png");
    EXPECT_NEAR(width, 120, 1);
    EXPECT_NEAR(height, 120, 1);
}

// A metafile file's placeable header gives the picture's size: a box of 4 x 3 cm in any units
// per inch draws at 151 x 113 pixels, whatever window the metafile sets; a header that states
// no size leaves the window taken as pixels.
TEST_F(EmbedToolTest, RenderDrawsAPlaceableMetafileAtTheSizeItsHeaderStates)
{
    struct Case {
        const char* name;
        int16_t left, top, right, bottom;
        uint16_t unitsPerInch;
        int width, height;
    };
    const Case cases[] = {
        { "hundredths of a millimetre", 0, 0, 4000, 3000, 2540, 151, 113 },
        { "twips, box off the origin", -300, 200, 1968, 1901, 1440, 151, 113 },
        { "no units per inch", 0, 0, 4000, 3000, 0, 200, 200 },
    };
    const Bytes metafile = embedtest::HalfFilledMetaFile(200, RGB(255, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file(22);
        const uint16_t words[]
            = { 0xCDD7, 0x9AC6, 0, static_cast<uint16_t>(c.left), static_cast<uint16_t>(c.top),
                  static_cast<uint16_t>(c.right), static_cast<uint16_t>(c.bottom), c.unitsPerInch, 0, 0 };
        uint16_t checksum = 0;
        for (size_t i = 0; i < std::size(words); ++i) {
            file[i * 2] = static_cast<uint8_t>(words[i]);
            file[i * 2 + 1] = static_cast<uint8_t>(words[i] >> 8);
            checksum ^= words[i];
        }
        file[20] = static_cast<uint8_t>(checksum);
        file[21] = static_cast<uint8_t>(checksum >> 8);
        file.insert(file.end(), metafile.begin(), metafile.end());
        WriteFile("placed.wmf", file);
        ASSERT_EQ(Run({ "new", "--picture", "placed.wmf", "doc.riff" }).status, 0);
        const ToolRun run = Run({ "render", "doc.riff", "doc.png" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::optional<testkit::Picture> picture = testkit::ReadPicture((m_folder / "doc.png").string());
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->Width(), c.width, 1);
        EXPECT_NEAR(picture->Height(), c.height, 1);
        // The metafile fills the picture: white on the left half, red on the right.
        EXPECT_EQ(picture->At(picture->Width() / 4, picture->Height() / 2), 0xFFFFFFu);
        EXPECT_EQ(picture->At(picture->Width() * 3 / 4, picture->Height() / 2), 0xFF0000u);
    }
}

// A picture wider than render's largest side is scaled down whole, at its own aspect: a circle
// at the left of a 6000 x 1500 picture comes out round in a 4096 x 1024 one.
TEST_F(EmbedToolTest, RenderKeepsTheAspectOfAPictureTooLargeToDrawWhole)
{
    const HDC recorder = CreateMetaFileA(nullptr);
    SetWindowExtEx(recorder, 6000, 1500, nullptr);
    SelectObject(recorder, GetStockObject(BLACK_BRUSH));
    Ellipse(recorder, 0, 0, 1500, 1500);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    Bytes bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    WriteFile("wide.wmf", bytes);
    ASSERT_EQ(Run({ "new", "--picture", "wide.wmf", "doc.riff" }).status, 0);
    const ToolRun run = Run({ "render", "doc.riff", "doc.png" });
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<testkit::Picture> picture = testkit::ReadPicture((m_folder / "doc.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 4096);
    EXPECT_EQ(picture->Height(), 1024);
    LONG right = 0, bottom = 0;
    for (LONG y = 0; y < picture->Height(); ++y)
        for (LONG x = 0; x < picture->Width(); ++x)
            if (picture->At(x, y) != 0xFFFFFF) {
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    EXPECT_NEAR(right, 1024, 4);
    EXPECT_NEAR(bottom, 1024, 4);
}

// Metafile files as other programs write them embed as pictures and draw, at the size their
// placeable header states: Inkscape's, whose stated size counts its placeable header and so runs
// past the file's end, and LibreOffice's (whose box is the drawing's bounds, 38 x 28 of the 40 x 30) and
// charttool's.
TEST_F(EmbedToolTest, EmbedsTheMetafilesOtherProgramsWrite)
{
    WriteFile("shapes.svg",
        AsBytes("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                "<rect x='2' y='5' width='16' height='16' fill='#c00000'/>"
                "<circle cx='30' cy='15' r='8' fill='#0000c0'/></svg>"));
    ASSERT_EQ(
        OutputOf("inkscape --export-type=wmf -o inkscape.wmf shapes.svg 2>/dev/null && echo done"), "done\n");
    ASSERT_EQ(OutputOf("soffice -env:UserInstallation=file://$PWD/office --headless --convert-to wmf "
                       "shapes.svg >/dev/null 2>&1 && mv shapes.wmf libreoffice.wmf && echo done"),
        "done\n");
    ASSERT_EQ(RunTool("charttool", { "render", "--size", "160x120", "chart.wmf" }, m_folder).status, 0);
    // How many pixels are near red, near blue, and not white.
    auto colours = [](const testkit::Picture& picture) {
        std::array<int, 3> counts {};
        for (LONG y = 0; y < picture.Height(); ++y) {
            for (LONG x = 0; x < picture.Width(); ++x) {
                const uint32_t c = picture.At(x, y);
                const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                counts[0] += r > 150 && g < 60 && b < 60;
                counts[1] += b > 150 && r < 60 && g < 60;
                counts[2] += c != 0xFFFFFF;
            }
        }
        return counts;
    };
    const std::map<std::string, std::pair<int, int>> sizes = { { "inkscape.wmf", { 40, 30 } },
        { "libreoffice.wmf", { 39, 29 } }, { "chart.wmf", { 160, 120 } } };
    for (const auto& [metafile, size] : sizes) {
        SCOPED_TRACE(metafile);
        ToolRun run = Run({ "new", "--picture", metafile, "doc.riff" });
        ASSERT_EQ(run.status, 0) << run.err;
        run = Run({ "render", "doc.riff", "doc.png" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::optional<testkit::Picture> picture = testkit::ReadPicture((m_folder / "doc.png").string());
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->Width(), size.first, 1);
        EXPECT_NEAR(picture->Height(), size.second, 1);
        const auto [red, blue, ink] = colours(*picture);
        EXPECT_GT(ink, picture->Width() * picture->Height() / 50);
        if (metafile != "chart.wmf") {
            EXPECT_GT(red, ink / 4);
            EXPECT_GT(blue, ink / 4);
        }
    }
}

// Files gsf made list and read through embedtool; a stream olefile rewrote in our file reads
// back changed.
TEST_F(EmbedToolTest, ReadsWhatOutsideWritersMade)
{
    std::filesystem::create_directories(m_folder / "in" / "sub");
    WriteFile("in/a.txt", AsBytes("hello"));
    WriteFile("in/sub/n.txt", AsBytes("nested"));
    ASSERT_EQ(OutputOf("cd in && gsf createole ../theirs.cfb a.txt sub 2>/dev/null && echo done"), "done\n");
    const ToolRun listed = Run({ "list", "theirs.cfb" });
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("a.txt\tstream\t5\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("sub/n.txt\tstream\t6\n"), std::string::npos) << listed.out;
    EXPECT_EQ(Run({ "cat", "theirs.cfb", "sub/n.txt" }).out, "nested");

    ASSERT_EQ(Run({ "new", "--note", "first text", "doc.riff" }).status, 0);
    ASSERT_EQ(Run({ "extract", "doc.riff", "note.cfb" }).status, 0);
    ASSERT_EQ(OutputOf(std::string(kOlefileTree) + " write note.cfb Pravane_01/CONTENTS "
                  + Hex(AsBytes("other text")) + " && echo done"),
        "done\n");
    EXPECT_EQ(Run({ "cat", "note.cfb", "Pravane_01/CONTENTS" }).out, "other text");

    ASSERT_EQ(Run({ "pack", "Top/Inner/data", "in/a.txt", "packed.cfb" }).status, 0);
    EXPECT_EQ(OutputOf("gsf cat packed.cfb Top/Inner/data"), "hello");
}

// A name beyond ASCII reaches the compound file as the shell spells it in UTF-8: olefile reads
// the stream under that name, and list and cat find it again.
TEST_F(EmbedToolTest, NamesBeyondAsciiKeepTheirSpelling)
{
    WriteFile("in.txt", AsBytes("Inhalt"));
    const std::string storage = "\xC3\x84pfel"; // Äpfel
    const std::string stream = storage + "/Gr\xC3\xB6\xC3\x9F\x65"; // Äpfel/Größe
    ASSERT_EQ(Run({ "pack", stream, "in.txt", "packed.cfb" }).status, 0);
    EXPECT_EQ(OutputOf("PYTHONIOENCODING=utf-8 " + std::string(kOlefileTree) + " list packed.cfb"),
        "\troot\t\t\n" + storage + "\tstorage\t\t\n" + stream + "\tstream\t\t" + Hex(AsBytes("Inhalt"))
            + "\n");
    const ToolRun listed = Run({ "list", "packed.cfb" });
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\n" + stream + "\tstream\t6\n"), std::string::npos) << listed.out;
    EXPECT_EQ(Run({ "cat", "packed.cfb", stream }).out, "Inhalt");
}

// A control character in a name, as in the streams the system names "\x01Ole", is listed as an
// escape that can be seen and typed, and cat takes the name so written.
TEST_F(EmbedToolTest, ControlCharactersInNamesAreShownAndTaken)
{
    WriteFile("in.txt", AsBytes("flags"));
    ASSERT_EQ(Run({ "pack", "\x01Ole", "in.txt", "packed.cfb" }).status, 0);
    const ToolRun listed = Run({ "list", "packed.cfb" });
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\n\\x01Ole\tstream\t5\n"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find('\x01'), std::string::npos);
    EXPECT_EQ(Run({ "cat", "packed.cfb", "\\x01Ole" }).out, "flags");
}

// Input that makes no object, or no compound file, fails with a message and writes nothing.
TEST_F(EmbedToolTest, RefusesWhatItCannotRead)
{
    WriteFile("text.txt", AsBytes("no metafile here"));
    WriteFile("cut.cfb", { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0 });
    std::filesystem::create_directories(m_folder / "folder");
    struct RefusalCase {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const RefusalCase cases[] = {
        { "picture of no metafile", { "new", "--picture", "text.txt", "out.riff" }, 1 },
        { "list of neither", { "list", "text.txt" }, 1 },
        { "extract of no document", { "extract", "text.txt", "out.cfb" }, 1 },
        { "render of no document", { "render", "text.txt", "out.png" }, 1 },
        { "missing stream", { "cat", "text.txt", "Pravane_01/CONTENTS" }, 1 },
        { "cut compound file", { "cat", "cut.cfb", "Pravane_01/CONTENTS" }, 1 },
        { "name too long", { "pack", std::string(32, 'n'), "text.txt", "out.cfb" }, 1 },
        { "pack of a missing input", { "pack", "data", "missing.txt", "out.cfb" }, 1 },
        { "pack over a folder", { "pack", "data", "text.txt", "folder" }, 1 },
        { "unknown command", { "frobnicate" }, 2 },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.rfind("embedtool: ", 0), 0u) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.cfb"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
}

// A metafile whose records do not read is named with its damage, and nothing is written.
TEST_F(EmbedToolTest, ADamagedPictureIsNamedWithItsDamage)
{
    Bytes metafile = embedtest::HalfFilledMetaFile(120, RGB(200, 0, 0));
    metafile[18 + 3] = 0x7F; // the first record's size in words, after the 18-byte header
    WriteFile("damaged.wmf", metafile);
    const ToolRun run = Run({ "new", "--picture", "damaged.wmf", "out.riff" });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err, "embedtool: damaged.wmf: damaged: metafile record runs past the end; nothing was written\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
}

// pack says why it could not write as every writer does, naming the file: on a full disk,
// whether the stream was held in memory or grew in the new file, and into a folder it may not
// write in. Only a name the rule refuses is blamed on the rule. Nothing is left behind.
TEST_F(EmbedToolTest, PackSaysWhyItCouldNotWrite)
{
    WriteFile("small.bin", Bytes(40 << 10, 'x')); // kept in memory until the commit
    WriteFile("big.bin", Bytes(1 << 20, 'x')); // grows in the new file as it is written
    const ToolRun named = Run({ "pack", std::string(32, 'n'), "small.bin", "out.cfb" });
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find("names are 1 to 31 characters"), std::string::npos) << named.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.cfb"));

    // A read-only folder; the superuser, whom no mode bars, is barred by the folder's mark.
    std::filesystem::create_directory(m_folder / "locked");
    std::filesystem::permissions(m_folder / "locked",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
            | std::filesystem::perms::group_read | std::filesystem::perms::group_exec
            | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    {
        const testkit::ScopedFileMark marked(m_folder / "locked", testkit::FileMark::Immutable);
        if (geteuid() != 0 || marked.IsSet()) {
            const ToolRun run = Run({ "pack", "data", "small.bin", "locked/out.cfb" });
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                marked.IsSet() ? "embedtool: locked/out.cfb: its folder is marked immutable or append-only "
                                 "(Operation not permitted)\n"
                               : "embedtool: cannot write locked/out.cfb: permission denied\n");
            EXPECT_TRUE(std::filesystem::is_empty(m_folder / "locked"));
        }
    }

    std::filesystem::create_directory(m_folder / "full");
    // A disk of four pages in a mount namespace of its own, which goes with the shell.
    const std::string onFullDisk = "mount -t tmpfs -o size=16k tmpfs full || exit 99; \"$0\" \"$@\"; "
                                   "echo \"status $?\"; ls -A full";
    for (const char* input : { "small.bin", "big.bin" }) {
        SCOPED_TRACE(input);
        const ToolRun run = tooltest::RunProgram("/usr/bin/unshare",
            { "unshare", "-m", "sh", "-c", onFullDisk, std::string(TOOL_BIN_DIR) + "/embedtool", "pack",
                "Top/data", input, "full/out.cfb" },
            m_folder);
        if (run.status != 0)
            GTEST_SKIP() << "a small disk of its own needs the superuser: " << run.err;
        EXPECT_EQ(run.out, "status 1\n") << run.err; // and the disk is empty
        EXPECT_EQ(run.err, "embedtool: cannot write full/out.cfb: the disk is full (no space left)\n");
    }
}

// Readers share a file: eight lists at once all read it while a writer holds it, and pack,
// which would replace it, is refused with the reason and leaves it as it is.
TEST_F(EmbedToolTest, ReadersShareAFileAWriterHolds)
{
    WriteFile("a.txt", AsBytes("hello"));
    ASSERT_EQ(Run({ "pack", "data", "a.txt", "doc.cfb" }).status, 0);
    const std::string packed = testkit::ReadWhole(m_folder / "doc.cfb");
    ole::ComPtr<IStorage> writer;
    ASSERT_EQ(
        ole::OpenCompoundFileOnDisk((m_folder / "doc.cfb").string(), stgtest::kOpenMode, &writer), S_OK);

    const ToolRun readers = tooltest::RunProgram("/bin/sh",
        { "sh", "-c",
            "for r in 1 2 3 4 5 6 7 8; do"
            "  (for i in 1 2 3 4 5; do \"$0\" list doc.cfb >/dev/null || exit 1; done) & pids=\"$pids $!\";"
            " done; failed=0; for p in $pids; do wait $p || failed=1; done; exit $failed",
            TOOL_BIN_DIR "/embedtool" },
        m_folder);
    EXPECT_EQ(readers.status, 0);
    EXPECT_EQ(readers.err, "");

    const ToolRun refused = Run({ "pack", "other", "a.txt", "doc.cfb" });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot write doc.cfb: another program has it open"), std::string::npos)
        << refused.err;
    EXPECT_EQ(testkit::ReadWhole(m_folder / "doc.cfb"), packed);
}

// A damaged compound file is refused with what the reader found wrong, at its first bad field.
TEST_F(EmbedToolTest, DamagedCompoundFilesSayWhatIsWrong)
{
    WriteFile("a.txt", AsBytes("hello"));
    ASSERT_EQ(Run({ "pack", "data", "a.txt", "sound.cfb" }).status, 0);
    const Bytes sound = testkit::ReadWhole<Bytes>(m_folder / "sound.cfb");
    struct DamageCase {
        const char* name;
        size_t at; // in the header
        Bytes bytes;
        const char* says;
    };
    const DamageCase cases[] = {
        { "version 4, 4,096-byte sectors", 26, { 4, 0, 0xFE, 0xFF, 12, 0 },
            "compound file version or sector size not supported" },
        { "byte order mark swapped", 28, { 0xFF, 0xFE }, "compound file byte order mark wrong" },
        { "1,024-byte sectors", 30, { 10, 0 }, "compound file version or sector size not supported" },
        { "mini sectors of 128 bytes", 32, { 7, 0 }, "compound file mini sector size or cutoff wrong" },
        { "directory past the end", 48, { 0, 1, 0, 0 }, "compound file chain leaves the file" },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = sound;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<ptrdiff_t>(c.at));
        WriteFile("damaged.cfb", damaged);
        const ToolRun run = Run({ "list", "damaged.cfb" });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("embedtool: damaged.cfb: ") + c.says + "\n");
    }
}

// A document whose object block states a few bytes fewer than its compound file holds gives a
// compound file cut short: extract refuses it as list does, in the reader's words, and writes
// nothing.
TEST_F(EmbedToolTest, ExtractRefusesAnObjectCutShortAsListDoes)
{
    ASSERT_EQ(Run({ "new", "--note", "text", "note.doc" }).status, 0);
    const Bytes doc = testkit::ReadWhole<Bytes>(m_folder / "note.doc");
    const Bytes id = AsBytes("OLED");
    const size_t sizeAt
        = static_cast<size_t>(std::search(doc.begin(), doc.end(), id.begin(), id.end()) - doc.begin()) + 4;
    ASSERT_LT(sizeAt, doc.size());
    const uint32_t size = kernel::LoadLE<uint32_t>(doc.data() + sizeAt);
    for (uint32_t cut = 2; cut <= 8; ++cut) {
        SCOPED_TRACE(cut);
        Bytes damaged = doc;
        testkit::PatchLE<uint32_t>(damaged, sizeAt, size - cut);
        WriteFile("short.doc", damaged);
        const ToolRun listed = Run({ "list", "short.doc" });
        EXPECT_EQ(listed.status, 1);
        EXPECT_NE(listed.err.find("embedtool: short.doc: compound file"), std::string::npos) << listed.err;
        const ToolRun extracted = Run({ "extract", "short.doc", "out.cfb" });
        EXPECT_EQ(extracted.status, 1);
        EXPECT_EQ(extracted.err, listed.err);
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.cfb"));
    }
}

// A picture's compound file whose tree lost a stream's size, an entry's link or an entry's type:
// every reading command names the damage in the reader's words and writes nothing.
TEST_F(EmbedToolTest, DamageToTheTreeIsNamedByEveryReader)
{
    WriteFile("in.wmf", embedtest::HalfFilledMetaFile(120, RGB(200, 0, 0)));
    ASSERT_EQ(Run({ "new", "--picture", "in.wmf", "doc.riff" }).status, 0);
    const Bytes doc = testkit::ReadWhole<Bytes>(m_folder / "doc.riff");
    const Bytes signature = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    const size_t file = static_cast<size_t>(
        std::search(doc.begin(), doc.end(), signature.begin(), signature.end()) - doc.begin());
    ASSERT_LT(file, doc.size());
    // The directory's first sector holds the root, Pravane_01 and CONTENTS.
    const size_t directory = file + 512 + 512 * size_t { kernel::LoadLE<uint32_t>(doc.data() + file + 48) };
    size_t contents = 0;
    for (size_t entry = directory; entry < directory + 512 && contents == 0; entry += 128)
        if (doc[entry + 66] == 2)
            contents = entry;
    ASSERT_NE(contents, 0u);
    const uint32_t rootChild = kernel::LoadLE<uint32_t>(doc.data() + directory + 76);

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
        const char* says;
    };
    const Case cases[] = {
        { "a stream's size lost", contents + 120, 0, 4,
            "compound file stream of size 0 holds a chain of bytes" },
        // CONTENTS comes to the root and Pravane_01 is left unlinked.
        { "the root's child one up", directory + 76, rootChild + 1, 4,
            "compound file holds an entry no link reaches" },
        { "a stream typed as a storage", contents + 66, 1, 1,
            "compound file storage entry holds a chain of bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = doc;
        if (c.width == 4)
            testkit::PatchLE<uint32_t>(damaged, c.at, c.value);
        else
            damaged[c.at] = static_cast<uint8_t>(c.value);
        WriteFile("damaged.doc", damaged);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
                 { "list", "damaged.doc" }, { "cat", "damaged.doc", "Pravane_01/CONTENTS" },
                 { "extract", "damaged.doc", "out.cfb" }, { "render", "damaged.doc", "out.png" } }) {
            SCOPED_TRACE(args[0]);
            const ToolRun run = Run(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("embedtool: damaged.doc: ") + c.says + "\n");
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.cfb"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
    }
}

// A note's text is typed in the locale and held in the code page; what it cannot hold is refused.
TEST_F(EmbedToolTest, NoteTextCrossesTheLocaleAndTheCodePage)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    const tooltest::ToolLocale locale("C.UTF-8");
    ASSERT_EQ(Run({ "new", "--note",
                      "Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC",
                      "doc.riff" })
                  .status,
        0);
    EXPECT_EQ(Run({ "cat", "doc.riff", "Pravane_01/CONTENTS" }).out,
        "Gr\xFC\xDF"
        "e \x80");
    const ToolRun refused = Run({ "new", "--note", "\xC4\x80", "other.riff" });
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("U+0100"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "other.riff"));
}

} // namespace
