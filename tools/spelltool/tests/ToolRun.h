// Running spelltool as a separate process for the tests: a scratch folder per test, the tool's
// standard input, output, error and exit code.
#pragma once

#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ToolResult {
    int code = -1; // the exit code; 128 + n when signal n ended the process
    std::string out, err;
};

namespace tooltest {

class ToolTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static std::string ToolPath();
    // spelltool with these arguments (split by the shell), input on its standard input.
    ToolResult Tool(const std::string& arguments, const std::string& input = "") const;
    // A shell command line, input on its standard input.
    ToolResult Shell(const std::string& command, const std::string& input = "") const;
    // The start of a command line that runs the rest under strace with these options. The leak
    // checker of a sanitizer build cannot stop a traced process to look for leaks: it is off there.
    static std::string Strace(const std::string& options);
    // The names in the scratch folder, sorted.
    std::vector<std::string> Listing() const;

    std::filesystem::path m_dir;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace tooltest

using tooltest::WriteFile;
