// The pie parts of a new chart model.
#include "NewPieModel.h"

#include <algorithm>
#include <cstring>

namespace jvchart {
namespace {

// A radius of three sevenths of the pie window (10000 pie units), rounded, and a fifth of it
// as the thickness of the side.
constexpr int kNewPieRadius = 4286;
// Integer division: 4286 / 5 gives 857.
constexpr int kNewPieThickness = kNewPieRadius / 5;
constexpr int kNewPieTiltH = 50;
constexpr int kNewPieReserved = 5;
constexpr int kLineReserved = 12;
// Lies outside the palette, so the inset, frame and fill of a default text name no slot.
constexpr int kNoColorIndex = -1;

// The index goes straight into kPiePalette without a check, so callers must pass a slot that
// exists.
tagTEXT DefaultText(const char* face, int textIndex, uint8_t style)
{
    tagTEXT text {};
    text.nInsetIndex = kNoColorIndex;
    text.nFrameIndex = kNoColorIndex;
    text.nFillIndex = kNoColorIndex;
    text.crFill = 0xFFFFFFFF;
    text.bFontExtra = 0;
    // Copies at most one byte less than the field holds; the zeroed record supplies the closing
    // NUL, so a long face name is cut.
    std::strncpy(text.szFace, face, sizeof text.szFace - 1);
    text.nTextIndex = textIndex;
    text.crText = kPiePalette[textIndex];
    text.bStyle = style;
    return text;
}

} // namespace

tagDATALIST NewPieSettings(int rows, int cols, const char* face)
{
    tagDATALIST settings {};
    settings.bTurn45 = 1;
    settings.bLinked = 0;
    settings.bComplex = 0;
    settings.nLineStyle = 0;
    settings.nLineReserved = kLineReserved;
    settings.crLine = 0;
    settings.reserved516 = 0;
    // Series go in the high half and categories in the low half, each masked to 16 bits: 5 columns
    // and 3 rows give 0x00050003. PietoCD takes the counts apart the same way.
    settings.nShape = static_cast<int32_t>(
        (static_cast<uint32_t>(cols) & 0xFFFF) << 16 | (static_cast<uint32_t>(rows) & 0xFFFF));
    // Titles and labels in olive (palette slot 9), titles italic; values in black (slot 12).
    settings.tTitleDefault = DefaultText(face, 9, 2);
    settings.tLabelDefault = DefaultText(face, 9, 0);
    settings.tValueDefault = DefaultText(face, 12, 0);
    return settings;
}

std::vector<PIESTRUCT> NewPies(int count)
{
    // A negative count gives an empty vector instead of a huge size_t.
    std::vector<PIESTRUCT> pies(static_cast<size_t>(std::max(count, 0)), PIESTRUCT {});
    for (size_t i = 0; i < pies.size(); ++i) {
        PIESTRUCT& pie = pies[i];
        pie.bKept = 0;
        // Keys start at 1, as they do in the engine's own list build.
        pie.nKey = static_cast<int32_t>(i + 1);
        pie.nRadius = kNewPieRadius;
        pie.nThickness = kNewPieThickness;
        pie.nTiltV = 0;
        pie.nTiltH = kNewPieTiltH;
        pie.nRotation = 0;
        pie.nReserved5 = kNewPieReserved;
        pie.bShowPercent = 1;
        pie.bShowValue = 0;
    }
    return pies;
}

std::vector<SECTORSTRUCT> NewSectors(
    const tagDATALIST& settings, int pies, int sectorsPerModel, int rows, std::span<const double> values)
{
    const size_t count
        = static_cast<size_t>(std::max(pies, 0)) * static_cast<size_t>(std::max(sectorsPerModel, 0));
    std::vector<SECTORSTRUCT> sectors(count, SECTORSTRUCT {});
    // The smallest of three limits, so neither the records nor the values are overrun. With 3
    // pies, 4 sectors per model, 5 rows and 10 values the limits are 12, 15 and 10, so 10 sectors
    // are filled and the last 2 stay zeroed.
    const size_t filled = std::min({ count,
        static_cast<size_t>(std::max(pies, 0)) * static_cast<size_t>(std::max(rows, 0)), values.size() });
    for (size_t i = 0; i < filled; ++i) {
        SECTORSTRUCT& sector = sectors[i];
        sector.nNumber = static_cast<int32_t>(i + 1);
        sector.dValue = values[i];
        sector.dValue2 = 0.0;
        // The order table repeats after 16 colours: base 3 and i = 14 give 17 % 16, entry 1.
        // NewPieSettings leaves the base at 0, so a new model starts at entry 0.
        sector.nColorIndex = kSectorColorOrder[(i + settings.bColorBase) % 16];
        sector.crColor = kPiePalette[sector.nColorIndex];
        sector.tLabel = settings.tLabelDefault;
        sector.tValue = settings.tValueDefault;
    }
    return sectors;
}

} // namespace jvchart
