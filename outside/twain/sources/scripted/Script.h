// The scripted test source's script, `scripted.txt` beside the module. One directive a line,
// '#' starts a comment:
//   product NAME...        a device; a name of 34 characters or more fills all 34 bytes of the
//                          ProductName, with no terminator
//   listing N...           how many devices show at the first, second ... listing; the last
//                          number holds from then on (default: all)
//   image W H BITS PATTERN an image to transfer; BITS 1, 8 or 24; PATTERN ramp, checker, solid
//   cancel K               the transfer of image K (from 1) is cancelled
//   fail K CC              the first transfer of image K fails with condition code CC
//   lie K                  image K's header claims twice the rows its block holds
//   cap CAP TYPE VALUE [enum]
//                          what the source reports for capability CAP (numbers as in C), as a
//                          one-value container, or an enumeration of that one value
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scripted {

enum class Pattern { Ramp, Checker, Solid };

struct ScriptImage {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bits = 24;
    Pattern pattern = Pattern::Ramp;
};

struct ScriptCap {
    uint16_t cap = 0;
    uint16_t itemType = 0;
    uint32_t value = 0;
    bool enumeration = false;
};

struct Script {
    std::vector<std::string> products;
    std::vector<int> listing;
    std::vector<ScriptImage> images;
    int cancelAt = 0;
    int failAt = 0;
    uint16_t failCondition = 0;
    int lieAt = 0;
    std::vector<ScriptCap> caps;

    // The devices shown at listing number `listingIndex` (from 0).
    size_t ShownAt(size_t listingIndex) const;
    const ScriptCap* FindCap(uint16_t cap) const;
};

// The script in `text`; lines it does not understand are skipped.
Script ParseScript(const std::string& text);

} // namespace scripted
