// The pie engine's records. Documents and the chart model keep them byte for byte, so their
// layouts are file formats: every offset below is checked. Handle fields hold 32-bit handles of
// movable global memory; stored copies of them mean nothing once read back.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>

// A text with its attributes: a pie title, a sector label or a sector value.
struct tagTEXT {
    int32_t reserved0;
    RECT rcText;
    int16_t nExtra;
    uint8_t reserved22[6];
    int32_t nInsetIndex; // colour index: -1 none, 255 the sector's colour, 0..15 a palette entry
    COLORREF crInset;
    int32_t nFrameIndex;
    COLORREF crFrame;
    int32_t nFillIndex;
    COLORREF crFill;
    int32_t nTextIndex;
    COLORREF crText;
    uint8_t bFontExtra;
    char szFace[32];
    uint8_t bStyle; // bit 0 bold, bit 1 italic, bit 2 underline
    uint8_t reserved94[2];
    uint32_t hText;
};
static_assert(sizeof(tagTEXT) == 100);
static_assert(offsetof(tagTEXT, nExtra) == 20);
static_assert(offsetof(tagTEXT, nInsetIndex) == 28);
static_assert(offsetof(tagTEXT, crText) == 56);
static_assert(offsetof(tagTEXT, szFace) == 61);
static_assert(offsetof(tagTEXT, bStyle) == 93);
static_assert(offsetof(tagTEXT, hText) == 96);

// One pie.
struct PIESTRUCT {
    tagTEXT tTitle;
    int32_t reserved100;
    double dTotal;
    double dTotal2;
    uint32_t hFirstSector;
    int32_t bKept;
    int32_t nKey;
    int32_t nRadius;
    int32_t nThickness;
    int32_t nTiltV;
    int32_t nTiltH;
    int32_t nSavedTiltV;
    int32_t nSavedTiltH;
    int32_t nRotation;
    int32_t nReserved5;
    int32_t nLastSector;
    int32_t reserved168;
    int32_t bShowPercent;
    int32_t bShowValue;
    int32_t bStepped;
    uint8_t bStepMode;
    uint8_t pad185[3];
    RECT rcPie;
    int32_t bFocus;
    uint8_t bState;
    uint8_t pad209[3];
    POINT ptMark;
    POINT ptBarEnds[2];
    uint32_t hBitmap;
    uint32_t hNextPie;
    int32_t reserved244;
};
static_assert(sizeof(PIESTRUCT) == 248);
static_assert(offsetof(PIESTRUCT, dTotal) == 104);
static_assert(offsetof(PIESTRUCT, hFirstSector) == 120);
static_assert(offsetof(PIESTRUCT, nRotation) == 156);
static_assert(offsetof(PIESTRUCT, bStepMode) == 184);
static_assert(offsetof(PIESTRUCT, rcPie) == 188);
static_assert(offsetof(PIESTRUCT, bState) == 208);
static_assert(offsetof(PIESTRUCT, ptBarEnds) == 220);
static_assert(offsetof(PIESTRUCT, hNextPie) == 240);

// One sector.
struct SECTORSTRUCT {
    tagTEXT tValue;
    int32_t reserved100;
    double dValue;
    double dValue2;
    tagTEXT tLabel;
    int32_t nNumber;
    int32_t nColorIndex;
    COLORREF crColor;
    int32_t nStartAngle;
    int32_t nEndAngle;
    int32_t nHeight;
    int32_t nRankPercent;
    int32_t nSharePercent;
    uint8_t bCut;
    uint8_t bCutSides;
    uint8_t pad254[2];
    int32_t bSelected;
    int32_t bPending;
    double dCumulative;
    POINT ptEdge1;
    POINT ptEdge2;
    uint32_t hNextSector;
    int32_t reserved292;
};
static_assert(sizeof(SECTORSTRUCT) == 296);
static_assert(offsetof(SECTORSTRUCT, dValue) == 104);
static_assert(offsetof(SECTORSTRUCT, tLabel) == 120);
static_assert(offsetof(SECTORSTRUCT, nNumber) == 220);
static_assert(offsetof(SECTORSTRUCT, bCut) == 252);
static_assert(offsetof(SECTORSTRUCT, bSelected) == 256);
static_assert(offsetof(SECTORSTRUCT, dCumulative) == 264);
static_assert(offsetof(SECTORSTRUCT, hNextSector) == 288);

// The pie engine's settings record.
struct tagDATALIST {
    int32_t reserved0;
    int32_t reserved4;
    int32_t reserved8;
    RECT rcChart;
    int32_t nListKey;
    int32_t nCacheKey[2];
    uint32_t hCacheList[2];
    uint32_t hSaveList;
    uint32_t hPieList;
    uint32_t hCurPie;
    uint32_t hCurSector;
    int32_t bTurn45;
    int32_t nLastPie;
    int32_t bLinked;
    int32_t bBySeries;
    int32_t bComplex;
    int32_t nLineStyle;
    int32_t nLineReserved;
    COLORREF crLine;
    int32_t reserved96;
    int32_t bReserved100;
    uint8_t bColorBase;
    uint8_t pad105[3];
    int32_t nSectorNumbers;
    tagTEXT tExtra[3];
    int32_t reserved412;
    RECT rcNote;
    uint8_t reserved432[84];
    int32_t reserved516;
    int32_t nShape; // series count in the high 16 bits, category count in the low
    tagTEXT tTitleDefault;
    tagTEXT tLabelDefault;
    tagTEXT tValueDefault;
    uint8_t reserved824[16];
};
static_assert(sizeof(tagDATALIST) == 840);
static_assert(offsetof(tagDATALIST, rcChart) == 12);
static_assert(offsetof(tagDATALIST, hCacheList) == 40);
static_assert(offsetof(tagDATALIST, bTurn45) == 64);
static_assert(offsetof(tagDATALIST, crLine) == 92);
static_assert(offsetof(tagDATALIST, bColorBase) == 104);
static_assert(offsetof(tagDATALIST, tExtra) == 112);
static_assert(offsetof(tagDATALIST, rcNote) == 416);
static_assert(offsetof(tagDATALIST, reserved516) == 516);
static_assert(offsetof(tagDATALIST, tTitleDefault) == 524);
static_assert(offsetof(tagDATALIST, tLabelDefault) == 624);
static_assert(offsetof(tagDATALIST, tValueDefault) == 724);

namespace jvchart {

// The pie palette, as COLORREF values, and the order in which sectors are dealt its entries.
inline constexpr COLORREF kPiePalette[16] = {
    0x0000FF,
    0x00FF00,
    0xFF0000,
    0x00FFFF,
    0xFF00FF,
    0xFFFF00,
    0x000080,
    0x008000,
    0x800000,
    0x008080,
    0x800080,
    0x808000,
    0x000000,
    0x808080,
    0xC0C0C0,
    0xFFFFFF,
};
inline constexpr int kSectorColorOrder[16] = { 0, 1, 8, 3, 5, 10, 7, 2, 6, 11, 4, 9, 12, 13, 14, 15 };

} // namespace jvchart
