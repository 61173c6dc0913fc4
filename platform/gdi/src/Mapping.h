// The logical-to-device transform of a device context: mapping mode, window and viewport.
#pragma once

#include <win32/GdiTypes.h>

namespace gdi {

struct Mapping {
    int mode = MM_TEXT;
    POINT windowOrg { 0, 0 };
    SIZE windowExt { 1, 1 };
    POINT viewportOrg { 0, 0 };
    SIZE viewportExt { 1, 1 };

    // Device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg, rounded to nearest.
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    // A logical rectangle in device coordinates: its corners mapped, then put in order.
    RECT ToDeviceRect(const RECT& logical) const;
    // Device units per logical unit along each axis; negative for a reversed axis.
    double ScaleX() const { return static_cast<double>(viewportExt.cx) / windowExt.cx; }
    double ScaleY() const { return static_cast<double>(viewportExt.cy) / windowExt.cy; }
    // A logical length (a pen width, a font height) in device pixels along x or y, unsigned.
    LONG LengthToDeviceX(LONG length) const;
    LONG LengthToDeviceY(LONG length) const;
    bool IsIdentity() const
    {
        return windowOrg.x == 0 && windowOrg.y == 0 && viewportOrg.x == 0 && viewportOrg.y == 0
            && windowExt.cx == viewportExt.cx && windowExt.cy == viewportExt.cy;
    }
};

// Device facts the fixed mapping modes and the isotropic adjustment depend on.
struct DeviceMetrics {
    LONG widthPixels;
    LONG heightPixels;
    LONG widthMM;
    LONG heightMM;
};

// SetMapMode: the fixed modes set both extents from the device size; the scalable modes keep
// the current extents (the isotropic one adjusted).
void ApplyMapMode(Mapping& m, int mode, const DeviceMetrics& device);
// After an extent changes in MM_ISOTROPIC: shrink the viewport extent of the axis with the larger
// scale so that a logical unit covers the same physical length on both axes.
void AdjustIsotropic(Mapping& m, const DeviceMetrics& device);

} // namespace gdi
