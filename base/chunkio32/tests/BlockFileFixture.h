// A scratch folder per test with one block file in it, and helpers to spell and compare bytes.
#pragma once

#include <chunkio32/chunkio32.h>

#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// The bytes of a string literal without its terminator, so golden files can hold zeros.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// A block id from its four letters.
inline DWORD Id(const char* name)
{
    return BIO_GetBlockID(name);
}

// A text argument for the functions that take names as writable strings.
inline char* Text(const char* text)
{
    return const_cast<char*>(text);
}

// A 32-bit little-endian field, as block headers hold sizes.
inline std::string Le32(size_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A plain block's bytes: id, size, data and the pad byte of an odd size.
inline std::string Block(const char* id, const std::string& data)
{
    std::string bytes = std::string(id, 4) + Le32(data.size()) + data;
    return data.size() & 1 ? bytes + '\0' : bytes;
}

class BlockFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path()
            / ("chunkio32-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-"
                + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        if (m_handle) {
            EXPECT_EQ(BIO_CloseFile(m_handle), 0u);
        }
        std::filesystem::remove_all(m_folder);
    }

    std::string PathName() const { return (m_folder / "doc.riff").string(); }

    // Opens the test's file; the fixture closes it at the end.
    BIO_HANDLE Open(DWORD flags)
    {
        m_handle = BIO_OpenFile(PathName().c_str(), flags);
        return m_handle;
    }
    BIO_HANDLE Create() { return Open(MMIO_CREATE | MMIO_READWRITE); }
    // Writes bytes as the file and opens it for reading.
    BIO_HANDLE OpenBytes(const std::string& bytes)
    {
        std::ofstream(PathName(), std::ios::binary) << bytes;
        return Open(MMIO_READ);
    }
    void Close()
    {
        ASSERT_EQ(BIO_CloseFile(m_handle), 0u);
        m_handle = nullptr;
    }
    std::string FileBytes() const { return testkit::ReadWhole(PathName()); }

    std::filesystem::path m_folder;
    BIO_HANDLE m_handle = nullptr;
};
