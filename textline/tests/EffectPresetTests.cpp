// The effect presets from the library's strings, their parsing, and applying an effect.
#include <zqtext32/EffectPresets.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct PresetRow {
    const char* name;
    const char* horizontal;
    const char* vertical;
    int number, p1, p2;
};

TEST(EffectPresets, EveryPresetIsThereInOrderWithItsValues)
{
    const PresetRow rows[] = {
        { "Plain", "", "", 0, 0, 0 },
        { "Shadow Right-Back", "Shift light horizontally", "Shift light vertically", 41, 50, 50 },
        { "Shadow Left-Back", "Shift light horizontally", "Shift light vertically", 41, -50, 50 },
        { "Shadow Right-Forward", "Shift light horizontally", "Shift light vertically", 41, 50, -50 },
        { "Shadow Left-Forward", "Shift light horizontally", "Shift light vertically", 41, -50, -50 },
        { "One Layer Right", "Shift layer horizontally", "Shift layer vertically", 2, 50, 50 },
        { "One Layer Left", "Shift layer horizontally", "Shift layer vertically", 2, -50, 50 },
        { "Two Layer Right", "Shift layers horizontally", "Shift layers vertically", 9, 50, 50 },
        { "Two Layer Left", "Shift layers horizontally", "Shift layers vertically", 9, -50, 50 },
        { "Rotate Right", "Rotate angle", "", 33, 50, 0 },
        { "Rotate Left", "Rotate angle", "", 33, -50, 0 },
        { "Vertical Bottom-to-top", "Rotate angle", "", 33, 100, 0 },
        { "Vertical Top-to-bottom", "Rotate angle", "", 33, -100, 0 },
        { "Slant Right", "Slant grade", "", 44, 50, 0 },
        { "Slant Left", "Slant grade", "", 44, -50, 0 },
        { "Depth Right", "Shift horizontally", "Shift vertically", 5, 50, 50 },
        { "Depth Left", "Shift horizontally", "Shift vertically", 5, -50, 50 },
        { "Cube Right", "Shift horizontally", "Shift vertically", 7, 50, 50 },
        { "Cube Left", "Shift horizontally", "Shift vertically", 7, -50, 50 },
        { "One Layer Diffusion", "Diffusion grade", "", 72, 0, 0 },
        { "Two Layer Diffusion", "Diffusion grade", "", 79, 0, 0 },
        { "Duplicate Top", "Shift horizontally", "Shift vertically", 96, 80, 80 },
        { "Duplicate Top Small", "Shift horizontally", "Shift vertically", 86, 90, 90 },
        { "Duplicate Bottom", "Shift horizontally", "Shift vertically", 96, -80, -80 },
        { "Duplicate Bottom Small", "Shift horizontally", "Shift vertically", 86, -90, -90 },
        { "Perspective Top", "Shift horizontally", "Shift vertically", 98, 80, 80 },
        { "Perspective Top Small", "Shift horizontally", "Shift vertically", 88, 90, 90 },
        { "Perspective Bottom", "Shift horizontally", "Shift vertically", 98, -80, -80 },
        { "Perspective Bottom Small", "Shift horizontally", "Shift vertically", 88, -90, -90 },
    };
    const std::vector<zqtext32::EffectPreset> presets = zqtext32::EffectPresets();
    ASSERT_EQ(presets.size(), std::size(rows));
    for (size_t i = 0; i < presets.size(); ++i) {
        const zqtext32::EffectPreset& preset = presets[i];
        const PresetRow& row = rows[i];
        EXPECT_EQ(preset.name, row.name);
        EXPECT_EQ(preset.horizontalLabel, row.horizontal) << row.name;
        EXPECT_EQ(preset.verticalLabel, row.vertical) << row.name;
        const tagEFFECT want { row.number, { 1, 0, 0, 0 }, row.p1, row.p2, 0, 0 };
        EXPECT_EQ(std::memcmp(&preset.effect, &want, sizeof want), 0) << row.name;
    }
}

TEST(EffectPresets, StringsAreReadFromTheirLastColonInAnyBase)
{
    struct Case {
        const char* text;
        const char* name; // nullptr: not a preset
        const char* horizontal;
        const char* vertical;
        int number, p1, p4;
    };
    const Case cases[] = {
        { "  \tLean:Grade::44 -5 0 0 0", "Lean", "Grade", "", 44, -5, 0 },
        { "Hex:a:b:0x21 010 0 0 -0x10", "Hex", "a", "b", 33, 8, -16 },
        { "Short:8 1 2 3 4", "Short", "", "", 8, 1, 4 },
        { "Extra:a:b:c:1 2 3 4 5", "Extra", "a", "b", 1, 2, 5 },
        { "No colon 1 2 3 4 5", nullptr, nullptr, nullptr, 0, 0, 0 },
        { "Four:a:b:1 2 3 4", nullptr, nullptr, nullptr, 0, 0, 0 },
        { "Huge:a:b:1 2 3 4 99999999999", nullptr, nullptr, nullptr, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const std::optional<zqtext32::EffectPreset> preset = zqtext32::ParseEffectPreset(c.text);
        ASSERT_EQ(preset.has_value(), c.name != nullptr) << c.text;
        if (!preset)
            continue;
        EXPECT_EQ(preset->name, c.name);
        EXPECT_EQ(preset->horizontalLabel, c.horizontal) << c.text;
        EXPECT_EQ(preset->verticalLabel, c.vertical) << c.text;
        EXPECT_EQ(preset->effect.nEffect, c.number) << c.text;
        EXPECT_EQ(preset->effect.nParam1, c.p1) << c.text;
        EXPECT_EQ(preset->effect.nParam4, c.p4) << c.text;
    }
}

TEST(EffectPresets, ApplyingAnEffectDerivesItsParametersAndSetsTheBorder)
{
    DTLine line("Ab");
    const zqtext32::EffectPreset shadow = zqtext32::EffectPresets().at(2); // Shadow Left-Back
    zqtext32::ApplyEffect(line, shadow.effect, zqtext32::BoldBorder::On);
    EXPECT_EQ(line.m_effect.nEffect, 41);
    EXPECT_EQ(line.m_effect.nParam1, -50);
    EXPECT_EQ(line.m_effect.nParam2, 50);
    // The same as the line derives for itself.
    DTLine derived("Ab");
    derived.m_effect = shadow.effect;
    derived.EffectDef();
    EXPECT_EQ(line.m_effect.nParam3, derived.m_effect.nParam3);
    for (WORD width : line.m_aWidths)
        EXPECT_EQ(width, 151);
    zqtext32::ApplyEffect(line, zqtext32::EffectPresets().at(0).effect, zqtext32::BoldBorder::Off);
    EXPECT_EQ(line.m_effect.nEffect, 0);
    for (WORD width : line.m_aWidths)
        EXPECT_EQ(width, 1);
}

} // namespace
