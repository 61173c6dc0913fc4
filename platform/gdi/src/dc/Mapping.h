// The logical-to-device transform of a device context: the world transform, then the mapping
// mode's window and viewport.
#pragma once

#include <win32/GdiDC.h>

#include <platform/GdiRegion.h>

namespace gdi {

// The world transform as an affine map of doubles: page = (x, y) * [m11 m12; m21 m22] + (dx, dy).
struct WorldTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    static WorldTransform From(const XFORM& x) { return { x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy }; }
    XFORM ToXform() const;
    bool IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
    // True when the axes stay horizontal and vertical (no rotation or shear).
    bool IsAxisAligned() const { return m12 == 0 && m21 == 0; }
    double Determinant() const { return m11 * m22 - m12 * m21; }
    // `first` applied, then `then`.
    static WorldTransform Compose(const WorldTransform& first, const WorldTransform& then);
    // The inverse; the caller ensures the determinant is not zero.
    WorldTransform Inverse() const;
    void Apply(double x, double y, double& outX, double& outY) const
    {
        outX = x * m11 + y * m21 + dx;
        outY = x * m12 + y * m22 + dy;
    }
};

struct Mapping {
    int mode = MM_TEXT;
    POINT windowOrg { 0, 0 };
    SIZE windowExt { 1, 1 };
    POINT viewportOrg { 0, 0 };
    SIZE viewportExt { 1, 1 };
    WorldTransform world; // the identity unless the DC is in GM_ADVANCED

    // Device = (world(logical) - windowOrg) * viewportExt / windowExt + viewportOrg, rounded to
    // nearest.
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    // A logical rectangle in device coordinates: the bounds of its mapped corners.
    RECT ToDeviceRect(const RECT& logical) const;
    // The page transform alone (window and viewport) as an affine map.
    WorldTransform PageTransform() const;
    // Device units per logical unit along each axis; negative for a reversed axis.
    double ScaleX() const;
    double ScaleY() const;
    // A logical length (a pen width, a font height) in device pixels along x or y, unsigned.
    LONG LengthToDeviceX(LONG length) const;
    LONG LengthToDeviceY(LONG length) const;
    bool IsIdentity() const
    {
        return world.IsIdentity() && windowOrg.x == 0 && windowOrg.y == 0 && viewportOrg.x == 0
            && viewportOrg.y == 0 && windowExt.cx == viewportExt.cx && windowExt.cy == viewportExt.cy;
    }
};

// A logical region in device coordinates: every rectangle mapped by its corners.
Region ToDeviceRegion(const Mapping& map, const Region& logical);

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
