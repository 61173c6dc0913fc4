// Metafiles we write, drawn by outside programs and compared with our own drawing of them:
// Inkscape and LibreOffice Draw draw both kinds, libwmf's wmf2gd the Windows kind. Each program
// runs once over all the files (wmf2gd once a file), under a timeout, in the test's folder.
#pragma once

#include "RunTool.h"

#include <pravane/gdi/Rects.h>
#include <testkit/Pictures.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tooltest {

enum class OutsideReader { Inkscape, LibreOffice, Wmf2gd };

inline const char* NameOf(OutsideReader reader)
{
    switch (reader) {
    case OutsideReader::Inkscape:
        return "inkscape";
    case OutsideReader::LibreOffice:
        return "libreoffice";
    case OutsideReader::Wmf2gd:
        return "wmf2gd";
    }
    return "";
}

// How the ink of two drawings compares.
struct InkLikeness {
    double overlap = 0; // the share of inked cells that match, 0..1
    double aspectRatio = 0; // width / height of the other drawing's box of ink over that of ours
};

// How an outside drawing of a file compares with ours.
struct OutsideComparison {
    std::string file;
    OutsideReader reader {};
    std::string problem; // why there was nothing to compare; empty when compared
    InkLikeness likeness;
};

// Ink: a pixel clearly darker or more coloured than white.
inline bool IsInk(uint32_t pixel)
{
    return 765 - int(pixel & 0xFF) - int(pixel >> 8 & 0xFF) - int(pixel >> 16 & 0xFF) > 120;
}

// The ink of two drawings of one size compared where it lies, nothing moved or scaled, so that a
// drawing placed off its page shows: both are cut into cells of 4 x 4 pixels, a cell inked when
// any of its pixels is, and the cells inked in both are counted against those inked in either
// (intersection over union). 0 when the sizes differ or neither has ink.
inline double InkOverlapInPlace(const testkit::Picture& ours, const testkit::Picture& theirs)
{
    constexpr LONG kCell = 4;
    if (ours.Width() != theirs.Width() || ours.Height() != theirs.Height())
        return 0;
    const LONG columns = (ours.Width() + kCell - 1) / kCell, rows = (ours.Height() + kCell - 1) / kCell;
    auto cells = [&](const testkit::Picture& picture) {
        std::vector<char> inked(size_t(columns) * rows);
        for (LONG y = 0; y < picture.Height(); ++y)
            for (LONG x = 0; x < picture.Width(); ++x)
                if (IsInk(picture.At(x, y)))
                    inked[size_t(y / kCell) * columns + x / kCell] = 1;
        return inked;
    };
    const std::vector<char> a = cells(ours), b = cells(theirs);
    long both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / either : 0;
}

// The box of a drawing's ink; none for a blank drawing.
inline std::optional<RECT> InkBox(const testkit::Picture& picture)
{
    RECT box { picture.Width(), picture.Height(), 0, 0 };
    for (LONG y = 0; y < picture.Height(); ++y)
        for (LONG x = 0; x < picture.Width(); ++x)
            if (IsInk(picture.At(x, y)))
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1) };
    return box.right > box.left ? std::optional(box) : std::nullopt;
}

// The ink of two drawings compared where it
// lies within each drawing's box of ink, so that the programs' margins and scales do not count:
// both boxes are cut into the same grid, and a cell inked in one drawing matches when the other
// has ink in that cell or a neighbour. A blank drawing matches nothing: every file compared
// draws something.
inline InkLikeness CompareInk(const testkit::Picture& ours, const testkit::Picture& theirs)
{
    using Box = RECT;
    const auto oursBox = InkBox(ours), theirsBox = InkBox(theirs);
    if (!oursBox || !theirsBox)
        return {};
    constexpr int kColumns = 48;
    auto aspectOf = [](const Box& box) { return double(gdi::Width(box)) / gdi::Height(box); };
    const double aspect = aspectOf(*oursBox);
    const int rows = std::clamp(int(kColumns / aspect + 0.5), 4, 2 * kColumns);
    auto grid = [&](const testkit::Picture& picture, const Box& box) {
        std::vector<char> cells(size_t(kColumns) * rows);
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x)
                if (IsInk(picture.At(x, y)))
                    cells[size_t((y - box.top) * rows / gdi::Height(box)) * kColumns
                        + (x - box.left) * kColumns / gdi::Width(box)]
                        = 1;
        return cells;
    };
    const std::vector<char> a = grid(ours, *oursBox), b = grid(theirs, *theirsBox);
    long inked = 0, matched = 0;
    for (const auto& [one, other] : { std::pair(&a, &b), std::pair(&b, &a) }) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (!(*one)[size_t(row) * kColumns + column])
                    continue;
                ++inked;
                bool near = false;
                for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1) && !near; ++r)
                    for (int c = std::max(0, column - 1); c <= std::min(kColumns - 1, column + 1); ++c)
                        near = near || (*other)[size_t(r) * kColumns + c];
                matched += near;
            }
        }
    }
    return { double(matched) / inked, aspectOf(*theirsBox) / aspect };
}

// Draws each metafile (by name, in `folder`, each with a stem of its own) with mftool and with
// every outside reader of its kind, and compares the drawings. The readers must be installed (the
// setup script installs them with the test packages); one that is missing or fails to draw a file
// gives a comparison with the problem said.
inline std::vector<OutsideComparison> CompareOutsidePlayback(
    const std::filesystem::path& folder, const std::vector<std::string>& files)
{
    constexpr int kWidth = 400;
    auto isWindows = [](const std::string& file) {
        std::string extension = std::filesystem::path(file).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        return extension == ".wmf";
    };
    auto run = [&](const std::string& command, const char* log) {
        const std::string line
            = "cd '" + folder.string() + "' && timeout 300 " + command + " > " + log + " 2>&1";
        return std::system(line.c_str()) == 0;
    };
    std::string all;
    for (const std::string& file : files)
        all += " '" + file + "'";
    for (const OutsideReader reader :
        { OutsideReader::Inkscape, OutsideReader::LibreOffice, OutsideReader::Wmf2gd })
        std::filesystem::create_directory(folder / NameOf(reader));
    // Inkscape writes each drawing beside its file, LibreOffice into the folder it is given; each
    // gets a profile of its own so that no user's settings or running instance take part.
    run("env HOME=inkscape-home inkscape" + all + " --export-type=png --export-width="
            + std::to_string(kWidth) + " --export-background=white --export-background-opacity=1",
        "inkscape.log");
    run("soffice -env:UserInstallation=file://" + (folder / "libreoffice-profile").string()
            + " --headless --convert-to png --outdir libreoffice" + all,
        "libreoffice.log");
    std::vector<OutsideComparison> comparisons;
    for (const std::string& file : files) {
        const std::string stem = std::filesystem::path(file).stem().string();
        if (std::filesystem::exists(folder / (stem + ".png")))
            std::filesystem::rename(folder / (stem + ".png"), folder / "inkscape" / (stem + ".png"));
        if (isWindows(file))
            run("wmf2gd --maxwidth=" + std::to_string(kWidth) + " --maxpect -t png -o 'wmf2gd/" + stem
                    + ".png' '" + file + "'",
                "wmf2gd.log");
        const auto ours = RunTool(
            "mftool", { "render", file, "ours-" + stem + ".png", "--width", std::to_string(kWidth) }, folder);
        const auto oursPicture = testkit::ReadPicture((folder / ("ours-" + stem + ".png")).string());
        for (const OutsideReader reader :
            { OutsideReader::Inkscape, OutsideReader::LibreOffice, OutsideReader::Wmf2gd }) {
            if (reader == OutsideReader::Wmf2gd && !isWindows(file))
                continue;
            OutsideComparison& c = comparisons.emplace_back();
            c.file = file;
            c.reader = reader;
            const auto theirs = testkit::ReadPicture((folder / NameOf(reader) / (stem + ".png")).string());
            if (!oursPicture)
                c.problem = "mftool did not draw it: " + ours.err;
            else if (!theirs)
                c.problem = std::string(NameOf(reader)) + " did not draw it (is it installed?): "
                    + testkit::ReadWhole(folder / (std::string(NameOf(reader)) + ".log")).substr(0, 400);
            if (!c.problem.empty())
                continue;
            c.likeness = CompareInk(*oursPicture, *theirs);
        }
    }
    return comparisons;
}

} // namespace tooltest
