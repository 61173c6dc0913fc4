// A kit working image that frees itself, and the shared step that turns one into the caller's
// packed DIB.
#pragma once

#include <imagingkit/ImagingKit.h>

namespace jvimage32 {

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

// Reduces the image to 8 bits: an 8-bit image is left as it is; 1- and 4-bit ones are widened
// with their colours. 0, -42 for no image, -26 for a 24-bit image until the kit quantises.
int ReduceTo8Bits(imagingkit::ImageDescriptor& image);

// A new packed DIB in a movable block with the image's size, depth, pixels and whole palette,
// unlocked; null with the code in `error` when it cannot be made.
HGLOBAL ImageToHandle(imagingkit::ImageDescriptor& image, int& error);

} // namespace jvimage32
