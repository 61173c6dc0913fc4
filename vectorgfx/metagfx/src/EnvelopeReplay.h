// A Windows metafile replayed into a rectangle through an envelope shape: each record copied,
// its points warped or mapped and its colours filtered, then played onto the target DC.
#pragma once

#include "RecordCopy.h"
#include "RegionStandIns.h"
#include "ReplayColors.h"

#include <envelope/DShape.h>
#include <jvglyph32/jvglyph32.h>

#include <memory>
#include <vector>

namespace metagfx {

class EnvelopeReplay {
public:
    // `shape` is already fitted to the target rectangle; `window` is the metafile's window as
    // its first records give it.
    EnvelopeReplay(HDC dc, RECT target, RECT window, std::unique_ptr<DShape> shape, ReplayOptions options,
        DrawMetafileProc progress);

    // The record handler: 0 stops the replay.
    int OnRecord(HANDLETABLE* table, const METARECORD* record, int objects);

private:
    struct SavedState {
        RECT window;
        int font;
        DPolyTextOpt text;
    };
    enum class Outcome { Play, Skip, Stop };

    bool AskToGoOn();
    Outcome Handle();
    Outcome HandleObject();
    Outcome HandleWindow();
    Outcome HandleText();
    Outcome HandleBlit();
    Outcome HandlePalette();
    bool PrintDib(size_t dibAt, int x, int y, int width, int height, DWORD rop, UINT usage);

    // Points of the record from parameter word `at`, as (x, y) pairs.
    bool WarpPoints(size_t at, size_t count);
    bool WarpPoint(size_t xAt, size_t yAt);
    bool MapPoint(size_t xAt, size_t yAt);
    bool ScaleSize(size_t widthAt, size_t heightAt);
    // A box stored bottom, right, top, left from `at`, mapped and turned to the target's axes.
    bool MapBox(size_t at);
    int ScaleWidth(int length) const;
    void DrawPolyText(int x, int y, const char* text, int length);

    HDC m_dc;
    RECT m_target;
    RECT m_window;
    std::unique_ptr<DShape> m_shape;
    ReplayOptions m_options;
    DrawMetafileProc m_progress;
    bool m_flipX = false, m_flipY = false; // the target DC's axes run against its device's
    bool m_printer = false;

    unsigned m_records = 0;
    bool m_stopping = false;
    bool m_originSeen = false, m_extentSeen = false;
    std::vector<SavedState> m_saved;
    RegionStandIns m_standIns;
    int m_font = -1;
    DPolyTextOpt m_text { 0, kNoColor, 0, RGB(255, 255, 255), 0 };
    RecordCopy m_record;
    // The player's object table while a record is handled.
    HANDLETABLE* m_table = nullptr;
    size_t m_slots = 0;
};

} // namespace metagfx
