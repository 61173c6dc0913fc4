// Hit-testing the boxes of a paragraph's lines: inline boxes where they stand in the line,
// floating boxes at their location, block boxes by their alignment.
#include <jvword32/DHardBreak.h>

#include "BoxAlignments.h"
#include "PieceKinds.h"

#include <jvword32/DBox.h>
#include <jvword32/DPoint.h>
#include <jvword32/TextHelpers.h>
#include <jvword32/WorkCounts.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>

using richtext::IsKind;
using richtext::kBlockCentred;
using richtext::kBlockRight;
using richtext::kFloating;
using richtext::kFromLeft;
using richtext::kInline;

// Walks each line from its first piece to its last, builds a rectangle for each box and stops at
// the first one holding pt. A hit stores the box's position in *p and returns 1; on 0, *p is left
// as it was. x and y come in as the first line's origin and are moved on line by line.
int DHardBreak::IsInsideObject(
    DPoint* p, const POINT& pt, int x, int y, WP_METRICS_MODE mode, int align, const RECT* rect)
{
    // A paragraph laid out over text and line breaks alone holds no box: its lines need no walk.
    if (const DLineInfo* info = GetCurrentLineInfo(); !info || info->laidPieces > 0)
        return 0;
    const int sx = Sign(gdi::Width(*rect));
    const int width = std::abs(gdi::Width(*rect));
    const int count = GetLinesCount();
    for (int i = 0; i < count; ++i) {
        ++richtext::Work().linesPassed;
        DLine line;
        // A line that cannot be read ends the whole search, not just this line.
        if (!GetLine(i, &line) || !line.first || !line.last)
            return 0;
        DPoint start = *line.first;
        // A leading break is stepped over, so that widths are measured from the piece after it.
        if (start.GetPiece() && (start.GetPiece()->GetType() & PIECE_BREAK))
            ++start;
        const int lineHeight = GetLineFullHeight(i, 1);
        for (DPoint walk = start;;) {
            if (IsKind(walk, PIECE_CLOSING))
                return 0;
            if (IsKind(walk, PIECE_BOX)) {
                auto* box = static_cast<DBox*>(walk.GetPiece());
                const SIZE size = box->GetLogSize();
                const BOX_ALIGN boxAlign = box->GetAlign(0);
                // The line's full height is the default band; only floating boxes replace top and
                // bottom.
                RECT r { 0, y, 0, y + lineHeight };
                if (boxAlign & kInline) {
                    r.left = x + (start == walk ? 0 : start.GetWidth(walk, 0, mode, nullptr));
                } else if (boxAlign & kFloating) {
                    const POINT& location = box->GetLocation();
                    // location.x counts inwards from the chosen edge: with edges 0 and 500, x 20
                    // and a box 100 wide, counting from the right gives 380.
                    r.left = (boxAlign & kFromLeft) == kFromLeft ? rect->left + location.x
                                                                 : rect->right - location.x - size.cx;
                    // Only zero or non-zero matters in location.y: any other value puts the box
                    // one whole line height down.
                    r.top = y + (location.y != 0 ? lineHeight : 0);
                    r.bottom = r.top + size.cy;
                } else if (boxAlign == kBlockCentred) {
                    r.left = rect->left + (width - size.cx) / 2;
                } else if (boxAlign == kBlockRight) {
                    r.left = rect->right - size.cx;
                } else {
                    r.left = x;
                }
                r.right = r.left + size.cx;
                // Sideways there is one unit of slack: a box from 100 to 150 is hit from 99 to
                // 151. The vertical test is strict, so a point on the edge between two lines hits
                // neither.
                if (r.left <= pt.x + 1 && pt.x - 1 <= r.right && r.top < pt.y && pt.y < r.bottom) {
                    *p = walk;
                    return 1;
                }
            }
            // The last piece is compared after its own test, so a box that ends the line is still
            // found.
            if (walk.GetPiece() == line.last->GetPiece() || !walk.NextPieceHome(0))
                break;
        }
        if (i + 1 < count) {
            x = std::min(rect->left, rect->right) + sx * GetLineLeftMargin(i + 1, width, align, 1, 1, 1);
            y += lineHeight;
        }
    }
    return 0;
}
