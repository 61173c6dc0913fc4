// Shared test support: a scratch folder per test, file bytes, and a builder of help-file bytes
// written by hand (independent of the writers under test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace helptest {

using Bytes = std::vector<uint8_t>;

class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in this test's scratch folder (POSIX; the file functions take it as it is).
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The scratch folder with a trailing slash.
    std::string Folder() const { return m_dir.string() + "/"; }

    std::filesystem::path m_dir;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Little-endian help-file bytes: archive strings and 32-bit numbers.
class FileBytes {
public:
    FileBytes& Str(std::string_view text);
    FileBytes& Int(int32_t value);
    FileBytes& Raw(std::initializer_list<uint8_t> bytes);
    const Bytes& Get() const { return m_bytes; }

private:
    void Le(uint64_t value, int size);
    Bytes m_bytes;
};

} // namespace helptest
