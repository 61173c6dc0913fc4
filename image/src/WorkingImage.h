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

// The kit's independent copy of the caller's DIB, which is locked only while the copy is made.
// 0, -40 when the DIB cannot be locked, or the kit's code.
int CopyOfDib(HGLOBAL dib, imagingkit::ImageDescriptor& image);

// Writes the image back into the caller's block as a plain packed DIB, growing the block first
// when the image needs more room. A block its caller holds locked does not move: the write-back
// then gives -14 and, as on every failure, leaves the DIB as it was.
int WriteBackToDib(const imagingkit::ImageDescriptor& image, HGLOBAL dib);

// Puts `replacement` in the place of `image`, whose storage is freed.
int ReplaceImage(imagingkit::ImageDescriptor& image, imagingkit::ImageDescriptor& replacement);

// Reduces the image to 8 bits: an 8-bit image is left as it is, a 1-bit one is widened with its
// colours, others are quantised to `colors` and dithered (Floyd-Steinberg); the new image
// replaces the old, which is freed. 0, -42 for no image, or the kit's code.
int ReduceTo8Bits(imagingkit::ImageDescriptor& image, int colors);

// A new packed DIB in a movable block with the image's size, depth, pixels and whole palette,
// unlocked; null with the code in `error` when it cannot be made.
HGLOBAL ImageToHandle(imagingkit::ImageDescriptor& image, int& error);

} // namespace jvimage32
