// DUpdateWord: the flow's reflow driver. This holds its line breaker (Wrap), which lays the
// paragraphs of the current view out in lines around floating boxes, and the numbering pass over
// numbered paragraphs; DWrap records what the last layout covered.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <memory>

// What an edit changed, for the driver: bits of ACTION_FLAG.
typedef int ACTION_FLAG;
enum : ACTION_FLAG {
    ACTION_BREAK = 0x1, // a paragraph mark or line break came or went
    ACTION_CHARACTER = 0x2,
    ACTION_BOX = 0x4,
    ACTION_WHOLE_FLOW = 0x8,
    ACTION_INLINE_BOX = 0x10,
    ACTION_INSERT = 0x100,
    ACTION_DELETE = 0x200,
    ACTION_NUMBERING = 0x8000,
    ACTION_BULLET_PARAGRAPH = 0x10000,
    ACTION_NUMBER_PARAGRAPH = 0x20000,
    ACTION_FULL_LAYOUT = static_cast<int>(0x80000000u),
};

// The extent of the last layout.
class JVWORD32_API DWrap {
public:
    DWrap() = default;
    DWrap(const DWrap&) = delete;
    DWrap& operator=(const DWrap&) = delete;
    // Forgets both positions and the counts: the tree they pointed into is gone.
    void Reset();

    std::unique_ptr<DPoint> m_pFirst; // just after the first mark laid out
    std::unique_ptr<DPoint> m_pLast; // the mark at which the layout stopped
    int m_nParagraphs = 0;
    int m_nOldHeight = 0; // lines plus clear offsets of those paragraphs, before
    int m_nNewHeight = 0; // and after
};

class JVWORD32_API DUpdateWord {
public:
    explicit DUpdateWord(DWord* flow);
    ~DUpdateWord();
    DUpdateWord(const DUpdateWord&) = delete;
    DUpdateWord& operator=(const DUpdateWord&) = delete;

    void InvalidateWrap() { m_bWrapValid = 0; }
    int IsWrapValid() const { return m_bWrapValid; }
    // 1 when the layout is stale, or a view was attached after the last one.
    int NeedToUpdate() const;
    const DWrap& GetWrap() const { return m_wrap; }
    // Forgets the last layout's extent; the flow's tree was replaced.
    void ResetWrap();

    // Lays out at least `count` paragraphs of the current view from the one holding `from` (the
    // whole flow when it is null), and on while the floats leaving a paragraph differ from those
    // the next one stored. `paint` gives the DC, the measuring mode and the wrap width.
    void Wrap(ACTION_FLAG flags, DPaint* paint, DPoint* from, int count, int line);
    // Numbers the paragraphs of one list level from the `skip`th mark of the flow; counts the
    // paragraphs whose number changed into `changed` (may be null). Returns the index of the
    // paragraph at which the level's run ended.
    int UpdateNumbering(DPoint& from, int skip, int level, int* changed);

private:
    DWord* m_pWord;
    DWrap m_wrap;
    int m_bWrapValid = 0;
};
