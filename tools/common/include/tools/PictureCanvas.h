// A white picture that a tool draws into through a memory DC and writes out as a PNG file.
#pragma once

#include <pravane/gdi/Guards.h>

#include <optional>
#include <string_view>
#include <string>

namespace tools {

class PictureCanvas {
public:
    // A 32-bit top-down DIB section of `width` x `height` pixels, painted white.
    PictureCanvas(int width, int height);
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    // Null when the picture could not be made (no memory, a size the DIB cannot have).
    HDC Dc() const { return m_bitmap ? m_dc.Get() : nullptr; }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }

    // Writes the picture to `path` as a PNG through a file replacement, so that a failure leaves
    // what was there; empty on success, else why it failed.
    std::string WritePng(const std::string& path, std::string_view toolName) const;

private:
    gdi::GdiObject<HDC> m_dc;
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_selection;
};

} // namespace tools
