// A flow with a view (no window) for the tests of the editing and clipboard commands, and its
// pieces written out as text.
#pragma once

#include "FlowDoc.h"
#include "TestHost.h"

#include <jvword32/DContext.h>

#include <string>

namespace testhost {

// Each piece of a tree, in document order: a run as "[text]", a paragraph mark '|', a line
// break '/', a tab '>', another box '#' and the closing mark '$'.
inline std::string Pieces(const DContext& tree)
{
    std::string out;
    for (POSITION n = tree.GetHeadPosition(); n; n = tree.GetNextInOrder(n)) {
        if (tree.GetKind(n) == NODE_END)
            continue;
        DPiece* piece = tree.GetAt(n);
        const int type = piece->GetType();
        if (IsPieceKind(type, PIECE_CLOSING))
            out += '$';
        else if (IsPieceKind(type, PIECE_PARAGRAPH))
            out += '|';
        else if (IsPieceKind(type, PIECE_LINE_BREAK))
            out += '/';
        else if (IsPieceKind(type, PIECE_TAB))
            out += '>';
        else if (type & PIECE_BOX)
            out += '#';
        else if (auto* run = dynamic_cast<Text*>(piece))
            out += std::string("[") + (run->GetString() ? run->GetString() : "") + "]";
    }
    return out;
}

// A flow with a view (no window), the caret after the first mark.
class EditingDoc : public Doc {
public:
    explicit EditingDoc(const std::string& paragraphs = "")
        : Doc(paragraphs)
    {
        Caret(1);
    }
    void Caret(int n) { flow.SetCaretPosition(At(n)); }
    std::string Pieces() { return testhost::Pieces(*flow.GetContext()); }
    std::string Selected()
    {
        char buffer[256];
        return flow.GetSelText(buffer, sizeof buffer) ? buffer : "(none)";
    }
};

} // namespace testhost
