// The value types the engine's classes share: undo modes, what an edit changed and which views
// redraw, tree node kinds, piece attributes, measuring modes, box alignments and levels, and the
// piece type masks.
#pragma once

#include <win32/WinTypes.h>

class DBox;
class DBoxTracker;
class DBullet;
class DContext;
class DHardBreak;
class DNumber;
class DPiece;
class DPoint;
class DProcessor;
class DSelect;
class DText;
class DUndoFrame;
class DUndoState;
class DUndoStep;
class DUpdateWord;
class DWord;
class DWordObject;
struct DPaint;

// How an editing call records undo (see DUndoState).
typedef int UNDO_MODE;
enum : UNDO_MODE {
    UNDO_NONE = 0, // record nothing
    UNDO_KEEP = 1, // record nothing; removed content goes back through the out parameter
    UNDO_ACTION = 2, // a new named action for the view
    UNDO_APPEND = 3, // append to the action in *out
    UNDO_AS_STEP = 4, // a new action, handed back at once as a step in *out
    UNDO_OR_FLOW = 5, // as UNDO_ACTION, falling back to the flow's own hook without a view
};

// What an edit changed, for the reflow driver: bits of ACTION_FLAG.
typedef int ACTION_FLAG;
enum : ACTION_FLAG {
    ACTION_BREAK = 0x1, // a paragraph mark or line break came or went
    ACTION_CHARACTER = 0x2,
    ACTION_BOX = 0x4,
    ACTION_WHOLE_FLOW = 0x8,
    ACTION_INLINE_BOX = 0x10,
    ACTION_INSERT = 0x100,
    ACTION_DELETE = 0x200,
    ACTION_SELECTION_REPLACED = 0x400,
    ACTION_BOX_WIDTH = 0x1000,
    ACTION_BOX_HEIGHT = 0x2000,
    ACTION_NUMBERING = 0x8000, // also forces the width event
    ACTION_BULLET_PARAGRAPH = 0x10000,
    ACTION_NUMBER_PARAGRAPH = 0x20000,
    ACTION_BOX_LOG_SIZE = 0x80000,
    ACTION_KEEP_CARET = 0x1000000, // the caret is not scrolled into view
    ACTION_QUIET = 0x2000000, // no resize events and no caret update
    ACTION_UNDO_REDO = 0x10000000,
    ACTION_FULL_LAYOUT = static_cast<int>(0x80000000u),
};

// Which views an update redraws: bits of REDRAW_FLAG.
typedef int REDRAW_FLAG;
enum : REDRAW_FLAG {
    REDRAW_NONE = 0,
    REDRAW_CURRENT = 1,
    REDRAW_OTHERS = 2,
    REDRAW_ALL = 3,
};

// Node kinds of the document tree.
typedef int NODE_KIND;
enum : NODE_KIND { NODE_BEGIN = 0, NODE_END = 1, NODE_LEAF = 2 };

// Placeholder (slot) mode of a piece: 0 ordinary, 4 a placeholder fixed for good.
typedef int SLOT_MODE;
// Protection bits of a piece: 1 and 2 forbid deleting, 2 typing into a run; 4 on a piece with 8
// on the piece before it forbids inserting between them.
typedef int PROTECTION_MODE;
// What the host lets change on a piece: bit 2 no properties, bit 4 no in-place edit, bit 8 the
// placeholder mode may change.
typedef int CAN_CHANGE;

// How a piece is measured (see DPiece::GetMetrics).
typedef int WP_METRICS_MODE;
enum : WP_METRICS_MODE {
    WP_METRICS_CACHED = 0, // the cache, zeros without one
    WP_METRICS_LAZY = 1, // measure boxes and uncached pieces into the cache
    WP_METRICS_DIRECT = 2, // measure into the caller's record, cache untouched
    WP_METRICS_REFRESH = 3, // always measure into the cache
};

// Which side of the character under a point a hit test takes.
typedef int WP_POINT_CORRECTION;
enum : WP_POINT_CORRECTION {
    WP_POINT_NEAREST = 0, // the nearer side
    WP_POINT_BEFORE = 1,
    WP_POINT_AFTER = 2,
};

// Clearing past floating objects: bit 1 the left ones, bit 2 the right ones.
typedef int CLEARATTRIBUTE;

// Box alignment: bit 1 floating, bit 2 inline, bit 4 block; -2 unset.
typedef int BOX_ALIGN;
// Box level: 0 an ordinary box, 1 to 16 a container.
typedef int BOX_LEVEL;

// Piece type codes and the masks that test them: a piece is of a kind when every bit of the
// kind's mask is set in its type.
enum : int {
    PIECE_TEXT = 0x1,
    PIECE_BREAK = 0x2,
    PIECE_LINE_BREAK = 0x6,
    PIECE_PARAGRAPH = 0xA,
    PIECE_SECTION = 0x1A,
    PIECE_CLOSING = 0x2A,
    PIECE_BOX = 0x40,
    PIECE_TAB = 0xC0,
    PIECE_WORD_OBJECT = 0x340,
    PIECE_TABLE = 0x1340,
    PIECE_HEADER = 0x740,
    PIECE_FOOTER = 0xB40,
};

// True when every bit of `mask` is set in `type`.
constexpr bool IsPieceKind(int type, int mask)
{
    return (type & mask) == mask;
}
