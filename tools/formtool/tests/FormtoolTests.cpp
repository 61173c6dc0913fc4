// formtool through its command line: the sample form dumped, copied and written as a page; the
// page checked by xmllint, read back by Python's html.parser into the dump's controls and shown
// in the headless browser; the stored blocks listed by a small RIFF walker.
#include "BlockSweep.h"
#include "FormDocument.h"
#include "FormDump.h"
#include "RunTool.h"
#include "ToolLocale.h"

#include <FormInBrowser.h>
#include <jvcgi32/ListFields.h>
#include <jvcgi32/TextFields.h>
#include <testkit/Pictures.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using tooltest::RunProgram;
using tooltest::RunTool;

class FormtoolTest : public tooltest::ToolFolderTest {
protected:
    // Texts come out in the code page, as the page and the stored blocks hold them.
    tooltest::ToolLocale m_locale { "C" };

    // The dump's lines that start with `prefix`.
    static std::string LinesStarting(const std::string& text, const std::string& prefix)
    {
        std::istringstream in(text);
        std::string line, kept;
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                kept += line + "\n";
        return kept;
    }

    // Writes FILE's page and checks it: xmllint finds no error, and html.parser reads back the
    // form and controls the dump lists.
    void CheckPage(const std::string& file)
    {
        auto dump = RunTool("formtool", { "dump", file }, m_folder);
        ASSERT_EQ(dump.status, 0) << dump.err;
        auto html = RunTool("formtool", { "html", file, "page.html" }, m_folder);
        ASSERT_EQ(html.status, 0) << html.err;
        auto lint = RunProgram("/usr/bin/xmllint", { "xmllint", "--html", "--noout", "page.html" }, m_folder);
        EXPECT_EQ(lint.status, 0);
        EXPECT_EQ(lint.err, "");
        auto parsed = RunProgram("/usr/bin/python3",
            { "python3", std::string(FORMTOOL_SCRIPTS_DIR) + "/form_controls.py", "page.html" }, m_folder);
        ASSERT_EQ(parsed.status, 0) << parsed.err;
        EXPECT_EQ(parsed.out, LinesStarting(dump.out, "form\t") + LinesStarting(dump.out, "control\t"));
    }

    // A form whose names, values, labels and extra attributes hold markup characters and
    // non-ASCII letters, one field of each kind.
    void WriteMarkupForm(const char* file)
    {
        formtool::FormDocument form;
        form.action = { "go.cgi?a=1&b=\"2\"", "GET", "application/x-www-form-urlencoded" };
        const char* tricky = "a\"b'c<d&e \xE9t\xE9";
        for (int kind = 0; kind < 9; ++kind) {
            DR_FrmFldPrp& w = form.Add(static_cast<R_FFType>(kind), kind == 0 ? "class=\"wide\"" : "");
            w.SetName(CString(tricky) + char('0' + kind));
            w.SetValue(tricky, 0);
            w.SetLabel(tricky, 0);
        }
        ASSERT_EQ(formtool::SaveForm(form, (m_folder / file).string()), "");
    }
};

TEST_F(FormtoolTest, SampleDumpsCopiesAndMakesAValidPage)
{
    auto run = RunTool("formtool", { "sample", "form.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("formtool", { "dump", "form.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
        { "form\thttp://example.com/cgi-bin/order\tPOST\tapplication/x-www-form-urlencoded\n",
            "custom 13 bytes\n", "kind 3 radiobutton name \"size\" first-dialog 1 flags 0x0000",
            "control\tinput\tradio\tsize\tsmall\t1\t", "control\tinput\tpassword\tpassword\t\t\t21\t21\t",
            "control\tselect\t\textras\t\t\t3\t\t\t\t1\tribbon=Ribbon*|card=Card|box=Box*\n",
            "control\tinput\treset\tclear\tClear\t", "extra \"title=\"Extras\"\"", "counters TextLine " })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    CheckPage("form.riff");

    auto copy = RunTool("formtool", { "copy", "form.riff", "copy.riff" }, m_folder);
    ASSERT_EQ(copy.status, 0) << copy.err;
    auto again = RunTool("formtool", { "dump", "copy.riff" }, m_folder);
    EXPECT_EQ(again.out, run.out);

    auto many = RunTool("formtool", { "sample", "--count", "20", "many.riff" }, m_folder);
    ASSERT_EQ(many.status, 0) << many.err;
    auto manyDump = RunTool("formtool", { "dump", "many.riff" }, m_folder);
    EXPECT_NE(manyDump.out.find("field 20 "), std::string::npos);
    EXPECT_EQ(manyDump.out.find("field 21 "), std::string::npos);
    EXPECT_NE(manyDump.out.find("counters TextLine 3 PushButton 3 CheckBox 2 RadioButton 2 ListBox 2 "
                                "ComboBox 2 TextBox 2 FormImage 2 HiddenField 2"),
        std::string::npos)
        << manyDump.out;
}

// The dump prints the form's texts, held in the code page, in the locale's encoding.
TEST_F(FormtoolTest, DumpPrintsTextsInTheLocale)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    WriteMarkupForm("tricky.riff");
    const tooltest::ToolLocale utf8("C.UTF-8");
    const auto run = RunTool("formtool", { "dump", "tricky.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("name \"a\"b'c<d&e \xC3\xA9t\xC3\xA9"
                           "0\""),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\xE9'), std::string::npos) << run.out;
}

TEST_F(FormtoolTest, MarkupInTextsStaysText)
{
    WriteMarkupForm("tricky.riff");
    CheckPage("tricky.riff");
}

// A wrapper's blocks at their widths, and a list field's item groups.
TEST_F(FormtoolTest, BlocksHaveTheirStoredWidths)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    auto walk = RunProgram("/usr/bin/python3",
        { "python3", std::string(FORMTOOL_SCRIPTS_DIR) + "/riff_walk.py", "form.riff" }, m_folder);
    ASSERT_EQ(walk.status, 0) << walk.err;
    // The first field: a text line named "customer".
    const char* wrapper = "    LIST FLD  {\n"
                          "      _ID_ 4\n"
                          "      TYPE 4\n"
                          "      LIST PROP {\n"
                          "        _ID_ 4\n"
                          "        NAME 9\n"
                          "        TYPE 4\n"
                          "        FRID 4\n"
                          "        1PDI 4\n"
                          "        CHFL 2\n"
                          "        DIND 4\n"
                          "        VALU 13\n"
                          "        INMD 4\n"
                          "        HSIZ 2\n"
                          "        MXLN 2\n"
                          "      }\n"
                          "      XATR 1\n";
    EXPECT_NE(walk.out.find(wrapper), std::string::npos) << walk.out;
    const char* items = "        LIST IVAL {\n"
                        "          0000 4\n"
                        "          0001 4\n"
                        "          0002 6\n"
                        "          0003 5\n"
                        "        }\n";
    EXPECT_NE(walk.out.find(items), std::string::npos) << walk.out;
    EXPECT_NE(walk.out.find("        LIST ISTA {\n          0000 4\n          0001 4\n"), std::string::npos);
}

// The page in the headless browser: a script added at its end lists each control's box as the
// browser laid it out once the page has loaded (an image field without a picture takes the size
// of its text only then), and the picture must show something in every box of a shown control and
// nothing outside them (the page holds only its controls).
class FormInBrowserTest : public FormtoolTest {
protected:
    struct Box {
        std::string tag;
        double left, top, width, height;
    };

    void SetUp() override
    {
        FormtoolTest::SetUp();
        if (!formhtml::BrowserInstalled())
            GTEST_SKIP()
                << "chromium is not installed here (make.sh installs it): the page is not shown in a browser";
    }

    static std::vector<Box> BoxesOf(const std::string& dom)
    {
        std::vector<Box> boxes;
        const std::string mark = "data-control-boxes=\"";
        const size_t start = dom.find(mark);
        if (start == std::string::npos)
            return boxes;
        std::istringstream in(
            dom.substr(start + mark.size(), dom.find('"', start + mark.size()) - start - mark.size()));
        std::string entry;
        while (std::getline(in, entry, ';')) {
            Box box;
            std::istringstream fields(entry);
            if (fields >> box.tag >> box.left >> box.top >> box.width >> box.height)
                boxes.push_back(box);
        }
        return boxes;
    }

    void CheckShownPage(const std::string& file, const std::string& picture)
    {
        ASSERT_EQ(RunTool("formtool", { "html", file, "page.html" }, m_folder).status, 0);
        std::string page = testkit::ReadWhole(m_folder / "page.html");
        const size_t end = page.rfind("</body>");
        ASSERT_NE(end, std::string::npos);
        page.insert(end,
            "<script>addEventListener('load', () => document.body.setAttribute('data-control-boxes', "
            "Array.from(document.querySelectorAll('input, select, textarea')).map(e => { "
            "const r = e.getBoundingClientRect(); return [e.tagName, r.left, r.top, r.width, "
            "r.height].join(' '); "
            "}).join(';')));</script>\n");
        std::ofstream(m_folder / "probe.html", std::ios::binary) << page;
        constexpr int kWidth = 800, kHeight = 900;
        ASSERT_EQ(formhtml::ShowInBrowser(m_folder / "probe.html", m_folder / picture, m_folder / "dom.html",
                      kWidth, kHeight, m_root),
            "");

        // Every control has its box; a hidden one has an empty box.
        const std::vector<Box> boxes = BoxesOf(testkit::ReadWhole(m_folder / "dom.html"));
        const auto dump = RunTool("formtool", { "dump", file }, m_folder);
        const std::string controls = LinesStarting(dump.out, "control\t");
        ASSERT_EQ(boxes.size(), static_cast<size_t>(std::count(controls.begin(), controls.end(), '\n')));
        const size_t hidden = static_cast<size_t>(std::count_if(
            boxes.begin(), boxes.end(), [](const Box& box) { return box.width <= 0 || box.height <= 0; }));
        EXPECT_EQ(hidden, LinesStarting(dump.out, "control\tinput\thidden\t").empty() ? 0u : 1u);

        const auto shot = testkit::ReadPicture((m_folder / picture).string());
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->Width(), kWidth);
        ASSERT_EQ(shot->Height(), kHeight);
        const uint32_t paper = shot->At(kWidth - 1, kHeight - 1);
        std::vector<char> nearControl(static_cast<size_t>(kWidth) * kHeight, 0);
        double lastTop = -1;
        for (const Box& box : boxes) {
            if (box.width <= 0 || box.height <= 0)
                continue;
            // One control to a paragraph: each under the one before, all on the picture.
            EXPECT_GT(box.top, lastTop) << box.tag;
            lastTop = box.top;
            const LONG left = std::max<LONG>(0, static_cast<LONG>(box.left));
            const LONG top = std::max<LONG>(0, static_cast<LONG>(box.top));
            const LONG right = static_cast<LONG>(box.left + box.width + 0.999);
            const LONG bottom = static_cast<LONG>(box.top + box.height + 0.999);
            ASSERT_LE(right, kWidth) << box.tag;
            ASSERT_LE(bottom, kHeight) << box.tag;
            long inked = 0;
            for (LONG y = top; y < bottom; ++y)
                for (LONG x = left; x < right; ++x)
                    inked += shot->At(x, y) != paper;
            EXPECT_GE(inked, 20) << box.tag << " at " << box.left << "," << box.top << " is not drawn";
            // Edges drawn with anti-aliasing may reach a pixel or two past the box.
            for (LONG y = std::max<LONG>(0, top - 3); y < std::min<LONG>(kHeight, bottom + 3); ++y)
                for (LONG x = std::max<LONG>(0, left - 3); x < std::min<LONG>(kWidth, right + 3); ++x)
                    nearControl[static_cast<size_t>(y) * kWidth + x] = 1;
        }
        long stray = 0;
        std::string firstStray;
        for (LONG y = 0; y < kHeight; ++y)
            for (LONG x = 0; x < kWidth; ++x)
                if (!nearControl[static_cast<size_t>(y) * kWidth + x] && shot->At(x, y) != paper && !stray++)
                    firstStray = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(stray, 0) << "pixels drawn away from every control, the first at " << firstStray;
    }
};

TEST_F(FormInBrowserTest, SampleFormShowsItsControls)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    CheckShownPage("form.riff", "sample.png");
}

TEST_F(FormInBrowserTest, MarkupFormShowsItsControls)
{
    WriteMarkupForm("tricky.riff");
    CheckShownPage("tricky.riff", "tricky.png");
}

TEST_F(FormtoolTest, CopyCarriesAFieldOfUnknownKindAsItCame)
{
    // The sample with its second field's kind made 42, a kind a later program might write; then
    // with that field's kind block unreadable.
    auto run = RunTool("formtool", { "sample", "form.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    const size_t field = bytes.find("FLD ", bytes.find("FLD ") + 1); // the second field's LIST
    ASSERT_NE(field, std::string::npos);
    const size_t kind = bytes.find("TYPE", field);
    ASSERT_NE(kind, std::string::npos);
    bytes[kind + 8] = 42;
    std::ofstream(m_folder / "unknown.riff", std::ios::binary) << bytes;

    for (const char* file : { "unknown.riff", "copy.riff" }) {
        SCOPED_TRACE(file);
        const std::string out = std::string(file) == "unknown.riff" ? "copy.riff" : "again.riff";
        const auto copy = RunTool("formtool", { "copy", file, out }, m_folder);
        ASSERT_EQ(copy.status, 0) << copy.err;
    }
    // The copy holds the same blocks, the unknown field's byte for byte, and copies again alike.
    const auto walk = [this](const char* file) {
        return RunProgram("/usr/bin/python3",
            { "python3", std::string(FORMTOOL_SCRIPTS_DIR) + "/riff_walk.py", file }, m_folder)
            .out;
    };
    EXPECT_EQ(walk("copy.riff"), walk("unknown.riff"));
    const std::string copied = testkit::ReadWhole(m_folder / "copy.riff");
    const size_t list = field - 8; // the field's LIST header
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + list + 4, 4);
    EXPECT_NE(copied.find(bytes.substr(list, 8 + size)), std::string::npos);
    EXPECT_EQ(testkit::ReadWhole(m_folder / "again.riff"), copied);
    const auto dumped = RunTool("formtool", { "dump", "copy.riff" }, m_folder);
    EXPECT_EQ(dumped.out, RunTool("formtool", { "dump", "unknown.riff" }, m_folder).out);

    // A kind block that cannot be read (its id damaged) is no unknown kind: the field is damaged.
    bytes[kind + 3] = 'e';
    std::ofstream(m_folder / "nokind.riff", std::ios::binary) << bytes;
    const auto copy = RunTool("formtool", { "copy", "nokind.riff", "out.riff" }, m_folder);
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(copy.err, "formtool: field 2 is damaged\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
}

// A field whose property list runs past the end of the file cannot be read whole: it is named
// as damaged, as other damage is, and copy refuses it rather than write the defaults it kept.
TEST_F(FormtoolTest, AFieldWhosePropertiesCannotBeReadWholeIsDamaged)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "--count", "2", "form.riff" }, m_folder).status, 0);
    std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    const size_t props = bytes.rfind("PROP"); // the second field's: "LIST", size, "PROP"
    ASSERT_NE(props, std::string::npos);
    const auto past = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + props - 4, &past, 4);
    std::ofstream(m_folder / "damaged.riff", std::ios::binary) << bytes;

    const auto copy = RunTool("formtool", { "copy", "damaged.riff", "out.riff" }, m_folder);
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(copy.err, "formtool: field 2 is damaged\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
    const auto dump = RunTool("formtool", { "dump", "damaged.riff" }, m_folder);
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.err, "formtool: field 2 is damaged\n");
}

// A field list whose sizes do not hold together loses no field in silence: the list's end is
// told from a block that cannot be stepped over. The dump shows the fields read before the damage
// and names it, with the status 1; copy refuses and writes nothing.
TEST_F(FormtoolTest, ADamagedFieldListIsNamedAndNotCopied)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    const auto fieldLines = [](const std::string& dump) {
        std::istringstream in(dump);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.rfind("field ", 0) == 0;
        return count;
    };
    ASSERT_EQ(fieldLines(RunTool("formtool", { "dump", "form.riff" }, m_folder).out), 12);
    const size_t list = bytes.find("FLDS") - 8; // the field list's LIST header
    const size_t first = bytes.find("FLD ", list + 12) - 8; // its first field's
    struct Case {
        const char* damage;
        size_t header; // of the block whose size changes
        int32_t change;
        const char* says;
        int kept; // fields the dump shows
    };
    const Case cases[] = {
        { "a field 2 bytes too large", first, 2, "field 1 is damaged", 1 },
        { "the list past its data", list, 2, "the field list is damaged", 0 },
        { "the list short of its data", list, -4, "field 12 is damaged", 11 },
        { "the form too small", 0, -4, "the field list is damaged", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        std::string damaged = bytes;
        uint32_t size = 0;
        std::memcpy(&size, damaged.data() + c.header + 4, 4);
        size += static_cast<uint32_t>(c.change);
        std::memcpy(damaged.data() + c.header + 4, &size, 4);
        std::ofstream(m_folder / "damaged.riff", std::ios::binary) << damaged;

        const auto dump = RunTool("formtool", { "dump", "damaged.riff" }, m_folder);
        EXPECT_EQ(dump.status, 1);
        EXPECT_EQ(dump.err, std::string("formtool: ") + c.says + "\n");
        EXPECT_NE(dump.out.find("form\thttp://example.com/cgi-bin/order\t"), std::string::npos) << dump.out;
        EXPECT_EQ(fieldLines(dump.out), c.kept) << dump.out;
        const auto copy = RunTool("formtool", { "copy", "damaged.riff", "out.riff" }, m_folder);
        EXPECT_EQ(copy.status, 1);
        EXPECT_EQ(copy.err, std::string("formtool: ") + c.says + "\n");
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
    }
    // A form always holds its field list, empty or not: one the walk does not meet is named too.
    std::string unnamed = bytes;
    unnamed[list + 11] = 'X';
    std::ofstream(m_folder / "unnamed.riff", std::ios::binary) << unnamed;
    const auto copy = RunTool("formtool", { "copy", "unnamed.riff", "out.riff" }, m_folder);
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(copy.err, "formtool: the field list is missing\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.riff"));
}

// What formtool's commands take from a stored form: the damage or the blocks passed over, the
// dump, and (of a form read whole) the page and the copy.
struct FormReading {
    std::string damage;
    std::vector<std::string> notes;
    std::string dump;
    std::string page;
    std::string copy;
};

FormReading ReadAsTheToolDoes(
    const std::filesystem::path& folder, const std::string& bytes, bool always = false)
{
    // The class counters start from nothing in each run of the tool.
    DR_TextLine::m_uNameIndex = DR_PushButton::m_uNameIndex = DR_CheckBox::m_uNameIndex = 0;
    DR_RadioButton::m_uNameIndex = DR_ListBox::m_uNameIndex = DR_ComboBox::m_uNameIndex = 0;
    DR_TextBox::m_uNameIndex = DR_FormImage::m_uNameIndex = DR_HidVar::m_uNameIndex = 0;
    std::ofstream(folder / "read.riff", std::ios::binary | std::ios::trunc) << bytes;
    formtool::FormDocument form;
    FormReading reading;
    reading.damage = formtool::LoadForm(form, (folder / "read.riff").string(), nullptr, &reading.notes);
    reading.dump = formtool::DumpForm(form);
    if (reading.damage.empty() && (reading.notes.empty() || always)) {
        reading.page = formhtml::FormPage("Form", form.action, form.Controls());
        EXPECT_EQ(formtool::SaveForm(form, (folder / "copy.riff").string()), "");
        reading.copy = testkit::ReadWhole(folder / "copy.riff");
    }
    return reading;
}

// Every block of the sample form with its size moved, and every list with its "LIST" id flipped:
// each is damage or a block passed over (status 1 or 3), or reads as the whole form does, dump,
// page and copy alike. Through the tool, a field whose list id is flipped is damage that html and
// copy refuse, and a block formtool does not know is named with the status 3, the copy written.
TEST_F(FormtoolTest, EveryDamagedBlockIsNamedOrReadsAsTheWholeForm)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    const FormReading whole = ReadAsTheToolDoes(m_folder, bytes);
    ASSERT_EQ(whole.damage, "");
    ASSERT_TRUE(whole.notes.empty());
    size_t named = 0;
    for (const tooltest::DamagedCopy& copy : tooltest::DamagedCopies(bytes)) {
        const FormReading read = ReadAsTheToolDoes(m_folder, copy.bytes);
        if (!read.damage.empty() || !read.notes.empty()) {
            ++named;
            continue;
        }
        EXPECT_EQ(read.dump, whole.dump) << copy.what;
        EXPECT_EQ(read.page, whole.page) << copy.what;
        EXPECT_EQ(read.copy, whole.copy) << copy.what;
    }
    EXPECT_GT(named, 1000u);

    std::string flipped = bytes;
    flipped[bytes.find("FLD ", bytes.find("FLDS")) - 5] ^= 0x20; // the first field's "LIST"
    std::ofstream(m_folder / "flipped.riff", std::ios::binary) << flipped;
    for (const char* command : { "html", "copy" }) {
        const auto run = RunTool("formtool", { command, "flipped.riff", "out" }, m_folder);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, "formtool: field 1 is damaged\n");
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out"));
    }
    std::string unknown = bytes + std::string("ZZZZ\4\0\0\0abcd", 12);
    const uint32_t size = static_cast<uint32_t>(unknown.size() - 8);
    std::memcpy(unknown.data() + 4, &size, 4);
    std::ofstream(m_folder / "unknown.riff", std::ios::binary) << unknown;
    for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "unknown.riff" },
             std::vector<std::string> { "copy", "unknown.riff", "out.riff" } }) {
        const auto run = RunTool("formtool", args, m_folder);
        EXPECT_EQ(run.status, 3) << args[0];
        EXPECT_EQ(run.err, "formtool: a block ZZZZ in the form was passed over\n");
    }
    EXPECT_EQ(testkit::ReadWhole(m_folder / "out.riff"), whole.copy);
}

// Every block of the sample form.
std::set<std::string> FormBlocks()
{
    return { "FORM", "ACTN", "METH", "ENCT", "CUST", "BLNG", "BUFF", "FLDS", "FLD ", "_ID_", "TYPE", "PROP",
        "NAME", "FRID", "1PDI", "CHFL", "DIND", "VALU", "STAT", "BTYP", "INMD", "HSIZ", "VSIZ", "MXLN",
        "MSLC", "IVAL", "ILAB", "ISTA", "0000", "0001", "0002", "0003", "XATR" };
}

// The form's checked fields: each field's kind, as its wrapper and its properties store it, the
// list fields' item counts and the custom buffer's length.
std::vector<tooltest::CheckedField> FormFields()
{
    // A field of a kind this program does not know is carried as it came.
    const auto unknownKind = [](int64_t kind) { return kind < R_FF_TEXTLINE || kind > R_FF_HIDDEN; };
    return { { "TYPE", 0, 4, unknownKind }, { "0000" }, { "BLNG" } };
}

// Each checked field of the sample form set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, and
// every block's size one down and one up: each read is named (status 1 or 3), or reads as the
// whole form does, or (a value the field gives a meaning) as stored; and the copy of what was
// read reads as it was read, whole.
TEST_F(FormtoolTest, EveryCheckedFieldAndSizeOneOffIsNamedOrReadsAsStored)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    EXPECT_EQ(tooltest::UnknownBlocks(bytes, FormBlocks()), std::set<std::string>());
    const FormReading whole = ReadAsTheToolDoes(m_folder, bytes);
    ASSERT_EQ(whole.damage, "");
    std::vector<tooltest::SetFieldCopy> copies = tooltest::SetFields(bytes, FormFields());
    for (tooltest::DamagedCopy& copy : tooltest::SizesOneOff(bytes))
        copies.push_back({ std::move(copy), false });
    size_t named = 0;
    for (const tooltest::SetFieldCopy& copy : copies) {
        SCOPED_TRACE(copy.what);
        const FormReading read = ReadAsTheToolDoes(m_folder, copy.bytes, true);
        if (!read.damage.empty() || !read.notes.empty())
            ++named;
        if (!read.damage.empty())
            continue;
        if (read.notes.empty() && !copy.meaningful) {
            EXPECT_EQ(read.dump, whole.dump);
            EXPECT_EQ(read.page, whole.page);
        }
        const FormReading again = ReadAsTheToolDoes(m_folder, read.copy);
        EXPECT_EQ(again.damage, "");
        EXPECT_TRUE(again.notes.empty());
        EXPECT_EQ(again.page, read.page);
        EXPECT_EQ(again.copy, read.copy);
    }
    EXPECT_GT(named, copies.size() / 2);
}

// Every command of formtool that reads a form refuses a field whose kinds disagree (dump shows
// what it read, status 1), and names a block of another size than it is stored in as it does its
// work (status 3).
TEST_F(FormtoolTest, EveryCommandNamesWhatItMeets)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "form.riff");
    std::string damaged = bytes;
    damaged[bytes.find("TYPE", bytes.find("PROP")) + 8] = 6; // a text line's properties say text box
    std::ofstream(m_folder / "damaged.riff", std::ios::binary) << damaged;
    std::string shorter = bytes;
    shorter[bytes.find("DIND") + 4] = 3; // the pad byte takes the fourth
    std::ofstream(m_folder / "short.riff", std::ios::binary) << shorter;
    // Each command's run on a form FILE, or none for one that reads none.
    const std::map<std::string, std::vector<std::string>> runs {
        { "sample", {} },
        { "dump", { "dump", "FILE" } },
        { "html", { "html", "FILE", "out" } },
        { "copy", { "copy", "FILE", "out" } },
    };
    tooltest::ExpectEveryCommandOfHelp("formtool", m_folder, runs);
    for (auto [name, args] : runs) {
        if (args.empty())
            continue;
        for (const auto& [file, status] :
            { std::pair { "damaged.riff", 1 }, std::pair { "short.riff", 3 } }) {
            std::replace(args.begin(), args.end(), std::string("FILE"), std::string(file));
            const auto run = RunTool("formtool", args, m_folder);
            EXPECT_EQ(run.status, status) << name << " " << file << ": " << run.err;
            EXPECT_EQ(std::filesystem::exists(m_folder / "out"), status == 3 && name != "dump")
                << name << " " << file;
            std::filesystem::remove(m_folder / "out");
            std::replace(args.begin(), args.end(), std::string(file), std::string("FILE"));
        }
    }
    const auto noted = RunTool("formtool", { "dump", "short.riff" }, m_folder);
    EXPECT_NE(
        noted.err.find("field 1: a form field's properties (LIST \"PROP\"): the block \"DIND\" is 3 bytes "
                       "long, not the 4 it is stored in"),
        std::string::npos)
        << noted.err;
}

TEST_F(FormtoolTest, RefusesBadCommandLinesAndFiles)
{
    std::ofstream(m_folder / "plain.txt") << "not blocks";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "sample", "--count", "0", "x.riff" }, 2, "--count takes a number" },
        { { "sample", "--frob", "x.riff" }, 2, "unknown option --frob" },
        { { "sample" }, 2, "sample takes one output file" },
        { { "dump" }, 2, "dump takes one file" },
        { { "html", "x.riff" }, 2, "html takes an input and an output file" },
        { { "dump", "plain.txt" }, 1, "plain.txt" },
        { { "dump", "missing.riff" }, 1, "missing.riff" },
        { { "draw", "x" }, 2, "unknown command" },
    };
    for (const Case& c : cases) {
        const auto run = RunTool("formtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "x.riff"));
}

} // namespace
