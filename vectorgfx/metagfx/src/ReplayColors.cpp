// Colour filters of the warped replay.
#include "ReplayColors.h"

#include <jv32/Drawing.h>

namespace metagfx {

ReplayOptions ReplayOptions::From(const DrawMetafileOptions* options, bool outline)
{
    if (!options)
        return {};
    ReplayOptions o { options->dwFlags, options->nPenWidth, options->crPen, options->crFillColor,
        options->dwHLSShift };
    if (outline)
        o.flags |= DMF_OUTLINE;
    return o;
}

COLORREF ReplayOptions::PaletteColor(COLORREF color) const
{
    if (color == kNoColor)
        return color;
    if (Has(DMF_HLS))
        color = ChangeHLS(color, hlsShift);
    if (Has(DMF_GRAY))
        color = ChangeColorToGray(color);
    return color;
}

COLORREF ReplayOptions::PenColor(COLORREF color) const
{
    if (Has(DMF_PEN))
        color = pen;
    color = PaletteColor(color);
    return Has(DMF_MONO) || Has(DMF_OUTLINE) ? 0 : color;
}

COLORREF ReplayOptions::BrushColor(COLORREF color) const
{
    if (Has(DMF_FILLCOLOR))
        color = fill;
    color = PaletteColor(color);
    if (Has(DMF_OUTLINE))
        return kNoColor;
    return Has(DMF_MONO) ? RGB(255, 255, 255) : color;
}

} // namespace metagfx
