// A stored text line's checked fields (its lengths, its colour count, its scale and each colour's
// name length) set to the swept values: each copy is refused, or reads as it is stored, and what
// `tlinetool dump` refuses it says so.
#include "RunTool.h"
#include "StoredTextLine.h"

#include <testkit/SweptValues.h>

#include <classlib/Exceptions.h>

#include <cstring>
#include <fstream>
#include <optional>

namespace {

using tooltest::RunTool;

class StoredLineSweepTest : public tooltest::ToolFolderTest { };

// The line's archive form saved again, or nothing when reading refuses it or leaves bytes after
// it, as `tlinetool dump` reads it.
std::optional<std::string> ReadAndStoreAgain(std::string bytes)
{
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    DTLine line;
    try {
        CArchive ar(&file, CArchive::load);
        line.Serialize(ar);
        BYTE next = 0;
        if (ar.Read(&next, 1) != 0)
            return std::nullopt;
    } catch (CException* e) {
        e->Delete();
        return std::nullopt;
    }
    return tooltest::StoredForm(line);
}

struct LineField {
    std::string what;
    size_t offset;
    size_t width;
    bool meaningful(int64_t value) const { return what == "scale" && value >= 1 && value <= 100000; }
};

// The fields of a line of five characters whose colours' library names are shorter than 255.
std::vector<LineField> LineFields(const std::string& bytes)
{
    const size_t text = 5;
    std::vector<LineField> fields { { "text length", 4, 4 }, { "text's own length", 8, 1 },
        { "scale", 85 + text, 4 }, { "colour count", 125 + text, 4 } };
    size_t at = 129 + text;
    for (size_t color = 0; color < DTLine::kColors; ++color) {
        fields.push_back({ "colour " + std::to_string(color) + "'s name length", at + 8, 1 });
        at += 9 + static_cast<unsigned char>(bytes[at + 8]);
    }
    return fields;
}

TEST_F(StoredLineSweepTest, EveryCheckedFieldIsRefusedOrReadsAsStored)
{
    const std::string whole = tooltest::StoredLine("Hello", [](DTLine& line) {
        line.m_effect.nEffect = 11;
        line.SetPlaneColor(1, 1, 0x0000FF);
    });
    ASSERT_EQ(ReadAndStoreAgain(whole), whole);
    size_t cases = 0;
    size_t refused = 0;
    for (const LineField& field : LineFields(whole)) {
        uint32_t held = 0;
        std::memcpy(&held, whole.data() + field.offset, field.width);
        for (const uint32_t value : testkit::SweptValuesOfWidth(held, field.width)) {
            SCOPED_TRACE(field.what + " set to " + std::to_string(value));
            std::string copy = whole;
            std::memcpy(copy.data() + field.offset, &value, field.width);
            ++cases;
            const std::optional<std::string> again = ReadAndStoreAgain(copy);
            if (!again) {
                ++refused;
                continue;
            }
            // Read, it is the line the file holds: saved again it is the same bytes.
            EXPECT_TRUE(field.meaningful(static_cast<int32_t>(value)));
            EXPECT_EQ(*again, copy);
        }
    }
    EXPECT_EQ(cases, 123u);
    EXPECT_EQ(refused, cases - 4); // the scales 1, 4, 9 and 255 are lines
}

// Of tlinetool's commands only dump reads a stored line; it refuses a damaged one with its reason.
TEST_F(StoredLineSweepTest, EveryReadingCommandRefusesADamagedLine)
{
    EXPECT_EQ(tooltest::CommandsOfHelp("tlinetool", m_folder),
        (std::set<std::string> { "dump", "presets", "render", "sheet" }));

    std::string counted = tooltest::StoredLine("Hello");
    counted[130] = 19; // the colour count one down
    std::ofstream(m_folder / "counted.dtl", std::ios::binary) << counted;
    std::ofstream(m_folder / "longer.dtl", std::ios::binary) << tooltest::StoredLine("Hello") << "DTLN";
    for (const auto& [file, reason] : { std::pair { "counted.dtl", "a length or count disagrees" },
             std::pair { "longer.dtl", "bytes follow the line" } }) {
        const auto run = RunTool("tlinetool", { "dump", file }, m_folder);
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_EQ(run.out, "") << file;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
}

} // namespace
