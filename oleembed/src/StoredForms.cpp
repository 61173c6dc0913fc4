// Class ids as stored: Data1, Data2 and Data3 little-endian, then Data4's eight bytes.
#include "StoredForms.h"

#include <pravane/kernel/ByteOrder.h>

#include <algorithm>

namespace jvembed {

// Each integer field is written low byte first at a fixed offset, so the result is independent of
// the host's byte order: Data1 0x5A2C0102 becomes 02 01 2C 5A.
std::array<uint8_t, kClassIdBytes> ClassIdBytes(const CLSID& clsid)
{
    std::array<uint8_t, kClassIdBytes> bytes {};
    kernel::StoreLE<uint32_t>(bytes.data(), clsid.Data1);
    kernel::StoreLE<uint16_t>(bytes.data() + 4, clsid.Data2);
    kernel::StoreLE<uint16_t>(bytes.data() + 6, clsid.Data3);
    // Data4 is already a byte array, so its order is kept.
    std::copy(std::begin(clsid.Data4), std::end(clsid.Data4), bytes.begin() + 8);
    return bytes;
}

// Inverse of ClassIdBytes, so the offsets must match. The span's fixed extent guarantees all 16
// bytes.
CLSID ClassIdFromBytes(std::span<const uint8_t, kClassIdBytes> bytes)
{
    CLSID clsid {};
    clsid.Data1 = kernel::LoadLE<uint32_t>(bytes.data());
    clsid.Data2 = kernel::LoadLE<uint16_t>(bytes.data() + 4);
    clsid.Data3 = kernel::LoadLE<uint16_t>(bytes.data() + 6);
    std::copy(bytes.begin() + 8, bytes.end(), std::begin(clsid.Data4));
    return clsid;
}

} // namespace jvembed
