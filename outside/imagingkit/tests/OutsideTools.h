// What the kit's outside checks share: the pictures the outside programs write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kittest {

// A P5 or P6 file's pixels as 0x00RRGGBB.
inline std::vector<uint32_t> ReadPnm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<uint32_t> colors;
    if ((magic != "P5" && magic != "P6") || maximum != 255)
        return colors;
    const int channels = magic == "P6" ? 3 : 1;
    std::vector<unsigned char> bytes(static_cast<size_t>(width * height * channels));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i += static_cast<size_t>(channels)) {
        const uint32_t r = bytes[i];
        colors.push_back(
            channels == 1 ? r << 16 | r << 8 | r : r << 16 | uint32_t { bytes[i + 1] } << 8 | bytes[i + 2]);
    }
    return colors;
}

} // namespace kittest
