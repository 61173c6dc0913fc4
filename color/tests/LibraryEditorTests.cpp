// The editor's work on the libraries: generated colours, names, and what reaches the folder at
// OK (renames, deletions, empty libraries, failures).
#include "LibraryEditor.h"

#include "PaletteTestSupport.h"

#include <pravane/kernel/Faults.h>

namespace {

using colortest::Rgb;
using zqcolor::ColorList;
using zqcolor::GeneratorMode;
using zqcolor::NameCheck;

TEST(LibraryEditorColors, GeneratedColoursAreEvenlySpacedAndRounded)
{
    EXPECT_EQ(zqcolor::InterpolateColors({ 0, 0, 0 }, { 255, 255, 255 }, 3, GeneratorMode::Rgb),
        (ColorList { 0, Rgb(128, 128, 128), Rgb(255, 255, 255) }));
    const ColorList reds = zqcolor::InterpolateColors({ 0, 0, 0 }, { 255, 0, 0 }, 256, GeneratorMode::Rgb);
    ASSERT_EQ(reds.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(reds[i], static_cast<COLORREF>(i)) << i;
    // Hue, saturation, lightness: from red to blue at full saturation and middle lightness.
    const ColorList hues
        = zqcolor::InterpolateColors({ 0, 240, 120 }, { 160, 240, 120 }, 2, GeneratorMode::Hls);
    EXPECT_EQ(hues, (ColorList { Rgb(255, 0, 0), Rgb(0, 0, 255) }));
}

class LibraryEditorTest : public colortest::ColorFolderTest {
protected:
    void Open()
    {
        m_model = zqcolor::PaletteModel();
        m_model.ReadFolder(Folder());
        m_editor = std::make_unique<zqcolor::LibraryEditor>(m_model, Folder());
    }
    std::string Folder() { return zqcolor::ColorLibraryFolder(); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& library : m_model.Libraries())
            names.emplace_back(static_cast<LPCTSTR>(library.name));
        return names;
    }

    zqcolor::PaletteModel m_model;
    std::unique_ptr<zqcolor::LibraryEditor> m_editor;
};

TEST_F(LibraryEditorTest, NamesMustBeFileNamesNoOtherLibraryOrFileHas)
{
    WriteLibrary("Blues", "ZQCL 0001 00FF0000");
    WriteLibrary("Broken", "ZQCL 0009 00FF0000");
    Open();
    struct Case {
        const char* name;
        NameCheck check;
        const char* kept;
    };
    const Case cases[] = {
        { "blues", NameCheck::Taken, "blues" },
        { "DEFAULT", NameCheck::Taken, "DEFAULT" },
        { "broken", NameCheck::Taken, "broken" }, // a damaged file is never overwritten unasked
        { "  Sea  ", NameCheck::Ok, "  Sea" },
        { "a/b", NameCheck::Invalid, "a/b" },
        { ".", NameCheck::Invalid, "." },
        { "..", NameCheck::Invalid, ".." },
        { "   ", NameCheck::Invalid, "" },
    };
    for (const Case& c : cases) {
        CString name = c.name;
        EXPECT_EQ(m_editor->CheckName(name), c.check) << c.name;
        EXPECT_STREQ(name, c.kept) << c.name;
    }
    // Renaming to its own name in other letter case is accepted.
    EXPECT_EQ(m_editor->RenameLibrary(1, "BLUES"), NameCheck::Ok);
    EXPECT_EQ(m_editor->RenameLibrary(1, "Default"), NameCheck::Taken);
}

TEST_F(LibraryEditorTest, OkWritesRenamesAndDeletesAndNothingBefore)
{
    WriteLibrary("Blues", "ZQCL 0001 00FF0000");
    WriteLibrary("Reds", "ZQCL 0001 000000FF");
    WriteLibrary("Greys", "ZQCL 0001 00808080");
    Open();
    ASSERT_EQ(Names(), (std::vector<std::string> { "Default", "Blues", "Greys", "Reds" }));
    NameCheck check;
    const int sea = m_editor->NewLibrary("Sea", check);
    ASSERT_EQ(check, NameCheck::Ok);
    ASSERT_EQ(m_model.Insert(sea, 0, ColorList { 0xFF, 0xFF00, 0xFFFFFFFF }), zqcolor::EditResult::Done);
    m_editor->NewLibrary("Empty", check);
    EXPECT_EQ(m_editor->RenameLibrary(1, "Navy"), NameCheck::Ok);
    EXPECT_EQ(m_editor->DeleteLibrary(3), zqcolor::EditResult::Done); // Reds
    EXPECT_EQ(m_editor->DeleteLibrary(0), zqcolor::EditResult::DefaultReadOnly);
    // Nothing has changed on disk yet.
    EXPECT_TRUE(LibraryExists("Reds"));
    EXPECT_TRUE(LibraryExists("Blues"));
    EXPECT_FALSE(LibraryExists("Sea"));

    EXPECT_TRUE(m_editor->Save().empty());
    EXPECT_EQ(ReadLibrary("Sea"), "ZQCL 0003 000000FF 0000FF00 FFFFFFFF");
    EXPECT_EQ(ReadLibrary("Navy"), "ZQCL 0001 00FF0000");
    EXPECT_FALSE(LibraryExists("Blues"));
    EXPECT_FALSE(LibraryExists("Reds"));
    EXPECT_FALSE(LibraryExists("Empty"));
    EXPECT_EQ(ReadLibrary("Greys"), "ZQCL 0001 00808080");

    // What was written reads back identically.
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string> { "Default", "Greys", "Navy", "Sea" }));
    EXPECT_EQ(m_model.Libraries()[3].colors, (ColorList { 0xFF, 0xFF00, 0xFFFFFFFF }));
}

TEST_F(LibraryEditorTest, AFailedWriteIsReportedAndTriedAgain)
{
    WriteLibrary("Blues", "ZQCL 0001 00FF0000");
    Open();
    m_model.Insert(1, 1, ColorList { 0x00C00000 });
    {
        kernel::ScopedFaults faults;
        kernel::InjectPersistentFault(kernel::Fault::FileWrite);
        const std::vector<zqcolor::SaveFailure> failures = m_editor->Save();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_STREQ(failures[0].library, "Blues");
    }
    EXPECT_EQ(ReadLibrary("Blues"), "ZQCL 0001 00FF0000");
    EXPECT_TRUE(m_model.Libraries()[1].modified);
    EXPECT_TRUE(m_editor->Save().empty());
    EXPECT_EQ(ReadLibrary("Blues"), "ZQCL 0002 00FF0000 00C00000");
}

} // namespace
