// Where and which way spelling checks go: backward checks, the Spell Settings dialog, chains of
// flows, the dialog moved off the word, a suggestion search the user breaks off with Escape, and
// the Optimize dialog, against the dictionaries built beside the engine.
#include "FlowDoc.h"
#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DSpellProcess.h>
#include <jvword32/DictionaryOptimizer.h>
#include <jvword32/SpellLibrary.h>
#include <jvword32/StringIds.h>
#include <jvword32/WorkCounts.h>
#include <wordhost/FlowChain.h>

#include <windows.h>

#include <pravane/kernel/Paths.h>
#include <pravane/kernel/ProgramFolder.h>
#include <testkit/Keyboard.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <win32/CommCtrl.h>
#include <win32/Dlgs.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using ChainJob = wordhost::FlowChain<DSpellProcess>;

class SpellCheckFlow : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // An empty user dictionary of the test's own, so that none of the engine's folder is
        // taken and none has to be made.
        m_userDictionary = Windows("user.dct");
        richtext::SpellLibrary library;
        ASSERT_TRUE(library.Load());
        richtext::DictionaryCalls calls(library);
        calls.CloseDictionary();
        calls.MakeDictionary(m_userDictionary.c_str(), 500);
        calls.CloseDictionary();
        WNDCLASSA wc {};
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "SpellFlowHost";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        m_view = std::make_unique<testhost::View>(m_window);
        testkit::ClearUiLog();
    }
    void TearDown() override
    {
        if (m_dialog && IsWindow(m_dialog))
            SendMessageA(m_dialog, WM_COMMAND, IDCANCEL, 0);
        testkit::PumpMessages();
        for (auto& doc : m_docs)
            m_view->DetachWord(&doc->flow);
        m_view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
        TempFolderTest::TearDown();
    }

    testhost::Doc& AddFlow(const std::string& paragraphs)
    {
        testhost::Doc& doc = *m_docs.emplace_back(std::make_unique<testhost::Doc>(paragraphs));
        m_view->AttachWord(&doc.flow, 0, nullptr);
        if (!m_view->IsActive()) {
            EXPECT_EQ(m_view->Activate(), 1);
        }
        testkit::PumpMessages();
        return doc;
    }
    HWND Start(DSpellProcess* job, int flags = 0)
    {
        std::snprintf(job->m_userDictionary, sizeof job->m_userDictionary, "%s", m_userDictionary.c_str());
        job->m_nFlags = flags;
        m_dialog = m_view->SpellChecker(job);
        return m_dialog;
    }
    std::string Word() const
    {
        char text[64] = {};
        GetDlgItemTextA(m_dialog, IDC_SPELL_WORD, text, sizeof text);
        return text;
    }
    void Click(int id) const
    {
        SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        testkit::PumpMessages();
    }
    // The words the check stops at from here, each ignored, until it ends.
    std::vector<std::string> StopsToTheEnd()
    {
        std::vector<std::string> stops;
        while (IsWindow(m_dialog) && stops.size() < 20) {
            stops.push_back(Word());
            Click(IDC_SPELL_IGNORE);
        }
        return stops;
    }
    static std::string Selected(DWord& flow)
    {
        char buffer[64];
        return flow.GetSelText(buffer, sizeof buffer) ? buffer : "(none)";
    }
    static void CaretAtEnd(DWord& flow)
    {
        DPoint end = flow.GetCaretPosition();
        end.GoToTail();
        flow.SetCaretPosition(end);
    }

    std::string m_userDictionary;
    HWND m_window = nullptr;
    std::unique_ptr<testhost::View> m_view;
    std::vector<std::unique_ptr<testhost::Doc>> m_docs;
    HWND m_dialog = nullptr;
};

TEST_F(SpellCheckFlow, BackwardChecksGoFromTheCaretToTheHeadWithoutRecheckingChanges)
{
    testhost::Doc& doc = AddFlow("Teh cat and teh dog|zorblat saw a dgo");
    CaretAtEnd(doc.flow);
    ASSERT_TRUE(Start(new DSpellProcess(0), SPELL_FROM_CARET | SPELL_BACKWARD));
    EXPECT_EQ(Word(), "dgo");
    Click(IDC_SPELL_IGNORE);
    EXPECT_EQ(Word(), "zorblat");
    Click(IDC_SPELL_IGNORE);
    EXPECT_EQ(Word(), "teh");
    EXPECT_EQ(Selected(doc.flow), "teh");
    // The caret stands at the word's start; the change is not checked again.
    SetDlgItemTextA(m_dialog, IDC_SPELL_CHANGE_TO, "teh's");
    Click(IDOK);
    EXPECT_EQ(doc.Content(), "|Teh cat and teh's dog|zorblat saw a dgo$");
    EXPECT_EQ(Word(), "Teh");
    EXPECT_EQ(StopsToTheEnd(), std::vector<std::string> { "Teh" });
}

// A stop costs the same wherever it stands in a long paragraph of wrapped lines: the stops near
// its end count about the steps of those near its start (finding the line of a position, a point
// or a box there, ordering positions, finding their mark), not steps that grow with the lines
// above them.
TEST_F(SpellCheckFlow, AStopCostsTheSameWhereverItStandsInALongParagraph)
{
    // A run per sentence, as an import leaves a run per line: positions on other runs are
    // ordered, and their lines found, by walking the pieces between.
    testhost::Doc& doc = *m_docs.emplace_back(std::make_unique<testhost::Doc>(""));
    for (int i = 0; i < 600; ++i)
        doc.flow.AddText("the cat sat on a dgo ");
    m_view->AttachWord(&doc.flow, 0, nullptr);
    ASSERT_EQ(m_view->Activate(), 1);
    testkit::PumpMessages();
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    auto stepsOfStops = [&](int stops) {
        richtext::Work() = {};
        for (int i = 0; i < stops && IsWindow(m_dialog); ++i) {
            EXPECT_EQ(Word(), "dgo");
            Click(IDC_SPELL_IGNORE);
        }
        const richtext::WorkCounts counts = richtext::Work();
        return counts.orderSteps + counts.linesPassed + counts.markSteps + counts.indexEntriesPassed;
    };
    stepsOfStops(20); // the first layout and the library's start
    const long long early = stepsOfStops(50);
    stepsOfStops(450);
    const long long late = stepsOfStops(50);
    EXPECT_LE(late, 2 * early + 100) << "early " << early << ", late " << late;
}

TEST_F(SpellCheckFlow, SettingsChooseWhereAndWhichWayAndTheMainDictionary)
{
    AddFlow("Teh cat and teh dog|colour zorblat");
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    EXPECT_EQ(Word(), "Teh");
    Click(IDC_SPELL_IGNORE);
    EXPECT_EQ(Word(), "teh");

    // Cancel changes nothing.
    {
        testkit::ModalScript script;
        script.Click(IDC_SPELLSET_BACKWARD).Click(IDC_SPELLSET_CANCEL);
        Click(IDC_SPELL_SETTINGS);
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_EQ(Word(), "teh");
    }
    // "Beginning" starts over, forward, with the British dictionary: "colour" is good now.
    {
        testkit::ModalScript script;
        script.Then([](user::ModalLoop& loop) {
            const HWND settings = loop.Window();
            EXPECT_EQ(IsDlgButtonChecked(settings, IDC_SPELLSET_CURSOR), BST_CHECKED);
            const HWND combo = GetDlgItem(settings, IDC_SPELLSET_DICTIONARY);
            ASSERT_GE(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("UK.dct")),
                0);
            SendMessageA(settings, WM_COMMAND, MAKEWPARAM(IDC_SPELLSET_DICTIONARY, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo));
            CheckRadioButton(settings, IDC_SPELLSET_FORWARD, IDC_SPELLSET_BACKWARD, IDC_SPELLSET_BACKWARD);
            CheckRadioButton(settings, IDC_SPELLSET_BEGINNING, IDC_SPELLSET_CURSOR, IDC_SPELLSET_BEGINNING);
            SendMessageA(settings, WM_COMMAND, MAKEWPARAM(IDC_SPELLSET_BEGINNING, BN_CLICKED), 0);
            // A single flow checked from its beginning goes forward.
            EXPECT_EQ(IsDlgButtonChecked(settings, IDC_SPELLSET_FORWARD), BST_CHECKED);
        });
        script.Click(IDC_SPELLSET_OK);
        Click(IDC_SPELL_SETTINGS);
        EXPECT_TRUE(script.Errors().empty());
    }
    auto* job = reinterpret_cast<DSpellProcess*>(GetWindowLongPtrA(m_dialog, DWLP_USER));
    ASSERT_TRUE(job);
    EXPECT_EQ(kernel::FileNameOf(job->m_mainDictionary), "UK.dct");
    EXPECT_EQ(job->m_secondDictionary[0], '\0');
    EXPECT_EQ(StopsToTheEnd(), (std::vector<std::string> { "Teh", "teh", "zorblat" }));
}

TEST_F(SpellCheckFlow, AChainIsCheckedFlowAfterFlow)
{
    testhost::Doc& first = AddFlow("all good here");
    testhost::Doc& second = AddFlow("nothing|wrnog");
    testhost::Doc& third = AddFlow("fine dgo");
    ASSERT_TRUE(Start(new ChainJob({ &first.flow, &second.flow, &third.flow })));
    EXPECT_EQ(Word(), "wrnog");
    EXPECT_EQ(Selected(second.flow), "wrnog");
    SetDlgItemTextA(m_dialog, IDC_SPELL_CHANGE_TO, "wrong");
    Click(IDOK);
    EXPECT_EQ(second.Content(), "|nothing|wrong$");
    EXPECT_EQ(Word(), "dgo");
    EXPECT_EQ(Selected(third.flow), "dgo");
    EXPECT_EQ(StopsToTheEnd(), std::vector<std::string> { "dgo" });
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u); // "complete", once
}

TEST_F(SpellCheckFlow, TheSpellingAndTheFindDialogMoveOffTheirWord)
{
    testhost::Doc& doc = AddFlow("Teh cat");
    // The top left of the text `n` characters from the head on the screen, and whether the
    // dialog covers it.
    const auto covers = [&](HWND dialog, int n) {
        DPoint start = doc.At(n);
        POINT text {};
        start.ToXY(&text, WP_METRICS_LAZY, nullptr);
        doc.flow.ToDP(&text, 1);
        ClientToScreen(m_window, &text);
        RECT rc {};
        GetWindowRect(dialog, &rc);
        return rc.left <= text.x && text.x < rc.right && rc.top <= text.y && text.y < rc.bottom;
    };
    // The check's dialog, hidden until the first stop, comes up at the top left, over the word,
    // and moves to the far side of the screen.
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    EXPECT_TRUE(IsWindowVisible(m_dialog));
    EXPECT_FALSE(covers(m_dialog, 1));
    RECT rc {};
    GetWindowRect(m_dialog, &rc);
    EXPECT_GT(rc.left, 0);
    Click(IDCANCEL);

    const HWND find = doc.flow.FindReplace(0, nullptr);
    ASSERT_TRUE(find);
    SetWindowPos(find, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(covers(find, 5));
    SetDlgItemTextA(find, edt1, "cat");
    SendMessageA(
        find, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(find, IDOK)));
    EXPECT_EQ(Selected(doc.flow), "cat");
    EXPECT_FALSE(covers(find, 5));
    SendMessageA(find, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    testkit::PumpMessages();
}

TEST_F(SpellCheckFlow, HelpOpensTheContextPopUpOfTheSpellingDialogsHelpFile)
{
    AddFlow("Teh cat");
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    HELPINFO help { sizeof(HELPINFO), HELPINFO_WINDOW, IDC_SPELL_ADD, GetDlgItem(m_dialog, IDC_SPELL_ADD),
        4106, {} };
    SendMessageA(m_dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    const auto requests = testkit::UiLogOf(testkit::UiEventKind::WinHelp);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, kernel::ProgramFolder() + "Help\\Dialog\\SpelDlgs");
    EXPECT_EQ(requests[0].value, static_cast<ULONG_PTR>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(requests[0].result, 4106);
}

TEST_F(SpellCheckFlow, EscapeBreaksOffTheSuggestionsAndLeavesTheDialogOpen)
{
    AddFlow("Teh cat");
    testkit::SetAsyncKeyDown(VK_ESCAPE, true);
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    testkit::SetAsyncKeyDown(VK_ESCAPE, false);
    const HWND changeTo = GetDlgItem(m_dialog, IDC_SPELL_CHANGE_TO);
    const LRESULT count = SendMessageA(changeTo, CB_GETCOUNT, 0, 0);
    ASSERT_GE(count, 1);
    char last[64] = {};
    SendMessageA(changeTo, CB_GETLBTEXT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(last));
    EXPECT_STREQ(last, "<user break>");
    // The Escape that broke the search also reaches the dialog as Close: that one is ignored.
    MSG escape { m_dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    IsDialogMessageA(m_dialog, &escape);
    testkit::PumpMessages();
    ASSERT_TRUE(IsWindow(m_dialog));
    EXPECT_EQ(Word(), "Teh");
    Click(IDCANCEL);
    EXPECT_FALSE(IsWindow(m_dialog));
}

// A user dictionary in the engine's folder, which the Optimize dialog lists, for one test.
class EngineFolderDictionary {
public:
    explicit EngineFolderDictionary(const std::vector<std::string>& words)
        : m_name("optimize-test-" + std::to_string(GetCurrentProcessId()) + ".dct")
        , m_path(kernel::ToWindowsPath(richtext::SpellLibrary::EngineFolder()) + "\\" + m_name)
    {
        richtext::SpellLibrary library;
        EXPECT_TRUE(library.Load());
        richtext::DictionaryCalls calls(library);
        calls.CloseDictionary();
        calls.MakeDictionary(m_path.c_str(), 500);
        for (const std::string& word : words)
            calls.AddWord(word.c_str(), m_path.c_str(), 0);
        calls.CloseDictionary();
    }
    ~EngineFolderDictionary() { DeleteFileA(m_path.c_str()); }
    EngineFolderDictionary(const EngineFolderDictionary&) = delete;
    EngineFolderDictionary& operator=(const EngineFolderDictionary&) = delete;

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::string m_path;
};

TEST_F(SpellCheckFlow, TheOptimizerWaitsForTheCheckThenRebuildsTheChosenDictionary)
{
    testhost::Doc& doc = AddFlow("Teh cat");
    ASSERT_TRUE(Start(new DSpellProcess(0)));
    {
        testkit::ModalScript script;
        script.AnswerMessageBox(IDCANCEL);
        EXPECT_EQ(m_view->SpellOptimizer(), 1);
        EXPECT_EQ(script.PendingSteps(), 0u);
    }
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please close the Spell Checker!");
    Click(IDCANCEL);
    ASSERT_FALSE(IsWindow(m_dialog));

    EngineFolderDictionary dictionary({ "ZEBRA", "APPLE", "CAT" });
    std::string status;
    int progress = -1;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        const HWND optimize = loop.Window();
        const HWND combo = GetDlgItem(optimize, IDC_SPELLOPT_DICTIONARY);
        ASSERT_GE(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(dictionary.Name().c_str())),
            0);
        SendMessageA(optimize, WM_COMMAND, MAKEWPARAM(IDC_SPELLOPT_DICTIONARY, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(combo));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(optimize, IDC_SPELLOPT_START)));
        SendMessageA(optimize, WM_COMMAND, MAKEWPARAM(IDC_SPELLOPT_START, BN_CLICKED), 0);
        char text[128] = {};
        GetDlgItemTextA(optimize, IDC_SPELLOPT_STATUS, text, sizeof text);
        status = text;
        progress = static_cast<int>(SendDlgItemMessageA(optimize, IDC_SPELLOPT_PROGRESS, PBM_GETPOS, 0, 0));
    });
    script.Click(IDC_SPELLOPT_CANCEL);
    EXPECT_EQ(doc.flow.SpellOptimizer(), 1);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(status, "Optimization complete!");
    EXPECT_GT(progress, 0);
}

} // namespace
