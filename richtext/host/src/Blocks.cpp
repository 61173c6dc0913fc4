#include "Blocks.h"

#include <pravane/kernel/ByteOrder.h>

#include <cstdint>
#include <vector>

namespace wordhost {

DWORD WriteInts(DRIFF& riff, const char* name, std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t i = 0;
    for (int v : values)
        kernel::StoreLE<uint32_t>(bytes.data() + 4 * i++, static_cast<uint32_t>(v));
    return riff.MakeBlock(name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool ReadInts(DRIFF& riff, const char* name, int* values, size_t count)
{
    DWORD size = 0;
    bool read = false;
    std::vector<uint8_t> bytes(count * 4);
    if (riff.FindBlock(name, &size) == BIO_DATA && size == bytes.size()
        && riff.ReadBlock(bytes.data(), size) == 0) {
        for (size_t i = 0; i < count; ++i)
            values[i] = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes.data() + 4 * i));
        read = true;
    }
    riff.ExitFromBlock();
    return read;
}

} // namespace wordhost
