// The name dialog the libraries save through and the pages' save and delete actions: refused
// names with their messages, overwrite questions (also for a file the list does not show),
// failures said to the user.
#include <zqtext32/TextLibraries.h>

#include "LibraryIds.h"

// Before the testkit, which names a message-box event as the window manager spells it.
#include <windows.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Modules.h>
#include <testkit/ModalScript.h>
#include <testkit/Recorder.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using zqtext32::SaveMode;
using zqtext32::TextLibrary;

constexpr char kColorFolder[] = "program/Library/TextColor Library/";
constexpr char kEffectFolder[] = "program/Library/Effects Library/";

class LibraryDialogTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(Posix("program"));
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        kernel::SetProgramPathForTests(Posix("program/zq"));
        testkit::ClearUiLog();
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const testkit::UiEvent& event : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
            texts.push_back(event.text);
        return texts;
    }
    // Types `name` into the name dialog and presses OK.
    static void Enter(testkit::ModalScript& script, const char* name)
    {
        script.SetControlText(IDC_TLINE_NAME, name).Click(IDOK);
    }

    std::string m_realProgram;
};

TEST_F(LibraryDialogTest, TheNameDialogRefusesBadNamesAndAsksBeforeOverwriting)
{
    WriteText(std::string(kColorFolder) + "Damaged", "x");
    testkit::ModalScript script;
    Enter(script, "   ");
    script.AnswerMessageBox(IDOK);
    Enter(script, "..\\escape");
    script.AnswerMessageBox(IDOK);
    Enter(script, "warm ");
    script.AnswerMessageBox(IDNO); // stays open
    Enter(script, "Damaged");
    script.AnswerMessageBox(IDYES);
    const std::optional<zqtext32::NameChoice> choice
        = zqtext32::AskEntryName(nullptr, TextLibrary::ColorSets, { "Cold", "Warm" });
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
    EXPECT_EQ(script.PendingSteps(), 0u);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->name, "Damaged");
    EXPECT_EQ(choice->mode, SaveMode::Replace);
    const std::vector<std::string> want = {
        "You must enter name of color set.",
        "A name may not hold \\ / : * ? \" < > | or control characters, be . or .. or a device name (CON, "
        "PRN, "
        "AUX, NUL, COM1 to COM9, LPT1 to LPT9), or end in a dot.",
        "Are you sure you want to overwrite \"warm\" color set ?",
        "Are you sure you want to overwrite \"Damaged\" color set ?",
    };
    EXPECT_EQ(Messages(), want);
    EXPECT_EQ(ReadText(std::string(kColorFolder) + "Damaged"), "x"); // the dialog writes nothing
}

TEST_F(LibraryDialogTest, SavingAsWritesTheEntryOrSaysWhyNot)
{
    testkit::ModalScript script;
    Enter(script, "Mine");
    Enter(script, "Mine");
    script.AnswerMessageBox(IDYES); // now listed: overwrite
    tagEFFECT effect { 41, { 1, 0, 0, 0 }, -50, 50, -85, 0 };
    EXPECT_EQ(zqtext32::SaveEffectAs(nullptr, {}, effect), std::optional<std::string>("Mine"));
    effect.nParam1 = 20;
    EXPECT_EQ(zqtext32::SaveEffectAs(nullptr, { "Mine" }, effect), std::optional<std::string>("Mine"));
    ASSERT_EQ(zqtext32::ReadEffects().entries.size(), 1u);
    EXPECT_EQ(zqtext32::ReadEffects().entries[0].effect.nParam1, 20);

    // A file that cannot be written is said, and nothing is saved.
    testkit::ClearUiLog();
    kernel::InjectPersistentFault(kernel::Fault::FileOpen);
    Enter(script, "Other");
    EXPECT_EQ(zqtext32::SaveColorSetAs(nullptr, {}, DTLine().m_aColors), std::nullopt);
    kernel::ClearFaults();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Cannot open file \"Other\"for writing.\n", 0), 0u) << Messages()[0];
    EXPECT_FALSE(Exists(std::string(kColorFolder) + "Other"));
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(LibraryDialogTest, DeletingAsksAndSaysWhenTheFileStays)
{
    WriteText(std::string(kEffectFolder) + "Mine", "x");
    testkit::ModalScript script;
    script.AnswerMessageBox(IDNO).AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDOK);
    EXPECT_FALSE(zqtext32::DeleteEntryAsked(nullptr, TextLibrary::Effects, "Mine"));
    EXPECT_TRUE(Exists(std::string(kEffectFolder) + "Mine"));
    EXPECT_TRUE(zqtext32::DeleteEntryAsked(nullptr, TextLibrary::Effects, "Mine"));
    EXPECT_FALSE(Exists(std::string(kEffectFolder) + "Mine"));
    // Gone already: the reason is shown and the caller keeps its entry.
    EXPECT_FALSE(zqtext32::DeleteEntryAsked(nullptr, TextLibrary::Effects, "Mine"));
    EXPECT_TRUE(script.Errors().empty());
    const std::vector<testkit::UiEvent> boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Are you sure you want to delete \"Mine\" effect ?");
    EXPECT_EQ(boxes[0].value, static_cast<ULONG_PTR>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[3].caption, "Effects Library");
    EXPECT_EQ(boxes[3].value, static_cast<ULONG_PTR>(MB_OK | MB_ICONEXCLAMATION));
}

} // namespace
