// An output file written beside its final name, synced, and put in place by one rename, so that
// a failed write or a killed run leaves the old file (or none) and never a part of the new one.
// Only a regular file is ever replaced: a device, a folder or a link in the way is an error.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dctbuild {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile(); // removes the temporary file unless it was put in place

    // False with the reason in error when something other than a regular file is at path.
    static bool MayReplace(const std::string& path, std::string& error);

    // Writes bytes to a temporary file beside path and syncs it; false with the reason in error.
    bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
    // Renames the written file to its path; false with the reason in error.
    bool PutInPlace(std::string& error);

private:
    std::string m_path;
    std::string m_temporary; // empty once put in place or removed
};

} // namespace dctbuild
