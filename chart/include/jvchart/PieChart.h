// PieChart: the engine of the four pie subtypes (Pie-Pie, Pie-Bar, Multiple, Complex). It builds
// its pies and sectors from the engine data into movable global blocks linked through handle
// fields, keeps what the user set on them across rebuilds, lays them out and draws them. The
// settings record `m_Data` heads the lists.
#pragma once

#include <jvchart/ChartEngine.h>
#include <jvchart/PieRecords.h>

#include <cstdint>

class DRIFF;

class JVCHART_API PieChart : public ChartEngine {
public:
    PieChart();
    ~PieChart();
    PieChart(const PieChart&) = delete;
    // Deep copies of the other engine's settings, lists and engine blocks: two engines never
    // share a block.
    PieChart& operator=(const PieChart& other);

    // The record behind a handle field (null for 0 or a stale handle).
    static PIESTRUCT* Pie(uint32_t handle);
    static SECTORSTRUCT* Sector(uint32_t handle);

    // Cursors: every walk over pies or sectors goes through them.
    void PBeginPie();
    PIESTRUCT* PSelectPie();
    PIESTRUCT* PGetPie() const;
    uint32_t PGetPieHand() const { return m_Data.hCurPie; }
    void PSetPieHand(uint32_t pie) { m_Data.hCurPie = pie; }
    void PBeginSector();
    SECTORSTRUCT* PSelectSector();
    SECTORSTRUCT* PNextSector();
    SECTORSTRUCT* PGetSector() const;
    uint32_t PGetSecHand() const { return m_Data.hCurSector; }
    void PSetSecHand(uint32_t sector) { m_Data.hCurSector = sector; }
    // New zero-filled records appended to the current list or the current pie; 0 when no
    // memory is left (or, for a sector, without a current pie).
    uint32_t PCreatePie();
    uint32_t PCreateSector();
    static uint32_t PCreateText(const char* text);

    // Building.
    void PInitChart(int width, int height);
    // 0 when a block could not be had: the partial list is freed and the user told once.
    int PInstallListPie(int width, int height, int fresh);
    void PInitAttr(tagTEXT& dst, const tagTEXT& src, const SECTORSTRUCT* sector) const;
    int PInitAngles(PIESTRUCT& pie);
    void PStepBlock(const PIESTRUCT& pie, SECTORSTRUCT& sector) const;
    void PDoStep(PIESTRUCT& pie);
    void P_MakeStepBlock(PIESTRUCT& pie, int mode);
    void PValueString(const PIESTRUCT& pie, SECTORSTRUCT& sector);
    double PGetData(int category, int series) const;
    const char* PGetLabel(int index, int key);

    // Cuts and selection, on the current pie.
    void PYesNoCut(uint32_t sector, int on);
    int PIncCut(PIESTRUCT& pie);
    int PDecCut(PIESTRUCT& pie);
    void PDeleteHL(PIESTRUCT& pie);
    PIESTRUCT* PGetFocusPie();

    // Lists.
    void PDeletePies();
    void PDeleteSectors();
    void PDeleteSaveList();
    void PDeleteBMList();
    void PDestroyPie();
    // Builds the current list again over the last screen area for the current subtype, keeping
    // what the user set.
    int Rebuild();
    // Applies a change of subtype (`grtp` 1..4) against the one laid out last.
    void PSwitchSubtype(int grtp);
    // A deep copy of a list into new blocks, text handles and bitmaps cleared; 0 in `out` for an
    // empty list or when memory ran out (nothing is left behind then).
    static int CopyPieHandle(uint32_t& out, uint32_t list);
    // Appends copies of `other`'s list to this engine's current list.
    int CopyPieHandle(void* unused, PieChart* other, uint32_t list);

    // Drawing into the rectangle (logical units of `hdc`).
    void DrawGraph(HDC hdc, int left, int top, int right, int bottom);
    void DrawGraph(HDC hdc, RECT rect);
    // Output to a printer or a metafile: no focus or selection marks, each pie's window framed
    // in black. A printer's rectangle is narrowed or lowered around its centre to twice as wide
    // as high. The last screen area stays as it was.
    void PieOutMF(HDC hdc, RECT rect);

    // The cached preview of one pie, kept in its `hBitmap`: drawn anew into a bitmap of
    // rect.right x rect.bottom (grey, `rect` white under the pie) when the pie is marked for
    // redraw (`bState` bit 0) or has none, else the one it has. Null when no bitmap can be had.
    HBITMAP PieDrawMem(PIESTRUCT& pie, const RECT& rect);
    // Copies the pie's bitmap onto the top left of `hdc`'s device and marks the selected sector.
    // A bitmap that cannot be used is deleted and the pie drawn into a new one of width x
    // height; 0 when that fails too.
    int PMemOut(HDC hdc, PIESTRUCT& pie, HBITMAP bitmap, int width, int height);
    // The selection arrow at `ptMark` (device units), sized for a width x height preview; only
    // for a pie with the focus that is not edge-on and, with `needSelection`, has a selected
    // sector.
    static void PHighlight(HDC hdc, const PIESTRUCT& pie, int width, int height, int needSelection);
    // Shrinks the radius and thickness of a pie whose window is less than twice as wide as high,
    // by the physical sizes of `hdc`'s pixels, to that ratio.
    static void PieSize(HDC hdc, PIESTRUCT& pie, int width, int height);

    // Storage of the pies and sectors: the "PCHT" tree at the current level, and the archive's
    // records. Save returns 0 at the first block that could not be written.
    int Save(DRIFF& riff, int settingsOnly);
    int Open(DRIFF& riff);
    // Rebuilds the list and overlays records in list order (the archive and the model copies);
    // the overlay stops where the records run out.
    void OverlayStored(
        const PIESTRUCT* pies, size_t pieCount, const SECTORSTRUCT* sectors, size_t sectorCount);
    // After the settings record was read: live keys and handles reset, its fields held to range.
    void ResetStoredSettings();

    tagDATALIST m_Data;
    int m_nNewListKey; // family asked for by the last subtype change, -1 none
    int m_bHatch; // sectors painted in black-and-white hatches
    int m_bOutput; // drawing for output: no interactive marks, no label re-placing
    int m_bFresh; // the current build takes nothing over from the save list
    int m_nArcStep; // degrees per polygon step of a rim
    int m_nDepthCategory; // Complex: the category giving the second values, 0 none

private:
    friend class PieBuilder;

    // The colour base, running sums and seen sector numbers of one build.
    int m_nPercentSum;
    double m_dPercentCarry;
    uint64_t m_SeenNumbers;
    int m_bOutOfMemory; // a block of the current build could not be had
    char m_szLabel[260];

    void FreeList(uint32_t& list);
    void FreeEverything();
};

namespace jvchart {

// Angles in whole degrees through a table of sines times 10000; 0 outside 0..360.
JVCHART_API int PieSin(int angle);
JVCHART_API int PieCos(int angle);

} // namespace jvchart
