// A kit working image that frees itself, and the shared step that turns one into the caller's
// packed DIB.
#pragma once

#include <imagingkit/ImagingKit.h>

namespace jvimage32 {

// The kit's dither method for error diffusion.
constexpr int kFloydSteinberg = 2;

// Owns a kit image and frees it at the end of the scope.
class WorkingImage {
public:
    WorkingImage() = default;
    WorkingImage(const WorkingImage&) = delete;
    WorkingImage& operator=(const WorkingImage&) = delete;
    ~WorkingImage() { imagingkit::FreeImage(&m_image); }

    imagingkit::ImageDescriptor* operator->() { return &m_image; }
    imagingkit::ImageDescriptor* Get() { return &m_image; }

private:
    imagingkit::ImageDescriptor m_image;
};

// Reduces the image to 8 bits: an 8-bit image is left as it is, a 1-bit one is widened with its
// colours, others are quantised to `colors` and dithered (Floyd-Steinberg); the new image
// replaces the old, which is freed. 0, -42 for no image, or the kit's code.
int ReduceTo8Bits(imagingkit::ImageDescriptor& image, int colors);

// A new packed DIB in a movable block with the image's size, depth, pixels and whole palette,
// unlocked; null with the code in `error` when it cannot be made.
HGLOBAL ImageToHandle(imagingkit::ImageDescriptor& image, int& error);

} // namespace jvimage32
