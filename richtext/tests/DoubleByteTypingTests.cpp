// Double-byte characters typed under code page 932: a lead byte that comes alone in WM_CHAR
// waits for its trail byte and goes in with it as one character, as an input method's
// WM_IME_CHAR does; a lead byte that gets no trail byte is dropped, never typed alone.
#include "KeyboardView.h"

#include <pravane/kernel/CodePages.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using keyboardtest::Key;
using keyboardtest::KeyboardView;
using keyboardtest::Type;

namespace {

// Shift-JIS bytes of the characters the tests type and type before.
#define EI "\x89\x70" // 英
#define NICHI "\x93\xFA" // 日
#define HON "\x96\x7B" // 本
#define GO "\x8C\xEA" // 語
#define NO "\x82\xCC" // の

constexpr char kLead[] = "\x89"; // the first byte of 英

class DoubleByteTyping : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kernel::SetCodePages(932, 932)); }
    void TearDown() override { kernel::ResetCodePages(); }
};

// Each double-byte character of `text` as one WM_IME_CHAR, high byte first.
void SendAsInputMethod(HWND window, const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto code = static_cast<WPARAM>(
            static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]));
        SendMessageA(window, WM_IME_CHAR, code, 0);
    }
}

} // namespace

TEST_F(DoubleByteTyping, EachCharacterGoesInWholeWhereverTheCaretStandsAndOneUndoTakesItBack)
{
    struct Case {
        const char* name;
        const char* paragraphs;
        int caret;
        const char* typed;
        const char* content;
    };
    const Case cases[] = {
        { "before double-byte text", NICHI HON GO NO, 1, EI, "|" EI NICHI HON GO NO "$" },
        { "before single-byte text", "Cafe ABC", 1, NICHI HON, "|" NICHI HON "Cafe ABC$" },
        { "between double-byte characters", NICHI GO, 2, HON, "|" NICHI HON GO "$" },
        { "in the middle of single-byte text", "ab", 2, EI NO, "|a" EI NO "b$" },
        { "at the end", "ab", 3, EI, "|ab" EI "$" },
        { "in an empty paragraph", "", 1, NICHI HON, "|" NICHI HON "$" },
    };
    for (const bool inputMethod : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inputMethod ? ", input method" : ", WM_CHAR bytes"));
            KeyboardView v(c.paragraphs);
            const std::string before = v.Content();
            v.PlaceCaret(c.caret);
            if (inputMethod)
                SendAsInputMethod(v.window, c.typed);
            else
                v.Play({ Type(c.typed) });
            EXPECT_EQ(v.Content(), c.content);
            const int characters = static_cast<int>(std::char_traits<char>::length(c.typed) / 2);
            EXPECT_EQ(v.CaretOffset(), c.caret + characters);
            EXPECT_EQ(v.Actions(), std::vector<std::string>(static_cast<size_t>(characters), "Typing"));
            auto& frames = v.view->frames;
            ASSERT_FALSE(frames.empty());
            frames.back()->Undo(); // the last character only
            std::string lessOne = c.content;
            lessOne.erase(lessOne.find(c.typed) + std::char_traits<char>::length(c.typed) - 2, 2);
            EXPECT_EQ(v.Content(), lessOne);
            for (auto frame = frames.rbegin() + 1; frame != frames.rend(); ++frame)
                (*frame)->Undo();
            EXPECT_EQ(v.Content(), before);
        }
    }
}

TEST_F(DoubleByteTyping, ALeadByteThatGetsNoTrailByteIsDropped)
{
    struct Case {
        const char* name;
        void (*between)(KeyboardView& v);
        const char* content; // after "p", which could have trailed the lead byte, is typed
    };
    const Case cases[] = {
        { "a key", [](KeyboardView& v) { v.Play({ Key(VK_END) }); }, "|abp$" },
        { "a click at the caret",
            [](KeyboardView& v) {
                const POINT at = v.view->GetCaret().GetPoint();
                SendMessageA(v.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y + 1));
                SendMessageA(v.window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y + 1));
            },
            "|apb$" },
        { "the caret's deactivation",
            [](KeyboardView& v) {
                v.view->GetCaret().DisActivate();
                v.view->GetCaret().Activate(&v.flow);
            },
            "|apb$" },
        { "a byte that cannot trail it", [](KeyboardView& v) { v.Play({ Type(" ") }); }, "|a pb$" },
        { "nothing", [](KeyboardView&) {}, "|a" EI "b$" }, // the control: p trails it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardView v("ab");
        v.PlaceCaret(2);
        v.Play({ Type(kLead) });
        EXPECT_EQ(v.Content(), "|ab$"); // the lead byte waits
        c.between(v);
        v.Play({ Type("p") });
        EXPECT_EQ(v.Content(), c.content);
    }
}
