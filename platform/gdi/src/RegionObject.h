// Region objects behind HRGN handles.
#pragma once

#include "GdiObject.h"
#include "Region.h"

namespace gdi {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region region)
        : GdiObject(kernel::HandleKind::Region)
        , m_region(std::move(region))
    {
    }
    Region& Get() { return m_region; }
    int GetObjectData(int, void*) const override { return 0; }

private:
    Region m_region;
};

// The region behind a handle, or null.
Region* RegionFromHandle(HRGN hrgn);

// A new region handle holding `region`; null when the table is full.
HRGN NewRegionHandle(Region region);

} // namespace gdi
