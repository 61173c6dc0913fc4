// The text records of enhanced metafiles, read for playing or for adding to a path.
#pragma once

#include "EmfFields.h"
#include "TextString.h"

#include <optional>
#include <string>
#include <vector>

namespace gdi::emf {

// A text record as ExtTextOutA or ExtTextOutW takes it.
struct TextRecord {
    POINT at;
    UINT options;
    std::optional<RECT> rect;
    std::string bytes; // EXTTEXTOUTA
    std::u16string units; // EXTTEXTOUTW
    bool wide;
    std::vector<INT> dx; // one per byte or unit; empty when the record has no advances

    TextString Text() const { return wide ? TextString(units) : TextString(bytes); }
};

// Nothing (reported) when the record is damaged.
std::optional<TextRecord> ReadTextRecord(EmfFields& f, uint32_t type);

} // namespace gdi::emf
