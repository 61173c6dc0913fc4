// The DIB operations by name: numbers first, then the pictures they read, then the picture
// written (none for the histogram, which is printed).
#include "Operations.h"

#include "ToolPictures.h"

#include <jvimage32/ImageOps.h>

#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace imagetool {

namespace {

using Pictures = std::span<kernel::GlobalMemory>;

// RunOperation works from one row of the table: it checks the operand count against numbers,
// pictures and writes, parses the numbers, reads the pictures and then calls run. The usage text
// is made from the same row, so the operand names and the counts must be changed together.
struct Operation {
    std::string_view name;
    // Names are separated by single spaces with those of the numbers first, because NumberName
    // finds a name by counting spaces.
    std::string_view operands; // in usage form
    std::string_view does;
    // At most 6, the size of the array RunOperation parses into; crop uses all six.
    int numbers; // before the pictures
    // When true, a number with a fraction or outside the range of int is refused, which keeps the
    // cast in Int exact.
    bool wholeNumbers;
    int pictures; // read: IN, or FIRST and IN
    bool writes; // OUT follows
    // The operation's code; `result` takes the picture to write.
    int (*run)(const double* numbers, Pictures pictures, kernel::GlobalMemory& result);
    // The range of its numbers, where the library would take a number past it for the nearest
    // end and make a picture nobody asked for.
    int least = INT_MIN;
    // One range serves all the numbers of a row, so a row whose numbers need different ranges
    // can't state them here.
    int most = INT_MAX;
};

// Converting a double that doesn't fit an int is undefined, so this is only for rows with
// wholeNumbers set, whose values RunOperation has checked.
int Int(double value)
{
    return static_cast<int>(value);
}

// A new picture from a conversion, or its code.
int Made(HGLOBAL made, int error, kernel::GlobalMemory& result)
{
    // The handle decides success: the error code is looked at only when no picture was made.
    result = kernel::GlobalMemory(made);
    return made ? 0 : error;
}

constexpr Operation kOperations[] = {
    { "stretch", "WIDTH HEIGHT IN OUT", "IN resized to WIDTH x HEIGHT", 2, true, 1, true,
        [](const double* n, Pictures p, kernel::GlobalMemory& result) {
            int error = 0;
            const HGLOBAL made = StretchDIB(p[0].Get(), Int(n[0]), Int(n[1]), &error);
            return Made(made, error, result);
        } },
    { "crop", "LEFT TOP RIGHT BOTTOM WIDTH HEIGHT IN OUT",
        "the area (right and bottom exclusive) resized to WIDTH x HEIGHT, 0 0 for its own size", 6, true, 1,
        true,
        [](const double* n, Pictures p, kernel::GlobalMemory& result) {
            // The operands come in RECT's own order, so the first four numbers fill it directly
            // and the last two are the size.
            const RECT area { Int(n[0]), Int(n[1]), Int(n[2]), Int(n[3]) };
            int error = 0;
            const HGLOBAL made = CropDIB(p[0].Get(), &area, Int(n[4]), Int(n[5]), &error);
            return Made(made, error, result);
        } },
    { "rotate", "DEGREES IN OUT", "IN turned counter-clockwise onto a white picture just large enough", 1,
        false, 1, true,
        [](const double* n, Pictures p, kernel::GlobalMemory& result) {
            int error = 0;
            // The library takes radians: 90 degrees becomes 90 * pi / 180, about 1.571. The number
            // isn't passed through Int, so 0.5 degrees keeps its fraction.
            const HGLOBAL made = MakeaRotateImage(p[0].Get(), n[0] * std::numbers::pi / 180.0, &error);
            return Made(made, error, result);
        } },
    { "convert", "IN OUT", "a picture with a palette to 24 bits, one without to 256 colours", 0, true, 1,
        true,
        [](const double*, Pictures p, kernel::GlobalMemory& result) {
            int error = 0;
            const HGLOBAL made = ConvertDIB(p[0].Get(), &error);
            return Made(made, error, result);
        } },
    { "reduce", "COLORS IN OUT", "IN in 8 bits with COLORS (1 to 256) colours, dithered", 1, true, 1, true,
        [](const double* n, Pictures p, kernel::GlobalMemory& result) {
            int error = 0;
            const HGLOBAL made = Makea8BitImage(p[0].Get(), Int(n[0]), &error);
            return Made(made, error, result);
        },
        1, 256 },
    { "match", "FIRST IN OUT", "IN in the palette and depth of FIRST", 0, true, 2, true,
        [](const double*, Pictures p, kernel::GlobalMemory& result) {
            // MatchUp gives back a code and no new picture: IN itself is changed, then moved into
            // the result. That is why Made isn't used here. On a failure code the moved picture is
            // dropped, since RunOperation leaves before writing.
            const int code = MatchUp(p[0].Get(), p[1].Get(), static_cast<HGLOBAL>(nullptr));
            result = std::move(p[1]);
            return code;
        } },
    { "histogram", "IN", "the counts of an 8-bit picture's indices, \"INDEX COUNT\" for each used", 0, true,
        1, false, nullptr },
};

// The match is exact, case included. The pointer is into the constant table, so it stays valid for
// the whole run; null means the name is unknown.
const Operation* FindOperation(std::string_view name)
{
    for (const Operation& operation : kOperations) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

int PrintHistogram(tools::CommandLine& cli, HGLOBAL dib)
{
    // One counter for each value an 8-bit index can have, zeroed first.
    std::array<DWORD, 256> counts {};
    int error = 0;
    // Success is a return of exactly 256; with another result the counts aren't printed.
    if (CalcHisto(dib, counts.data(), nullptr, &error) != 256)
        return cli.Fail("histogram failed: " + tools::PictureCodeText(error)
            + (error == -50 ? "; it needs an 8-bit picture (op reduce 256 first)" : ""));
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i])
            cli.Print("%zu %lu\n", i, static_cast<unsigned long>(counts[i]));
    }
    return cli.Finish(0);
}

// The name the usage gives the operation's number `index` ("COLORS").
std::string NumberName(const Operation& operation, int index)
{
    // For "WIDTH HEIGHT IN OUT" and index 1, the loop drops "WIDTH " and the cut at the next space
    // leaves "HEIGHT".
    std::string_view names = operation.operands;
    for (int i = 0; i < index; ++i)
        names.remove_prefix(names.find(' ') + 1);
    return std::string(names.substr(0, names.find(' ')));
}

} // namespace

std::string OperationsUsage()
{
    std::string usage;
    for (const Operation& operation : kOperations)
        usage += "  " + std::string(operation.name) + " " + std::string(operation.operands) + ": "
            + std::string(operation.does) + "\n";
    return usage;
}

int RunOperation(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc < 3)
        return cli.WrongUsage("op takes NAME and its operands");
    const Operation* operation = FindOperation(argv[2]);
    if (!operation)
        return cli.WrongUsage(std::string("no operation is called ") + argv[2]);
    // The check for argc below 3 above keeps this subtraction from going negative; with nothing
    // after the name the span is empty.
    const std::span<char*> operands(argv + 3, static_cast<size_t>(argc - 3));
    // For crop this is 6 + 1 + 1 = 8 operands, for histogram 0 + 1 + 0 = 1. The indexing and
    // operands.back() below rely on this exact count.
    if (operands.size()
        != static_cast<size_t>(operation->numbers + operation->pictures + (operation->writes ? 1 : 0)))
        return cli.WrongUsage(std::string(operation->name) + " takes " + std::string(operation->operands));
    std::array<double, 6> numbers {};
    for (int i = 0; i < operation->numbers; ++i) {
        const std::optional<double> number = Number(operands[static_cast<size_t>(i)]);
        // The bounds matter as well as the fraction: 3000000000 has no fraction but is past
        // INT_MAX, so it is refused before Int could cast it.
        const bool whole
            = number && *number == std::trunc(*number) && *number >= INT_MIN && *number <= INT_MAX;
        if (!number || (operation->wholeNumbers && !whole))
            return cli.WrongUsage(std::string(operands[static_cast<size_t>(i)])
                + (operation->wholeNumbers ? " is not a whole number" : " is not a number"));
        // "reduce 300 IN OUT" ends here with "COLORS is 1 to 256, not 300".
        if (*number < operation->least || *number > operation->most)
            return cli.WrongUsage(NumberName(*operation, i) + " is " + std::to_string(operation->least)
                + " to " + std::to_string(operation->most) + ", not " + operands[static_cast<size_t>(i)]);
        numbers[static_cast<size_t>(i)] = *number;
    }
    // The output name is checked before a picture is read, so a bad one is refused early. Without
    // the test on writes, the last operand of histogram, its IN, would be taken for an output.
    if (operation->writes) {
        const auto first = operands.begin() + operation->numbers;
        const std::vector<std::string> inputs(first, first + operation->pictures);
        if (const std::string why = tools::WhyNotAnOutput(operands.back(), inputs, WrittenPicture());
            !why.empty())
            return cli.WrongUsage(why);
    }
    std::vector<kernel::GlobalMemory> pictures;
    tools::PicturesLeftOut leftOut;
    // Pictures are read in operand order, so for match p[0] is FIRST and p[1] is IN. The first one
    // that can't be read ends the command with the status ReadPicture set.
    for (int i = 0; i < operation->pictures; ++i) {
        int status = 0;
        pictures.push_back(
            ReadPicture(cli, operands[static_cast<size_t>(operation->numbers + i)], status, leftOut));
        if (!pictures.back())
            return status;
    }
    // A null run marks the operation that prints instead of making a picture. This must come
    // before the call through run below.
    if (!operation->run)
        return leftOut.Said(
            cli, PrintHistogram(cli, pictures[0].Get()), tools::PicturesLeftOut::Outcome::Counted);
    kernel::GlobalMemory result;
    // A code other than 0 is a failure, and since the write comes after it, OUT is then left
    // alone.
    if (const int code = operation->run(numbers.data(), pictures, result))
        return cli.Fail(std::string(operation->name) + " failed: " + tools::PictureCodeText(code));
    return leftOut.Said(cli, WritePicture(cli, result.Get(), operands.back()));
}

} // namespace imagetool
