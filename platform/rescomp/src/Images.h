// Icons and cursors from .ico and .cur files, and toolbar button layouts.
#pragma once

#include "Reader.h"

namespace rescomp {

// Splits an .ico or .cur file into one image resource per picture (numbered from `nextImageId`
// on) and the group directory named `name` that lists them. An error message on failure.
std::string AddIconOrCursor(const std::vector<uint8_t>& file, bool cursor, const ResourceId& name,
    uint16_t& nextImageId, std::vector<Resource>& out);

// TOOLBAR width, height BEGIN BUTTON id | SEPARATOR … END, as the toolbar resource form.
std::optional<std::vector<uint8_t>> ParseToolbar(Reader& reader);

} // namespace rescomp
