// The Windows metafiles mftool writes, read by another program: libwmf's wmf2svg converts each
// without complaint, and its SVG holds every shape of the sample with its colour.
#include "RunTool.h"

#include <unistd.h>

namespace {

using tooltest::RunTool;

constexpr char kReader[] = "/usr/bin/wmf2svg";

class OutsideReaderTest : public tooltest::ToolFolderTest { };

// Runs wmf2svg on `wmf` in the folder; its status, its messages and the SVG.
tooltest::ToolRun ConvertToSvg(const std::filesystem::path& folder, const std::string& wmf, std::string& svg)
{
    const std::string command = std::string("cd '") + folder.string() + "' && " + kReader + " -o out.svg '"
        + wmf + "' > out.log 2>&1";
    tooltest::ToolRun run;
    run.status = WEXITSTATUS(std::system(command.c_str()));
    run.err = tooltest::ReadWhole(folder / "out.log");
    svg = tooltest::ReadWhole(folder / "out.svg");
    std::filesystem::remove(folder / "out.svg");
    std::filesystem::remove(folder / "out.log");
    return run;
}

TEST_F(OutsideReaderTest, Wmf2svgReadsEveryWindowsMetafileWeWrite)
{
    // The setup script installs libwmf-bin with the test packages; without it this check fails.
    ASSERT_EQ(access(kReader, X_OK), 0)
        << kReader << " is missing: install libwmf-bin (./make.sh installs it)";
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "convert", "sample.wmf", "plain.wmf", "--plain" }, m_folder).status, 0);
    // What the sample draws, as wmf2svg names it: lines, shapes with their fills, text, the bitmap.
    const char* expected[] = { "<line ", "stroke:red", "<polyline ", "<rect ", "fill:green", "<ellipse ",
        "fill:gold", "<polygon ", "fill:darkorange", ">Pravane</text>", "<image ", "fill:darkmagenta" };
    for (const char* wmf : { "sample.wmf", "plain.wmf" }) {
        SCOPED_TRACE(wmf);
        std::string svg;
        const auto run = ConvertToSvg(m_folder, wmf, svg);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* part : expected)
            EXPECT_NE(svg.find(part), std::string::npos) << part;
        // Two ellipses: the yellow one and the clipped purple one.
        EXPECT_NE(svg.find("<ellipse ", svg.find("<ellipse ") + 1), std::string::npos);
    }
}

TEST_F(OutsideReaderTest, AnImportedMetafileHasPolygonsInPlaceOfText)
{
    ASSERT_EQ(access(kReader, X_OK), 0)
        << kReader << " is missing: install libwmf-bin (./make.sh installs it)";
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "import", "sample.wmf", "imported.wmf" }, m_folder).status, 0);
    std::string before, after;
    ASSERT_EQ(ConvertToSvg(m_folder, "sample.wmf", before).status, 0);
    const auto run = ConvertToSvg(m_folder, "imported.wmf", after);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(before.find("</text>"), std::string::npos);
    EXPECT_EQ(after.find("</text>"), std::string::npos);
    EXPECT_EQ(after.find("<ellipse "), std::string::npos);
    // The shapes keep their colours as polygons; the bitmap stays a picture.
    for (const char* part : { "<polygon ", "fill:green", "fill:gold", "fill:darkorange", "<image " })
        EXPECT_NE(after.find(part), std::string::npos) << part;
}

} // namespace
