// The effect presets from the library's string table, and applying effects and colour sets.
#include <zqtext32/EffectPresets.h>

#include "EffectText.h"
#include "LibraryIds.h"
#include "LibraryModule.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace textline {

std::vector<int32_t> ReadIntegers(std::string_view text, size_t count, int base)
{
    std::vector<int32_t> values;
    const std::string copy(text); // strtol needs the terminator
    const char* at = copy.c_str();
    while (values.size() < count) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(at, &end, base);
        if (end == at || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            break;
        values.push_back(static_cast<int32_t>(value));
        at = end;
    }
    return values;
}

} // namespace textline

namespace zqtext32 {

namespace {

// The outline width of every plane with and without a bold border, in 1/10000 of the shorter
// side of the drawing rectangle.
constexpr WORD kBoldWidth = 151;
constexpr WORD kPlainWidth = 1;

} // namespace

std::optional<EffectPreset> ParseEffectPreset(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    const size_t first = text.find(':');
    const size_t last = text.rfind(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::vector<int32_t> numbers = textline::ReadIntegers(text.substr(last + 1), 5, 0);
    if (numbers.size() < 5)
        return std::nullopt;

    EffectPreset preset {};
    preset.name = text.substr(0, first);
    // The labels are the fields between the name and the numbers; a missing one is empty.
    if (last > first) {
        const std::string_view labels = text.substr(first + 1, last - first - 1);
        const size_t split = labels.find(':');
        preset.horizontalLabel = labels.substr(0, split);
        if (split != std::string_view::npos)
            preset.verticalLabel = labels.substr(split + 1, labels.find(':', split + 1) - split - 1);
    }
    preset.effect = tagEFFECT { numbers[0], { 1, 0, 0, 0 }, numbers[1], numbers[2], numbers[3], numbers[4] };
    return preset;
}

std::vector<EffectPreset> EffectPresets()
{
    std::vector<EffectPreset> presets;
    for (UINT id = IDS_TLINE_PRESET_FIRST; id < IDS_TLINE_PRESET_FIRST + kEffectPresetCount; ++id)
        if (std::optional<EffectPreset> preset = ParseEffectPreset(textline::g_module.Text(id)))
            presets.push_back(std::move(*preset));
    return presets;
}

void ApplyEffect(DTLine& line, const tagEFFECT& effect, BoldBorder bold)
{
    line.m_effect = effect;
    line.EffectDef();
    line.m_aWidths.fill(bold == BoldBorder::On ? kBoldWidth : kPlainWidth);
}

ColorSet LineColors(const DTLine& line)
{
    return line.m_aColors;
}

void ApplyColorSet(DTLine& line, const ColorSet& colors)
{
    line.m_aColors = colors;
}

} // namespace zqtext32
