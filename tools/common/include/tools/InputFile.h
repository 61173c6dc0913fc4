// Input files the tools read whole into memory, held to one stated size so that a huge file
// is refused with a clear message instead of exhausting memory part way through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// The largest input a tool reads whole: 64 MiB. Pictures, tables, scripts and the texts a
// tool imports stay far below it; the memory a tool needs for what it reads is a few times it.
inline constexpr uint64_t kLargestInput = uint64_t { 64 } << 20;

// Why `path` is not read as an input: the reasons WhyUnreadable gives, or "larger than 64 MiB,
// the most the tools read"; an empty text when it may be read. For tools whose library reads
// the file itself.
std::string WhyNotAnInput(const std::string& path);

// The whole of the input file `path`, or nothing with `problem` set to "cannot read PATH: why".
// Never reads more than kLargestInput bytes, even of a file that grows while it is read.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem);

// As ReadInputFile, held to `limit` bytes instead, for inputs whose size their own check bounds.
std::optional<std::string> ReadInputFileUpTo(const std::string& path, uint64_t limit, std::string& problem);

} // namespace tools
