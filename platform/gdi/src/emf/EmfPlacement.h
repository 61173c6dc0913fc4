// Playing an enhanced metafile into a rectangle. The target keeps its own mapping; the
// metafile's mapping and world transform, taken on its reference device, are kept here and
// composed with the placement (the frame onto the rectangle) and the target's own world
// transform into the target's world transform. So a metafile that sets its own mapping is still
// drawn where it was asked to be.
#pragma once

#include "EmfFields.h"
#include "Mapping.h"

#include <win32/GdiEnhMetafiles.h>

#include <optional>
#include <vector>

namespace gdi::emf {

class Placement {
public:
    // Starts placing on a target in the advanced graphics mode (the caller sets it); nothing
    // when the target cannot take world transforms.
    static std::optional<Placement> Begin(HDC hdc, const ENHMETAHEADER& header, const RECT& rect);

    // Plays a mapping, world transform, SAVEDC or RESTOREDC record on the placed picture and
    // answers whether its parameters were sound; nothing for other records.
    std::optional<bool> Play(HDC hdc, Fields& f, uint32_t type);

private:
    // The target's world transform: the metafile's world, its mapping, then the placement.
    void Apply(HDC hdc) const;
    void SetExtent(SIZE Mapping::*which, int32_t x, int32_t y);

    struct Saved {
        Mapping page;
        int depth; // the target's save depth after the save
    };
    WorldTransform m_outer;
    DeviceMetrics m_reference {};
    Mapping m_page; // the metafile's mapping mode and world transform
    std::vector<Saved> m_saved;
};

} // namespace gdi::emf
