// A file of each kind the tools read, made in a test's folder as a user would make them: the
// inputs of the tests that run every reading or writing command.
#pragma once

#include "PixelBmp.h"
#include "RunTool.h"

#include <fstream>

namespace tooltest {

// pixel.bmp and other.bmp, text.txt, script.txt (a replay), table.csv, words.txt and sample.mdb,
// and from them doc.doc, catalog.doc, form.doc, note.doc, chart.doc, picture.wmf, pixel.item,
// colors.lib and user.dct. Fails the test when a tool cannot make its file.
inline void MakeSampleInputs(const std::filesystem::path& folder)
{
    for (const char* name : { "pixel.bmp", "other.bmp" })
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(kPixelBmp), sizeof kPixelBmp);
    std::ofstream(folder / "text.txt") << "A private note.\n";
    std::ofstream(folder / "script.txt") << "type more\n";
    std::ofstream(folder / "table.csv") << ",North,South\nQ1,10,20\nQ2,30,40\n";
    std::ofstream(folder / "words.txt") << "apple\nbanana\ncherry\n";
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", folder / "sample.mdb");
    const std::vector<std::vector<std::string>> makers = {
        { "wordtool", "import", "text.txt", "doc.doc" },
        { "querytool", "sample", "catalog.doc" },
        { "formtool", "sample", "form.doc" },
        { "embedtool", "new", "--note", "text", "note.doc" },
        { "mftool", "sample", "picture.wmf" },
        { "itemtool", "import", "--type", "2", "pixel.bmp", "pixel.item" },
        { "charttool", "create", "chart.doc" },
        { "colorlib", "write", "colors.lib", "#102030" },
        { "spelltool", "add", "user.dct", "cats" },
    };
    for (const auto& maker : makers) {
        const auto run = RunTool(maker[0], { maker.begin() + 1, maker.end() }, folder);
        ASSERT_EQ(run.status, 0) << maker[0] << ": " << run.err;
    }
}

} // namespace tooltest
