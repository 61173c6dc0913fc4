// The high-low engine's settings record. Documents and the chart model keep it byte for byte.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>

struct HILOSTRUCT {
    int32_t nBars;
    int32_t nKind;
    int32_t nHalfWidth;
    int32_t nTickHalf;
    int32_t nTickLength;
    float fBarStep;
    float fTurn;
    float fTilt;
    int32_t nCentreX;
    int32_t nCentreY;
    float fDepthRange;
    float fDepthLength;
    float fMax;
    float fMin;
    int32_t bFullRotation;
    uint32_t hFontX; // fonts of a running drawing; 0 otherwise and in stored records
    uint32_t hFontY;
    uint32_t hFontZ;
    int32_t nLabelX;
    int32_t nLabelY;
    int32_t nLabelZ;
    int32_t nGridX;
    int32_t nGridY;
    int32_t nGridZ;
    COLORREF crColor1;
    COLORREF crColor2;
    int32_t bFlat;
    int32_t bShowDepth;
    char szFace[32];
};
static_assert(sizeof(HILOSTRUCT) == 144);
static_assert(offsetof(HILOSTRUCT, bFullRotation) == 56);
static_assert(offsetof(HILOSTRUCT, nLabelX) == 72);
static_assert(offsetof(HILOSTRUCT, crColor1) == 96);
static_assert(offsetof(HILOSTRUCT, bShowDepth) == 108);
static_assert(offsetof(HILOSTRUCT, szFace) == 112);
