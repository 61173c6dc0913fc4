// Region objects behind HRGN handles.
#pragma once

#include "ObjectBase.h"

#include <platform/GdiRegion.h>

namespace gdi {

class RegionObject : public ObjectBase {
public:
    explicit RegionObject(Region region)
        : ObjectBase(kernel::HandleKind::Region)
        , m_region(std::move(region))
    {
    }
    Region& Get() { return m_region; }
    int GetObjectData(int, void*) const override { return 0; }

private:
    Region m_region;
};

// A new region handle holding `region`; null when the table is full.
HRGN NewRegionHandle(Region region);

} // namespace gdi
