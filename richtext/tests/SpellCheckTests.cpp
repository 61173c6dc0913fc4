// Spelling checks in their dialog against the dictionaries built beside the engine: scripted
// sessions that stop at misspelt words, change, ignore and add them, and end with Escape.
#include "FlowDoc.h"
#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DSpellProcess.h>
#include <jvword32/StringIds.h>

#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/TempFolderTest.h>
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class SpellCheck : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        WNDCLASSA wc {};
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "SpellCheckHost";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        m_view = std::make_unique<testhost::View>(m_window);
        Show("Teh cat and teh dog|zorblat saw a dgo");
        // A folder with a dot and a dictionary name without one: only the name gets ".dct".
        std::filesystem::create_directory(Posix("my.words"));
        m_userDictionary = Windows("my.words/mine");
    }
    void TearDown() override
    {
        if (m_doc)
            m_view->DetachWord(&m_doc->flow);
        m_view.reset();
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        testkit::PumpMessages();
        TempFolderTest::TearDown();
    }

    void Show(const std::string& paragraphs)
    {
        if (m_doc)
            m_view->DetachWord(&m_doc->flow);
        m_doc = std::make_unique<testhost::Doc>(paragraphs);
        m_view->AttachWord(&m_doc->flow, 0, nullptr);
        ASSERT_EQ(m_view->Activate(), 1);
        testkit::PumpMessages();
    }

    // Starts a check with this test's user dictionary, which the script may agree to create.
    HWND Start()
    {
        auto* job = new DSpellProcess(0);
        std::snprintf(job->m_userDictionary, sizeof job->m_userDictionary, "%s", m_userDictionary.c_str());
        m_job = job;
        return m_doc->flow.SpellChecker(job);
    }
    std::string Word(HWND dialog)
    {
        char text[64] = {};
        GetDlgItemTextA(dialog, IDC_SPELL_WORD, text, sizeof text);
        return text;
    }
    std::vector<std::string> Suggestions(HWND dialog)
    {
        std::vector<std::string> list;
        const HWND combo = GetDlgItem(dialog, IDC_SPELL_CHANGE_TO);
        for (LRESULT i = 0, n = SendMessageA(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
            char text[64] = {};
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            list.push_back(text);
        }
        return list;
    }
    void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::string Selected()
    {
        char buffer[64];
        return m_doc->flow.GetSelText(buffer, sizeof buffer) ? buffer : "(none)";
    }

    std::unique_ptr<testhost::Doc> m_doc;
    HWND m_window = nullptr;
    std::unique_ptr<testhost::View> m_view;
    std::string m_userDictionary;
    DSpellProcess* m_job = nullptr;
};

TEST_F(SpellCheck, StopsChangesIgnoresAddsAndEnds)
{
    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES); // make the missing user dictionary
    const HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(std::filesystem::exists(Posix("my.words/mine.dct")));
    EXPECT_EQ(Word(dialog), "Teh");
    EXPECT_EQ(Selected(), "Teh");
    const std::vector<std::string> suggestions = Suggestions(dialog);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_THAT(suggestions, testing::Contains("Tea")); // in the word's case

    // Change: the chosen suggestion replaces the word, and the check stops at the next one.
    SetDlgItemTextA(dialog, IDC_SPELL_CHANGE_TO, "the");
    Click(dialog, IDOK);
    EXPECT_EQ(m_doc->Content(), "|The cat and teh dog|zorblat saw a dgo$");
    EXPECT_EQ(Word(dialog), "teh");

    Click(dialog, IDC_SPELL_IGNORE);
    EXPECT_EQ(Word(dialog), "zorblat");
    Click(dialog, IDC_SPELL_ADD);
    EXPECT_EQ(Word(dialog), "dgo");
    // Change All lists the word; the last change ends the check.
    SetDlgItemTextA(dialog, IDC_SPELL_CHANGE_TO, "dog");
    script.AnswerMessageBox(IDOK); // "complete"
    Click(dialog, IDC_SPELL_CHANGE_ALL);
    testkit::PumpMessages();
    EXPECT_EQ(m_doc->Content(), "|The cat and teh dog|zorblat saw a dog$");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());

    // A new check knows the added word: it stops at the unchanged "teh" only.
    const HWND again = Start();
    ASSERT_TRUE(again);
    EXPECT_EQ(Word(again), "teh");
    script.AnswerMessageBox(IDOK);
    Click(again, IDC_SPELL_IGNORE_ALL);
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(again));
}

TEST_F(SpellCheck, IgnoreAllAndChangeAllCoverLaterWordsInAnyCase)
{
    Show("wrod one WROD two|Wrod zorblat Zorblat");
    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES);
    const HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Word(dialog), "wrod");
    SetDlgItemTextA(dialog, IDC_SPELL_CHANGE_TO, "word");
    Click(dialog, IDC_SPELL_CHANGE_ALL);
    EXPECT_EQ(m_doc->Content(), "|word one WORD two|Word zorblat Zorblat$");
    EXPECT_EQ(Word(dialog), "zorblat");
    script.AnswerMessageBox(IDOK);
    Click(dialog, IDC_SPELL_IGNORE_ALL);
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(SpellCheck, EscapeEndsTheCheckAndLeavesTheText)
{
    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES);
    const HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Word(dialog), "Teh");
    MSG escape { dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    EXPECT_TRUE(IsDialogMessageA(dialog, &escape));
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(m_doc->Content(), "|Teh cat and teh dog|zorblat saw a dgo$");
    EXPECT_EQ(DProcessor::m_bScrollBarFixed, 0);
    // The library was let go: another check can start.
    const HWND again = Start();
    ASSERT_TRUE(again);
    SendMessageA(again, WM_CLOSE, 0, 0);
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(again));
}

TEST_F(SpellCheck, RefusesOversizedBuffersAndASecondCheck)
{
    auto* oversized = new DSpellProcess(0);
    oversized->m_nWordLength = 31;
    EXPECT_EQ(m_doc->flow.SpellChecker(oversized), nullptr);

    testkit::ModalScript script;
    script.AnswerMessageBox(IDYES);
    const HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(m_doc->flow.SpellChecker(nullptr), nullptr);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
}

} // namespace
