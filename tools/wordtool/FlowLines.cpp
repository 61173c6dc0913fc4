// Laying a stored flow out in a view of the asked width and listing its lines.
#include "FlowLines.h"

#include <wordhost/LayoutPaint.h>
#include <wordhost/WordHost.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <cstdio>

namespace wordtool {

std::string ListLines(DWord& flow, int width)
{
    wordhost::View view;
    flow.AttachProcessor(&view, 0, nullptr);
    DPaint paint = wordhost::LayoutPaint(flow, view.GetDC());
    paint.wrapRect = RECT { 0, 0, width, 0 };
    flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);

    std::string out;
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    DPoint previous = p;
    int base = 0; // offset of the mark at p
    while (!IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING)) {
        base += previous.GetDistanceC(p);
        previous = p;
        if (IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH)) {
            auto* mark = static_cast<DHardBreak*>(p.GetPiece());
            // Each line is counted from the one before, so a paragraph of many lines is walked
            // once, not once a line.
            DPoint counted = p;
            int offset = base;
            for (int i = 0; i < mark->GetLinesCount(); ++i) {
                DLine line;
                if (!mark->GetLine(i, &line))
                    continue;
                // The first line starts on the paragraph's mark, which it does not show; a line
                // after a line break starts on what follows the break: another break, or the next
                // paragraph's mark.
                DPoint first = *line.first;
                if (i == 0)
                    first.NextPieceHome(0);
                offset += counted.GetDistanceC(first);
                counted = first;
                char row[96];
                std::snprintf(row, sizeof row, "%d %d %d %d\n", offset,
                    offset + first.GetDistanceC(*line.last), line.metrics.width, line.metrics.height);
                out += row;
            }
        }
        if (!p.NextBreak())
            break;
    }
    flow.DetachProcessor(&view);
    return out;
}

} // namespace wordtool
