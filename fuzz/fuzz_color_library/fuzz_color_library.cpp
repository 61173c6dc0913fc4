// Reads arbitrary bytes as a colour-library file; what is accepted must write and read back to
// the same colours.
#include <zqcolor/ColorLibraryFile.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto colors = zqcolor::ParseColorLibrary({ reinterpret_cast<const std::byte*>(data), size });
    if (!colors)
        return 0;
    const auto text = zqcolor::FormatColorLibrary(*colors);
    if (!text)
        std::abort(); // an accepted file always fits the format
    const auto again
        = zqcolor::ParseColorLibrary({ reinterpret_cast<const std::byte*>(text->data()), text->size() });
    if (!again || *again != *colors)
        std::abort();
    return 0;
}
