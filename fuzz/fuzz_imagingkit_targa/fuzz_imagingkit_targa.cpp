// Reads TARGA files through the kit's byte decoder (the format has no memory form); what is
// accepted is written by every codec with each of its options and read back (KitPictureFuzz.h).
#include "KitPictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return kitfuzz::FuzzOneFormat(imagingkit::ImageFormat::Targa, false, data, size);
}
