// A resource script parsed into resources in the platform's binary forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// A resource type or name: a 16-bit id, or (when `name` is not empty) an upper-case name.
struct ResourceId {
    uint16_t id = 0;
    std::string name;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::vector<uint8_t> data;
};

struct ParseResult {
    std::vector<Resource> resources;
    std::string error; // the first error, "file:line: message"; empty on success
};

// Statements understood: STRINGTABLE, DIALOG and DIALOGEX, MENU and MENUEX, TOOLBAR, and
// ICON, CURSOR, BITMAP and RCDATA that take a file beside the script; #define and #include give
// ids names, and style expressions may use the standard constants.
ParseResult ParseScript(const std::string& path);

} // namespace rescomp
