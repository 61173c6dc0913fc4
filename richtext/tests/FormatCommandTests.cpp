// The flow's formatting, alignment, section and capitalisation commands and the host's iterators
// over pieces: what each reaches, what it changes, and the one action that takes it back.
#include "FlowDoc.h"
#include "TestHost.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testhost::Doc;
using testhost::Text;
using testhost::TextFormat;

namespace {

// Paragraphs of two letters each: paragraph `k` (from 0) has its mark at 3k, and 3k + 2 lies
// between its letters.
DPoint InParagraph(Doc& doc, int k)
{
    return doc.At(3 * k + 2);
}

void SetSections(Doc& doc, const std::vector<int>& numbers)
{
    DPoint p = doc.Head();
    for (int number : numbers) {
        static_cast<DHardBreak*>(p.GetPiece())->SetSectionNumber(number);
        p.NextBreak();
    }
}

void Select(Doc& doc, int from, int to)
{
    doc.flow.GetSelect().SetSelect(doc.At(from), doc.At(to), nullptr);
}

// The text of every run a walk hands over, a mark as '|'.
void Collect(const DPiece* piece, void* data)
{
    auto& out = *static_cast<std::string*>(data);
    if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
        out += '|';
    else if (auto* run = dynamic_cast<const Text*>(piece))
        out += run->GetString() ? run->GetString() : "";
}

void Paint(DPiece* piece, void* colour, UNDO_MODE mode, void** out)
{
    TextFormat format = static_cast<Text*>(piece)->Format();
    format.colour = *static_cast<COLORREF*>(colour);
    piece->SetAttr(&format, mode, out);
}

// The colour of each run, in document order.
std::vector<COLORREF> Colours(Doc& doc)
{
    std::vector<COLORREF> out;
    doc.flow.GetForEach(
        PIECE_TEXT,
        [](const DPiece* piece, void* data) {
            static_cast<std::vector<COLORREF>*>(data)->push_back(
                static_cast<const Text*>(piece)->Format().colour);
        },
        &out);
    return out;
}

// Each run's text, bold ones in brackets, each followed by '/'.
std::string Runs(Doc& doc)
{
    std::string out;
    doc.flow.GetForEach(
        PIECE_TEXT,
        [](const DPiece* piece, void* data) {
            auto* run = static_cast<const Text*>(piece);
            const bool bold = run->Format().font.lfWeight == FW_BOLD;
            *static_cast<std::string*>(data) += (bold ? "[" : "")
                + std::string(run->GetString() ? run->GetString() : "") + (bold ? "]" : "") + "/";
        },
        &out);
    return out;
}

} // namespace

TEST(FormatCommands, SectionsAreInsertedDeletedAndTakenBackExactly)
{
    struct Case {
        std::vector<int> before;
        bool insert;
        int paragraph;
        std::vector<int> after; // equal to `before`: nothing happens and no action is recorded
    };
    const Case cases[] = {
        { { 0, 0, 1, 1 }, true, 1, { 0, 1, 2, 2 } },
        { { 0, 1, 2, 2 }, false, 2, { 0, 1, 1, 1 } },
        { { 0, 0, 1, 1 }, true, 0, { 0, 0, 1, 1 } }, // the first paragraph
        { { 0, 0, 1, 1 }, true, 2, { 0, 0, 1, 1 } }, // already starts its section
        { { 0, 0, 1, 1 }, false, 1, { 0, 0, 1, 1 } }, // section 0
        // From inside a section: the paragraphs before the point join too, and come back.
        { { 0, 1, 1, 1, 2 }, false, 2, { 0, 0, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.insert ? "insert" : "delete") << " at " << c.paragraph);
        std::string text = "ab";
        for (size_t i = 1; i < c.before.size(); ++i)
            text += "|ab";
        Doc doc(text);
        SetSections(doc, c.before);
        DPoint at = InParagraph(doc, c.paragraph);
        if (c.insert)
            doc.flow.InsertSection(&at, UNDO_ACTION, nullptr);
        else
            doc.flow.DeleteSection(&at, UNDO_ACTION, nullptr);
        EXPECT_EQ(doc.Sections(), c.after);
        EXPECT_EQ(doc.flow.GetSectionCount(), c.after.back() + 1);
        if (c.after == c.before) {
            EXPECT_TRUE(doc.m_view.frames.empty());
            continue;
        }
        ASSERT_EQ(doc.m_view.frames.size(), 1u);
        EXPECT_STREQ(doc.m_view.frames[0]->GetName(), c.insert ? "Insert Section" : "Delete Section");
        doc.m_view.frames[0]->Undo();
        EXPECT_EQ(doc.Sections(), c.before);
        doc.m_view.frames[0]->Redo();
        EXPECT_EQ(doc.Sections(), c.after);
    }
    Doc fresh("");
    EXPECT_EQ(fresh.flow.GetSectionCount(), 1);
    EXPECT_EQ(fresh.flow.GetSection(), 0);
}

TEST(FormatCommands, SectionWalksCoverOneSectionAndNothingForANumberTheFlowLacks)
{
    Doc doc("ab|cd|ef|gh");
    SetSections(doc, { 0, 1, 1, 2 });
    doc.flow.SetCaretPosition(InParagraph(doc, 2));
    std::string seen;
    doc.flow.GetForSection(PIECE_TEXT, Collect, &seen, 0); // the caret's section, numbered 1
    EXPECT_EQ(seen, "cdef");
    seen.clear();
    doc.flow.GetForSection(PIECE_TEXT, Collect, &seen, 2);
    EXPECT_EQ(seen, "gh");
    seen.clear();
    doc.flow.GetForSection(PIECE_TEXT, Collect, &seen, 7);
    EXPECT_EQ(seen, "");

    COLORREF red = RGB(255, 0, 0);
    doc.flow.SetForSection(PIECE_TEXT, Paint, &red, 7, 0, UNDO_ACTION, nullptr);
    EXPECT_TRUE(doc.m_view.frames.empty());
    doc.flow.SetForSection(PIECE_TEXT, Paint, &red, 1, 0, UNDO_ACTION, nullptr);
    EXPECT_EQ(Colours(doc), (std::vector<COLORREF> { 0, red, red, 0 }));
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    EXPECT_STREQ(doc.m_view.frames[0]->GetName(), "Changes in Section");
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(Colours(doc), (std::vector<COLORREF> { 0, 0, 0, 0 }));
}

TEST(FormatCommands, ParagraphWalksFromInsideAndFromTheMarkAtItsEnd)
{
    Doc doc("ab|cd|ef");
    std::string seen;
    doc.flow.SetCaretPosition(InParagraph(doc, 1));
    doc.flow.GetForParagraph(PIECE_TEXT, Collect, &seen);
    EXPECT_EQ(seen, "cd");

    // On the third mark, the caret ends the second paragraph: the get form has nothing to visit,
    // the set form covers the paragraph that ends there.
    seen.clear();
    doc.flow.SetCaretPosition(doc.At(6));
    doc.flow.GetForParagraph(PIECE_TEXT | PIECE_PARAGRAPH, Collect, &seen);
    EXPECT_EQ(seen, "");
    COLORREF blue = RGB(0, 0, 255);
    doc.flow.SetForParagraph(PIECE_TEXT, Paint, &blue, 0, UNDO_ACTION, nullptr);
    EXPECT_EQ(Colours(doc), (std::vector<COLORREF> { 0, blue, 0 }));
}

TEST(FormatCommands, FormatsReachTheSelectionOrTheCaretsPiece)
{
    Doc doc("abcd|ef");
    TextFormat bold = testhost::DefaultFormat();
    bold.font.lfWeight = FW_BOLD;

    // A selection inside a run splits it and formats only the selected letters.
    const std::string before = Runs(doc);
    Select(doc, 2, 4);
    doc.flow.SetFormat(PIECE_TEXT, &bold, 0, UNDO_ACTION, nullptr);
    EXPECT_EQ(Runs(doc), "a/[bc]/d/ef/");
    auto* got = static_cast<TextFormat*>(doc.flow.GetFormat(PIECE_TEXT));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->font.lfWeight, FW_BOLD);
    doc.flow.FreeAttr(got, 0);
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    EXPECT_STREQ(doc.m_view.frames[0]->GetName(), "Formatting");
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(Runs(doc), before);

    // Without a selection a paragraph mask changes the caret paragraph's mark, the caret in a run.
    doc.flow.GetSelect().DeSelect();
    doc.flow.SetCaretPosition(doc.At(7));
    testhost::ParagraphFormat indented;
    indented.leftIndent = 30;
    doc.flow.SetFormat(PIECE_PARAGRAPH, &indented, 0, UNDO_ACTION, nullptr);
    DPoint second = doc.At(5);
    EXPECT_EQ(static_cast<testhost::Mark*>(second.GetPiece())->Format().leftIndent, 30);
    EXPECT_EQ(static_cast<testhost::Mark*>(doc.Head().GetPiece())->Format().leftIndent, 0);
}

TEST(FormatCommands, CapitalsSizesAndAlignmentComeBackInOneStep)
{
    Doc doc("abc de|fg");
    Select(doc, 2, 4);
    doc.flow.Capitalize(UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Content(), "|aBC de|fg$");
    doc.flow.SetParaAlign(2, 0, UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.flow.GetParaAlign(), 2);

    doc.flow.GetSelect().DeSelect();
    doc.flow.Reduce(UNDO_ACTION, nullptr);
    std::vector<LONG> heights;
    doc.flow.GetForEach(
        PIECE_TEXT,
        [](const DPiece* piece, void* data) {
            static_cast<std::vector<LONG>*>(data)->push_back(
                static_cast<const Text*>(piece)->Format().font.lfHeight);
        },
        &heights);
    EXPECT_EQ(heights, (std::vector<LONG>(heights.size(), -15)));
    EXPECT_EQ(heights.size(), 4u); // "a", "BC", " de", "fg"

    auto& frames = doc.m_view.frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_STREQ(frames[0]->GetName(), "Capitalizing");
    EXPECT_STREQ(frames[1]->GetName(), "Alignment");
    EXPECT_STREQ(frames[2]->GetName(), "Reduce");
    frames[2]->Undo();
    frames[1]->Undo();
    EXPECT_EQ(doc.flow.GetParaAlign(), 0);
    frames[0]->Undo();
    EXPECT_EQ(doc.Content(), "|abc de|fg$");
    for (auto& frame : frames)
        frame->Redo();
    EXPECT_EQ(doc.Content(), "|aBC de|fg$");
}
