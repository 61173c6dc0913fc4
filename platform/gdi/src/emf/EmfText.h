// The text records of enhanced metafiles, read for playing or for adding to a path.
#pragma once

#include "EmfFields.h"

#include <optional>
#include <string>
#include <vector>

namespace gdi::emf {

// A text record as ExtTextOutA takes it: wide text in the ANSI code page a character at a time,
// a character's advance going with its first byte.
struct TextRecord {
    POINT at;
    UINT options;
    std::optional<RECT> rect;
    std::string text;
    std::vector<INT> dx; // empty when the record has no advances
};

// Nothing (reported) when the record is damaged.
std::optional<TextRecord> ReadTextRecord(Fields& f, uint32_t type);

} // namespace gdi::emf
