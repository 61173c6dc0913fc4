// Paths as enhanced metafile records build them: between BEGINPATH and ENDPATH the line and
// curve records add figures instead of drawing; FILLPATH, STROKEPATH, STROKEANDFILLPATH and
// SELECTCLIPPATH then use the path and end it.
#pragma once

#include "EmfFields.h"

#include <win32/Gdi.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gdi::emf {

// A path in logical units: figures of points, curves already flattened.
struct Path {
    struct Figure {
        std::vector<POINT> points;
        bool closed = false;
    };
    std::vector<Figure> figures;
    bool building = false; // between BEGINPATH and ENDPATH
};

// True for the records that begin, end and use paths.
bool IsPathRecord(uint32_t type);
bool PlayPathRecord(HDC hdc, Path& path, Fields& f, uint32_t type);
// While a path is being built: adds a line or curve record to it, moving the DC's current
// position as drawing would, and answers whether its parameters were sound; nothing for records
// that do not go into paths.
std::optional<bool> AddToPath(HDC hdc, Path& path, Fields& f, uint32_t type);

} // namespace gdi::emf
