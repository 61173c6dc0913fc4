// The blocks of a saved document as riffdump lists them, each with the bytes it holds.
#pragma once

#include "RunTool.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {

struct StoredBlock {
    std::string id;
    std::string data; // a list's whole content, a data block's bytes
};

// Every block of `document` in `folder`, in riffdump's order; none past the file's end.
inline std::vector<StoredBlock> StoredBlocks(const std::filesystem::path& folder, const std::string& document)
{
    const auto listed = RunTool("riffdump", { document }, folder);
    EXPECT_EQ(listed.status, 0) << listed.err;
    const std::string bytes = testkit::ReadWhole(folder / document);
    std::vector<StoredBlock> blocks;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string id, sizeWord, offsetWord;
        size_t size = 0, offset = 0;
        words >> id >> sizeWord >> size >> offsetWord >> offset;
        if (offset + size <= bytes.size())
            blocks.push_back({ id, bytes.substr(offset, size) });
    }
    return blocks;
}

} // namespace tooltest
