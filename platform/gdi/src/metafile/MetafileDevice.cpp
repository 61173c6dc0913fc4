// The metafile device's answers: the screen's measures, the clip within the screen's area, and
// the current position text leaves.
#include "MetafileDevice.h"

#include "DeviceContext.h"
#include "Palette.h"
#include "Raster.h"

#include <win32/GdiText.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

namespace gdi {
namespace {

DeviceCaps MetafileCaps()
{
    DeviceCaps caps = ScreenCaps();
    caps.technology = DT_METAFILE;
    return caps;
}

} // namespace

MetafileDevice::MetafileDevice()
    : Device(MetafileCaps())
{
}

DeviceCaps MetafileDevice::CompatibleCaps() const
{
    return ScreenCaps();
}

Region MetafileDevice::DeviceClip(const DeviceContext& dc)
{
    Region clip({ 0, 0, Caps().width, Caps().height });
    if (dc.State().clip)
        clip = clip.Intersect(*dc.State().clip);
    return clip;
}

COLORREF MetafileDevice::NearestColor(const DeviceContext& dc, COLORREF color)
{
    return ColorRefFromPixel(PaletteColor(dc.SelectedPalette(), color));
}

void MetafileDevice::AdvanceAfterText(DeviceContext& dc, const TextString& text)
{
    DCState& state = dc.State();
    if ((state.textAlign & TA_UPDATECP) && (state.textAlign & TA_CENTER) != TA_CENTER) {
        SIZE extent {};
        if (MeasureLogicalText(dc, text, nullptr, extent))
            state.currentPos.x += (state.textAlign & TA_RIGHT) ? -extent.cx : extent.cx;
    }
}

RECT MetafileDevice::MnemonicBar(POINT from, POINT to, int ascent, const RECT* clip)
{
    const LONG y = from.y + ascent + 1;
    const RECT bar = Normalized({ from.x, y, to.x, y + 1 });
    return clip ? Intersect(bar, *clip) : bar;
}

bool MetafileDevice::MeasureLogicalText(DeviceContext& dc, const TextString& text, INT* ends, SIZE& extent)
{
    const GdiObject<HDC> scratch(CreateCompatibleDC(nullptr));
    if (!scratch)
        return false;
    const ScopedSelect font(scratch.Get(), GetCurrentObject(dc.Handle(), OBJ_FONT));
    SetTextCharacterExtra(scratch.Get(), GetTextCharacterExtra(dc.Handle()));
    const int length = static_cast<int>(text.Size());
    if (text.wide)
        return GetTextExtentExPointW(scratch.Get(), text.units.data(), length, 0, nullptr, ends, &extent);
    return GetTextExtentExPointA(scratch.Get(), text.bytes.data(), length, 0, nullptr, ends, &extent);
}

} // namespace gdi
