// A flow with one view for the engine's tests, built from paragraphs written as text, with its
// content, sections and tree checks read back in the same short form.
#pragma once

#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testhost {

// A flow with one view; paragraphs are written "text|text|..." with '|' for each mark.
class Doc {
public:
    Doc() { m_view.AttachWord(&flow, 0, nullptr); }

    // One paragraph per word of `paragraphs`, split at '|'.
    explicit Doc(const std::string& paragraphs)
        : Doc()
    {
        size_t from = 0;
        for (;;) {
            const size_t bar = paragraphs.find('|', from);
            const std::string text = paragraphs.substr(from, bar == std::string::npos ? bar : bar - from);
            flow.AddParagraph();
            if (!text.empty())
                flow.AddText(text.c_str());
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
    }

    DPoint Head()
    {
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        return p;
    }
    // `n` characters from the head of the flow (each mark counts one).
    DPoint At(int n)
    {
        DPoint p = Head();
        p += n;
        return p;
    }

    // The flow's content: each mark as '|', each run's text, boxes as '#'; the closing mark '$'.
    std::string Content()
    {
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            const int type = piece->GetType();
            if (IsPieceKind(type, PIECE_CLOSING))
                out += '$';
            else if (IsPieceKind(type, PIECE_PARAGRAPH))
                out += '|';
            else if (type & PIECE_BOX)
                out += '#';
            else if (auto* run = dynamic_cast<Text*>(piece))
                out += run->GetString() ? run->GetString() : "";
        }
        return out;
    }

    // Levels follow parents, every piece knows where it is, marks hang at the top.
    void ExpectWhole()
    {
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            ASSERT_EQ(tree->GetLevel(n), tree->GetLevel(tree->GetParentPosition(n)) + 1);
            DPiece* piece = tree->GetAt(n);
            ASSERT_NE(piece, nullptr);
            ASSERT_NE(piece->GetCachedLocation(), nullptr);
            if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)) {
                ASSERT_FALSE(IsPieceKind(tree->GetAt(tree->GetParentPosition(n))->GetType(), PIECE_TEXT));
            }
        }
        ASSERT_TRUE(IsPieceKind(tree->GetAt(tree->GetTailPosition())->GetType(), PIECE_CLOSING));
    }

    std::vector<int> Sections()
    {
        std::vector<int> out;
        DPoint p = Head();
        do {
            if (IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH)
                && !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING))
                out.push_back(static_cast<DHardBreak*>(p.GetPiece())->GetSectionNumber());
        } while (p.NextBreak());
        return out;
    }

    Flow flow;
    testhost::View m_view;
};

} // namespace testhost
