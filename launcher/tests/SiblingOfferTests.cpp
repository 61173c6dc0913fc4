// The sibling offer: when it is asked, what it reads, and what Yes and No start.
#include <zqsplash/SiblingOffer.h>

#include <testkit/ModalScript.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <win32/Registry.h>
#include <win32/WinError.h>
#include <win32/User.h>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using zqsplash::OfferOutcome;

// Runs the sibling offer with the test's temporary folder in the launcher's place. A test lays out
// what the offer looks at, the text file and set-up script in that folder or the key in the
// registry, queues the answer in a ModalScript where a question is expected, then calls Run. The
// result is judged by the outcome, the logged message boxes and the mark the script leaves.
class SiblingOffer : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        testkit::ClearUiLog();
    }

    // The key alone, with no values in it, is enough for the offer to count the sibling as
    // installed.
    void InstallSibling()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quendrel Software\\Quendrel XQV", 0, nullptr,
                      0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // A set-up program that leaves a mark beside itself.
    void ShipSetup()
    {
        WriteText("XQV/setup.exe", "#!/bin/sh\n: > \"$0.ran\"\n");
        chmod(Posix("XQV/setup.exe").c_str(), 0755);
    }

    OfferOutcome Run(std::string* problem = nullptr)
    {
        std::string said;
        const OfferOutcome outcome = zqsplash::RunSiblingOffer(Posix(), said);
        if (problem)
            *problem = said;
        return outcome;
    }

    std::vector<testkit::UiEvent> Boxes() { return testkit::UiLogOf(testkit::UiEventKind::MessageBox); }
};

TEST_F(SiblingOffer, IsAskedOnlyWhenTheSiblingIsMissingAndTheTextShips)
{
    EXPECT_EQ(Run(), OfferOutcome::NotOffered); // no text
    WriteText("msgxqv.xqv", "");
    EXPECT_EQ(Run(), OfferOutcome::Declined); // an empty text counts as No, without a question
    EXPECT_TRUE(Boxes().empty());

    WriteText("msgxqv.xqv", "Install XQV?");
    InstallSibling();
    // The text is in place by now, so it is the key that turns the offer away.
    EXPECT_EQ(Run(), OfferOutcome::NotOffered);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SiblingOffer, YesStartsTheSetUpBesideTheLauncherAndNoDoesNot)
{
    WriteText("msgxqv.xqv", "Install XQV?");
    ShipSetup();
    {
        testkit::ModalScript script;
        script.AnswerMessageBox(IDNO);
        EXPECT_EQ(Run(), OfferOutcome::Declined);
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "XQV Install");
    EXPECT_EQ(Boxes()[0].text, "Install XQV?");
    EXPECT_EQ(Boxes()[0].value, static_cast<ULONG_PTR>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_FALSE(Exists("XQV/setup.exe.ran"));

    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES);
    EXPECT_EQ(Run(), OfferOutcome::SetupStarted);
    int status = 0;
    // Run leaves the set-up as a child still to be reaped. Waiting for it makes sure the script
    // has ended before its mark is looked for; with no child, wait returns -1 and the test stops.
    ASSERT_GT(wait(&status), 0);
    EXPECT_TRUE(Exists("XQV/setup.exe.ran"));
}

TEST_F(SiblingOffer, AMissingSetUpIsReportedAndAPlantedOneNeverRuns)
{
    WriteText("msgxqv.xqv", "Install XQV?");
    // A set-up in the current folder is not the one beside the launcher.
    std::filesystem::create_directories(Posix("elsewhere/XQV"));
    WriteText("elsewhere/XQV/setup.exe", "#!/bin/sh\n: > \"$0.ran\"\n");
    chmod(Posix("elsewhere/XQV/setup.exe").c_str(), 0755);
    // From here a relative XQV/setup.exe would resolve to the planted script, while the folder
    // given to Run holds none.
    std::filesystem::current_path(Posix("elsewhere"));
    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES);
    std::string problem;
    EXPECT_EQ(Run(&problem), OfferOutcome::SetupFailed);
    EXPECT_NE(problem.find("not found"), std::string::npos) << problem;
    EXPECT_FALSE(Exists("elsewhere/XQV/setup.exe.ran"));
}

TEST_F(SiblingOffer, ReadsABoundedTextAndNoPipe)
{
    WriteText("msgxqv.xqv", std::string(10 * 1024 * 1024, 'x'));
    {
        testkit::ModalScript script;
        script.AnswerMessageBox(IDNO);
        EXPECT_EQ(Run(), OfferOutcome::Declined);
    }
    ASSERT_EQ(Boxes().size(), 1u);
    // Too long a text is cut, not refused: of 10485760 bytes the box shows kMaxOfferBytes.
    EXPECT_EQ(Boxes()[0].text.size(), zqsplash::kMaxOfferBytes);

    // The text ends at a zero byte, as a string does.
    WriteText("msgxqv.xqv", std::string("Install?\0garbage", 16));
    // The log still holds the box of the long text; without this the count below would be 2.
    testkit::ClearUiLog();
    {
        testkit::ModalScript script;
        script.AnswerMessageBox(IDNO);
        Run();
    }
    ASSERT_EQ(Boxes().size(), 1u);
    // Of the 16 bytes written, 8 stand before the zero byte and 7 after it.
    EXPECT_EQ(Boxes()[0].text, "Install?");

    // A pipe in the offer's place would hold the launcher up for good.
    std::filesystem::remove(Posix("msgxqv.xqv"));
    ASSERT_EQ(mkfifo(Posix("msgxqv.xqv").c_str(), 0600), 0);
    // Nothing has the pipe open for writing, so a plain blocking open for reading would never
    // return.
    EXPECT_EQ(Run(), OfferOutcome::NotOffered);
}

} // namespace
