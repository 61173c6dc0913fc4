// Picture files the tools read: held to what the picture their header states can need rather
// than to the tools' 64 MiB, so that every picture the tools write reads back, while a file far
// larger than its picture is refused before it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// Why `path` is not read as a picture file: WhyUnreadable's reasons, a picture past the
// platform's limits, or a file larger than the picture its header states can need (twice its
// pixels at 32 bits and 1 MiB, at least 64 MiB); an empty text when it may be read, with
// `largest` (when given) the most it may hold. A file whose header is not in its first megabyte
// is held to the largest picture's bound; one that is no picture to the tools' 64 MiB.
std::string WhyNotAPictureInput(const std::string& path, uint64_t* largest = nullptr);

// As WhyNotAPictureInput for the picture that fills `path` from byte `start` to its end: the
// content of a file that holds one picture after a header of its own.
std::string WhyNotAPictureFrom(const std::string& path, uint64_t start);

// The whole picture file `path`, or nothing with `problem` set to "cannot read PATH: why".
std::optional<std::string> ReadPictureInput(const std::string& path, std::string& problem);

} // namespace tools
