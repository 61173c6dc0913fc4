// What a recording device answers about itself: the screen's size and resolution as a metafile
// device, the clip within the screen's area, colours as the screen shows them. Text is measured
// as on the screen. The recorders make the drawing calls records.
#pragma once

#include "Device.h"

namespace gdi {

class MetafileDevice : public Device {
public:
    MetafileDevice();

    // A metafile has no pixels to be compatible with: memory DCs made for it are the screen's.
    DeviceCaps CompatibleCaps() const override;
    RasterDevice* Raster() override { return nullptr; }
    Region DeviceClip(const DeviceContext& dc) override;
    COLORREF NearestColor(const DeviceContext& dc, COLORREF color) override;
    COLORREF GetPixel(DeviceContext&, POINT) override { return CLR_INVALID; }

protected:
    // With TA_UPDATECP the player moves its own current position; a recorder moves the DC's as
    // text would on the screen, for the caller's later queries.
    static void AdvanceAfterText(DeviceContext& dc, const TextString& text);
    // Measures text in the caller's logical units, which a recording DC does not map: on a memory
    // DC in the text mode with the DC's font and character spacing. `ends` (optional) gets each
    // byte's (or unit's) partial extent.
    // DrawText's underline of a mnemonic: a bar one unit below the baseline, within the clip when
    // there is one; empty when none of it shows.
    static RECT MnemonicBar(POINT from, POINT to, int ascent, const RECT* clip);
    static bool MeasureLogicalText(DeviceContext& dc, const TextString& text, INT* ends, SIZE& extent);
};

} // namespace gdi
