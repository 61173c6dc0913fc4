// Scratch folders, file bytes and hand-made help-file bytes for the help tests.
#include "HelpTestSupport.h"

#include <testkit/FileBytes.h>

#include <fstream>

#include <unistd.h>

namespace helptest {

// Gives each test an empty folder of its own and handles whole files as bytes, while the builder
// appends little-endian numbers and length-prefixed strings to one growing buffer and returns
// itself so that calls chain.
void ScratchFolderTest::SetUp()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path()
        / ("zqhelp-" + std::string(info->test_suite_name()) + "-" + info->name() + "-"
            + std::to_string(getpid()));
    // A process id can come round again, so a folder left by a killed run is emptied first.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

void ScratchFolderTest::TearDown()
{
    std::filesystem::remove_all(m_dir);
}

Bytes ReadBytes(const std::string& path)
{
    return testkit::ReadWhole<Bytes>(path);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FileBytes::Le(uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

FileBytes& FileBytes::Str(std::string_view text)
{
    // The length takes the shortest form that fits, with all-ones values as markers for a longer
    // one: 5 characters give 05, 300 give FF 2C 01.
    if (text.size() < 0xFF) {
        Le(text.size(), 1);
    } else if (text.size() < 0xFFFE) {
        Le(0xFF, 1);
        Le(text.size(), 2);
    } else {
        Le(0xFF, 1);
        Le(0xFFFF, 2);
        Le(text.size(), 4);
    }
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

FileBytes& FileBytes::Int(int32_t value)
{
    // Negative numbers go out in two's complement: -2 becomes FE FF FF FF.
    Le(static_cast<uint32_t>(value), 4);
    return *this;
}

FileBytes& FileBytes::Raw(std::initializer_list<uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

} // namespace helptest
