// jvimage32's nineteen filters by their export names, with the arguments the gallery shows each
// with, the sample picture, and the gallery of every filter's result drawn as labelled cells.
// imagetool and the sample host's "Image filters" window draw the same gallery.
#pragma once

#include <win32/GdiTypes.h>
#include <win32/Memory.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace imagegallery {

struct FilterEntry {
    std::string_view name; // the export's name
    std::string_view parameters; // in usage form, "" for none
    int parameterCount; // numbers before the picture (a cover file counts apart)
    bool takesCover; // a second picture laid over the first
    std::array<double, 3> sample; // the gallery's arguments
    // Runs the filter; `cover` only for the cover filters.
    HGLOBAL (*run)(const double* arguments, HGLOBAL dib, HGLOBAL cover, int* error);
};

std::span<const FilterEntry> Filters();
// The filter of that export name (any case); null when none has it.
const FilterEntry* FindFilter(std::string_view name);

// The sample picture, read through ReadPNG from the PNG file kept among the program's
// resources: a packed DIB the caller frees, or null with the code in `error`.
HGLOBAL ReadSamplePicture(int& error);

// Every filter applied to `sample` with its gallery arguments, in the order of Filters().
struct GalleryCell {
    std::string label;
    HGLOBAL dib = nullptr; // null when the filter failed
    int error = 0;
};
class Gallery {
public:
    explicit Gallery(HGLOBAL sample);
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;
    ~Gallery();

    const std::vector<GalleryCell>& Cells() const { return m_cells; }
    // The cells that failed, as "NAME: code" lines; empty when none did.
    std::string Failures() const;

    // The sample and every result, `columns` to a row, each scaled into a cell with its label
    // above it. The size the drawing takes.
    static SIZE DrawnSize(int columns, int cellWidth, int cellHeight, size_t cells);
    void Draw(HDC dc, int columns, int cellWidth, int cellHeight) const;

private:
    std::vector<GalleryCell> m_cells; // the sample first
};

} // namespace imagegallery
