// Random edit scripts: a small flow, random places and ranges in it, and every edit a script may
// make, each recorded as one action the view keeps.
#pragma once

#include "FlowDoc.h"
#include "TestHost.h"

#include <jvword32/DDragDrop.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <random>
#include <string>
#include <utility>

namespace testhost {

// One script: a flow and the random choices of places and values.
class Script {
public:
    explicit Script(unsigned seed)
        : doc("one two|three|four five six|seven eight|nine")
        , random(seed)
    {
        // Sections 0, 0, 1, 1, 2, so that section edits find something to change.
        DPoint p = doc.Head();
        for (int number : { 0, 0, 1, 1, 2 }) {
            static_cast<DHardBreak*>(p.GetPiece())->SetSectionNumber(number);
            p.NextBreak();
        }
    }

    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // A place anywhere in the flow, and an ordered range.
    DPoint Place()
    {
        DPoint tail = doc.Head();
        tail.GoToTail();
        return doc.At(Below(doc.Head().GetDistanceC(tail) + 1));
    }
    std::pair<DPoint, DPoint> Range()
    {
        DPoint a = Place();
        DPoint b = Place();
        if (b < a)
            std::swap(a, b);
        return { a, b };
    }
    // The flow's commands work on the selection or at the caret.
    void SelectRange()
    {
        auto [a, b] = Range();
        doc.flow.SetCaretPosition(b);
        doc.flow.GetSelect().SetSelect(a, b, nullptr);
    }
    void PlaceCaret()
    {
        doc.flow.GetSelect().DeSelect();
        doc.flow.SetCaretPosition(Place());
    }

    Doc doc;
    std::mt19937 random;
};

struct Operation {
    const char* name;
    void (*run)(Script& s);
};

inline void SetColour(DPiece* piece, void* colour, UNDO_MODE mode, void** out)
{
    testhost::TextFormat format = static_cast<testhost::Text*>(piece)->Format();
    format.colour = *static_cast<COLORREF*>(colour);
    piece->SetAttr(&format, mode, out);
}

// Every edit a script may make, each recorded as one action (UNDO_ACTION).
inline const Operation kOperations[] = {
    { "type",
        [](Script& s) {
            DPoint p = s.Place();
            p.InsertCurrent("xy z", 1 + s.Below(4), 0, nullptr, UNDO_ACTION, nullptr);
        } },
    { "type over",
        [](Script& s) {
            DPoint p = s.Place();
            int overwrite = 0;
            p.InsertCurrent("Q", 1, 0, &overwrite, UNDO_ACTION, nullptr);
        } },
    { "delete a character", [](Script& s) { s.Place().DeleteCurrent(UNDO_ACTION, nullptr); } },
    { "delete a range",
        [](Script& s) {
            auto [a, b] = s.Range();
            a.DeleteTo(b, UNDO_ACTION, nullptr);
        } },
    { "split a paragraph",
        [](Script& s) {
            auto* mark = new Mark;
            if (!s.Place().InsertPiece(mark, UNDO_ACTION, nullptr))
                delete mark;
        } },
    { "split a run", [](Script& s) { s.Place().SplitCurrent(UNDO_ACTION, nullptr); } },
    { "move a range",
        [](Script& s) {
            auto [a, b] = s.Range();
            DPoint parent = s.Place();
            if (parent.PrevBreak())
                a.MoveTo(b, parent, UNDO_ACTION, nullptr);
        } },
    { "format the selection",
        [](Script& s) {
            s.SelectRange();
            testhost::TextFormat format = testhost::DefaultFormat();
            format.font.lfWeight = s.Below(2) ? FW_BOLD : FW_NORMAL;
            format.colour = static_cast<COLORREF>(s.Below(3));
            s.doc.flow.SetFormat(PIECE_TEXT, &format, 0, UNDO_ACTION, nullptr);
        } },
    { "format the paragraph",
        [](Script& s) {
            s.PlaceCaret();
            testhost::ParagraphFormat format;
            format.leftIndent = 10 * s.Below(4);
            s.doc.flow.SetFormat(PIECE_PARAGRAPH, &format, 0, UNDO_ACTION, nullptr);
        } },
    { "align",
        [](Script& s) {
            s.SelectRange();
            s.doc.flow.SetParaAlign(s.Below(3), 0, UNDO_ACTION, nullptr);
        } },
    { "capitalise",
        [](Script& s) {
            s.SelectRange();
            s.doc.flow.Capitalize(UNDO_ACTION, nullptr);
        } },
    { "enlarge or reduce",
        [](Script& s) {
            if (s.Below(2))
                s.SelectRange();
            else
                s.doc.flow.GetSelect().DeSelect();
            if (s.Below(2))
                s.doc.flow.Enlarge(UNDO_ACTION, nullptr);
            else
                s.doc.flow.Reduce(UNDO_ACTION, nullptr);
        } },
    { "colour the paragraph",
        [](Script& s) {
            s.PlaceCaret();
            COLORREF colour = RGB(0, 128, 0);
            s.doc.flow.SetForParagraph(PIECE_TEXT, SetColour, &colour, 0, UNDO_ACTION, nullptr);
        } },
    { "insert a section",
        [](Script& s) {
            DPoint p = s.Place();
            s.doc.flow.InsertSection(&p, UNDO_ACTION, nullptr);
        } },
    { "delete a section",
        [](Script& s) {
            DPoint p = s.Place();
            s.doc.flow.DeleteSection(&p, UNDO_ACTION, nullptr);
        } },
    { "protect",
        [](Script& s) {
            DPoint p = s.Place();
            if (p.GetPiece())
                p.GetPiece()->SetProtected(s.Below(4), UNDO_ACTION, nullptr);
        } },
    { "drag and drop",
        [](Script& s) {
            // The drag starts with the caret inside the selection; the drop goes to the caret.
            s.SelectRange();
            s.doc.flow.SetCaretPosition(*s.doc.flow.GetSelect().GetFirstPoint());
            DWord::dragDrop->Start(&s.doc.flow, 0);
            s.doc.flow.SetCaretPosition(s.Place());
            DWord::dragDrop->Drop(&s.doc.flow, s.Below(2));
            DWord::dragDrop->Reset(1);
        } },
};

} // namespace testhost
