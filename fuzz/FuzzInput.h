// What the fuzz targets share: taking an input apart into a file image and a program of steps,
// wrapping bytes in block headers, and scratch files and folders in memory where there is a
// tmpfs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fuzz {

// Takes a program's arguments from the back of the input, so that the bytes left at the front
// (a file image) can grow and shrink under mutation without moving the program. Reading past
// the front gives zeros.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    uint8_t TakeByte() { return m_size ? m_data[--m_size] : 0; }
    uint32_t TakeU32()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<uint32_t>(TakeByte()) << shift;
        return value;
    }
    // Up to count bytes from the back, in the order they have in the input.
    std::span<const uint8_t> TakeBytes(size_t count)
    {
        count = std::min(count, m_size);
        m_size -= count;
        return { m_data + m_size, count };
    }
    // What the program left at the front.
    std::span<const uint8_t> Rest() const { return { m_data, m_size }; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Appends the header of a block that holds others: its four-character id ("RIFF", "LIST"), its
// size, little-endian, and the four-character type of what it holds.
inline void AppendBlockHeader(std::vector<uint8_t>& file, const char* id, uint32_t size, const char* type)
{
    file.insert(file.end(), id, id + 4);
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<uint8_t>(size >> shift));
    file.insert(file.end(), type, type + 4);
}

inline bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

// A new folder for one input, removed with everything in it at the end. Aborts when none can be
// made: a target that silently tested nothing would look clean.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix)
    {
        for (const char* parent : { "/dev/shm", "/tmp" }) {
            std::string name = std::string(parent) + "/" + std::string(prefix) + "-XXXXXX";
            if (mkdtemp(name.data())) {
                m_path = name;
                return;
            }
        }
        std::abort();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }
    std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

// A new file holding the bytes, removed at the end.
class ScratchFile {
public:
    ScratchFile(std::string_view prefix, std::span<const uint8_t> bytes)
        : m_folder(prefix)
        , m_path(m_folder.File("input"))
    {
        if (!WriteWholeFile(m_path, bytes))
            std::abort();
    }

    const std::string& Path() const { return m_path; }

private:
    ScratchFolder m_folder;
    std::string m_path;
};

} // namespace fuzz
