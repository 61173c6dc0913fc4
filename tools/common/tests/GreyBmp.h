// Bitmap files of one grey at any size, for the tools' tests of large and compressible pictures.
#pragma once

#include <win32/GdiTypes.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tooltest {

// Writes a 24-bit bitmap file of width x height pixels of one grey and answers its size. Black
// pixels are the file extended past its headers, so a photograph-sized one writes nothing more.
inline std::uintmax_t WriteGreyBmp(const std::filesystem::path& path, int width, int height, char grey = 0)
{
    const uint32_t pixelBytes
        = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4 * static_cast<uint32_t>(height);
    BITMAPFILEHEADER file {};
    BITMAPINFOHEADER info {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    info = { sizeof info, width, height, 1, 24, BI_RGB, pixelBytes, 0, 0, 0, 0 };
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        if (grey != 0)
            out << std::string(pixelBytes, grey);
    }
    const std::uintmax_t size = file.bfSize;
    std::filesystem::resize_file(path, size);
    return size;
}

} // namespace tooltest
