// The resource compiler's reading of scripts: expressions and default styles, and the errors
// that stop a build, each naming the file and line.
#include <rescomp/Script.h>

#include <pravane/kernel/ByteOrder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a scratch directory holding two bad icon files, and Parse passes a script through
// a real file there to rescomp::ParseScript. The tests then look either at the compiled bytes or
// at the error text, which is empty on success.
class ResourceScript : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the same path, so TearDown has to empty it between them.
        m_dir = fs::temp_directory_path() / ("rescomp-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        // An icon file whose one picture claims bytes past the file's end.
        Write("short.ico", std::string("\0\0\1\0\1\0\x08\x08\0\0\1\0\x18\0\xFF\0\0\0\x16\0\0\0", 22));
        Write("text.ico", "not an icon at all");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before a parser opens it. Binary mode and the string's own length keep the NUL bytes of
        // the icon data.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    rescomp::ParseResult Parse(const std::string& script)
    {
        // Opening the file truncates it, so a loop can parse one script after another under the
        // same name.
        Write("test.rcs", script);
        return rescomp::ParseScript((m_dir / "test.rcs").string());
    }

private:
    fs::path m_dir;
};

TEST_F(ResourceScript, ExpressionsAndDefaultStyles)
{
    // (2 + 3) | 8 is 5 | 8 = 13 and 0x10 - 1 is 15; they follow the version word 1, and the last
    // word counts no buttons.
    const rescomp::ParseResult toolbar = Parse("1 TOOLBAR (2 + 3) | 8, 0x10 - 1\nBEGIN\nEND\n");
    ASSERT_EQ(toolbar.error, "");
    ASSERT_EQ(toolbar.resources.size(), 1u);
    EXPECT_EQ(toolbar.resources[0].data, (std::vector<uint8_t> { 1, 0, 13, 0, 15, 0, 0, 0 }));

    struct Case {
        const char* control;
        uint32_t style;
    };
    // NOT clears only the name right after it: a push button's 0x50010000 loses WS_TABSTOP
    // (0x00010000) and gains WS_GROUP (0x00020000), giving 0x50020000.
    const Case cases[] = {
        { "PUSHBUTTON \"a\", 1, 0, 0, 1, 1, NOT WS_TABSTOP | WS_GROUP", 0x50020000 },
        { "RADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x50010004 },
        { "GROUPBOX \"a\", 1, 0, 0, 1, 1", 0x50000007 },
        { "LISTBOX 1, 0, 0, 1, 1", 0x50800001 },
        { "COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWNLIST", 0x50010003 },
        { "SCROLLBAR 1, 0, 0, 1, 1", 0x50000000 },
        { "ICON \"APP\", 1, 0, 0", 0x50000003 },
        { "CONTROL \"\", 1, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 1, 1", 0x50010003 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const rescomp::ParseResult r
            = Parse(std::string("1 DIALOG 0, 0, 10, 10\nBEGIN\n") + c.control + "\nEND\n");
        ASSERT_EQ(r.error, "");
        // A header with no menu, class, caption or font takes 24 bytes; the item's style leads it.
        ASSERT_GE(r.resources.at(0).data.size(), 28u);
        EXPECT_EQ(kernel::LoadLE<uint32_t>(r.resources[0].data.data() + 24), c.style);
    }
}

TEST_F(ResourceScript, ErrorsNameTheLineAndTheFault)
{
    struct Case {
        const char* script;
        const char* error; // the line and message, or the file and message
    };
    const Case cases[] = {
        { "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5\nEND\n", ":4: ',' was expected" },
        { "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", ":2: unknown name WS_NOSUCH" },
        { "1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", ":1: a coordinate must lie in -32768..32767" },
        { "1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 1, 1\nEND\n",
            ":3: unknown control statement SLIDER" },
        { "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, (1 + 2, 0, 1, 1\nEND\n", ":3: ')' was expected" },
        { "1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n", ":5: MENUITEM, POPUP or END was expected" },
        { "1 MENU\nBEGIN\n  MENUITEM \"a\"\nEND\n", ":4: ',' was expected" },
        { "1 TOOLBAR 16, 15\nBEGIN\n  BUTTON 0\nEND\n", ":3: a button id must lie in 1..65535" },
        { "1 ICON \"text.ico\"\n", "text.ico: not an icon file" },
        { "1 ICON \"short.ico\"\n", "short.ico: picture 0 lies outside the file" },
        { "1 CURSOR \"missing.cur\"\n", ":1: cannot read" },
        { "1 ACCELERATORS\nBEGIN\nEND\n", ":1: unsupported resource type ACCELERATORS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const rescomp::ParseResult r = Parse(c.script);
        // A substring search, since the message may begin with the scratch directory's path, which
        // changes with the process id.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

} // namespace
