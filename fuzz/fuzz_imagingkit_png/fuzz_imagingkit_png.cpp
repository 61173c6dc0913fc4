// Reads PNG files from the start of a global block of exactly their size, through the kit's
// memory form; what is accepted is written by every codec with each of its options and read back
// (KitPictureFuzz.h).
#include "KitPictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return kitfuzz::FuzzOneFormat(imagingkit::ImageFormat::Png, true, data, size);
}
