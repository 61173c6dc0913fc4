// The fixed effect presets of the styled text line, kept in the library's string table, and
// applying an effect or a colour set to a line.
#pragma once

#include <zqtext32/Export.h>
#include <zqtext32/TLine.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqtext32 {

// The twenty colours of a line: plane k's outline at 2k, its fill at 2k + 1.
using ColorSet = std::array<DColorItem, DTLine::kColors>;

// One preset: its name, the labels of its two percentages (an empty label disables that
// percentage) and its effect record {number, 1, 0, 0, 0, p1, p2, p3, p4}.
struct EffectPreset {
    std::string name;
    std::string horizontalLabel;
    std::string verticalLabel;
    tagEFFECT effect;
};

inline constexpr int kEffectPresetCount = 29;

// Every preset, in the order of its string (ids 1 to 29); a missing or unreadable string is
// left out.
ZQTEXT32_API std::vector<EffectPreset> EffectPresets();

// One preset string: "name:label 1:label 2:number p1 p2 p3 p4", leading blanks ignored, the
// numbers after the last colon in any C base. Nothing when it holds no colon or fewer than five
// numbers.
ZQTEXT32_API std::optional<EffectPreset> ParseEffectPreset(std::string_view text);

enum class BoldBorder { Off, On };
// Makes `effect` the line's effect, derives its further parameters (EffectDef) and sets every
// plane's outline width to 151 with a bold border, else to 1.
ZQTEXT32_API void ApplyEffect(DTLine& line, const tagEFFECT& effect, BoldBorder bold);

ZQTEXT32_API ColorSet LineColors(const DTLine& line);
ZQTEXT32_API void ApplyColorSet(DTLine& line, const ColorSet& colors);

} // namespace zqtext32
