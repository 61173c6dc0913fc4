// The metafile import: each record of the source recorded again into a new metafile, with its
// shapes as subdivided polygons and its text as glyph polygons.
#pragma once

#include "RecordCopy.h"
#include "RegionStandIns.h"

#include <jvglyph32/jvglyph32.h>

#include <vector>

namespace metagfx {

// The subdivision step: trunc(quality × ratio), quality held within 10 to 40 and the ratio the
// smaller of the window's width and height (each plus 1) over the output's; a step of 0 becomes
// 1 and sets IMF_SMALL in `flags`.
int SubdivisionStep(const RECT& window, SIZE output, int quality, int& flags);

class MetafileImport {
public:
    MetafileImport(HDC output, RECT window, int step, int flags);

    // The record handler: every record is handled, none stops the import.
    int OnRecord(HANDLETABLE* table, const METARECORD* record, int objects);
    int Flags() const { return m_flags; }

private:
    struct SavedState {
        RECT window;
        int font;
        DPolyTextOpt text;
    };

    // False when the record is to be played as it is.
    bool Convert();
    bool ConvertPoly();
    bool ConvertBox();
    bool ConvertArc();
    void DrawText();
    // Draws the list as a polyline or polygon; false (play the record instead) when it has
    // fewer than two points or more than a record holds.
    bool Draw(const std::vector<POINT>& points, bool polygon);
    POINT At(size_t xAt, size_t yAt) const
    {
        return { m_record.Params().IntAt(xAt), m_record.Params().IntAt(yAt) };
    }

    HDC m_out;
    int m_step;
    int m_flags;
    bool m_mapModeSet = false;
    POINT m_position {};
    COLORREF m_background = static_cast<COLORREF>(-1);
    int m_backgroundMode = TRANSPARENT;
    RECT m_window; // origin and corner, as 16-bit values
    int m_font = -1;
    DPolyTextOpt m_text { 1, 0, 0, static_cast<COLORREF>(-1), 0 };
    std::vector<SavedState> m_saved;
    RegionStandIns m_standIns;
    RecordCopy m_record;
    HANDLETABLE* m_table = nullptr;
    size_t m_slots = 0;
};

} // namespace metagfx
