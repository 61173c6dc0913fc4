// itemtool: media library items for people and tests.
//   itemtool import --type N PICTURE OUT             an item file of library type N
//   itemtool info ITEM                               its thumbnail, type, content and fingerprint
//   itemtool draw ITEM OUT.png [--size WxH] [--thumbnail]
//   itemtool export ITEM OUT                         the content as EMF, BMP or GIF
//   itemtool thumb --type N PICTURE... --out DIR     the thumbnails an import makes, as BMP files
//   itemtool browse --type N [--library NAME] [--size WxH] OUT.png   the library window
//   itemtool libraries                               each type's folder, libraries and their items
#include "Browse.h"
#include "ItemFiles.h"
#include "VectorExport.h"

#include <tools/ClassFileOutput.h>
#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/MetafileLosses.h>
#include <tools/PictureCanvas.h>
#include <tools/OutputCheck.h>

#include <dib/Dib.h>

#include <win32/GdiMetafiles.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using itemtool::DescribeDib;

// Turns a command line into work on library items: main picks the command, and the three that need
// a library type go through Typed, which gathers their options first. Import and Thumb build items
// from pictures, while Info, Draw and Export read an item file. Arguments and output names are
// checked before an output is written, and outputs go through a replacement step or a picture
// writer that reports its problem as text. Status 2 is a refused command line, 1 a failure and 3 a
// result that left something out, so the reporting calls hand the status on from one to the next.
constexpr const char* kUsage
    = "usage: itemtool import --type N PICTURE OUT | itemtool info ITEM\n"
      "       itemtool draw ITEM OUT.png [--size WxH] [--thumbnail] | itemtool export ITEM OUT\n"
      "       itemtool thumb --type N PICTURE... --out DIR\n"
      "       itemtool browse --type N [--library NAME] [--size WxH] OUT.png | itemtool libraries\n"
      "import: makes the item file OUT of library type N (0-9) from a picture file. A picture\n"
      "  the type's readers refuse is refused with their reason (a picture past the size limit,\n"
      "  damage); a file of a kind the type does not read names the kinds it takes. A raster\n"
      "  item keeps a file's first picture and flattens its transparency on white (a GIF's\n"
      "  transparent colour it keeps as its mask; a bitmap's alpha it draws opaque): the frames,\n"
      "  pages and transparency it does not keep are named on standard error, status 3 (thumb\n"
      "  too). A vector item holds a Windows metafile: what that form cannot carry of an enhanced\n"
      "  one (text no character set holds, written as '?'; a clip kept only at one size) is named\n"
      "  the same way, and so is right-to-left text (Hebrew, Arabic), drawn left to right in the\n"
      "  order stored (draw, export, thumb and browse too). A Windows metafile cut short (its file\n"
      "  ends before its stated size without the end record) is refused, with the sizes.\n"
      "info: the thumbnail's size, depth and mask, the type id, the content and the fingerprint.\n"
      "draw: the item's content fitted into a white picture (its own size, 256 x 256 for\n"
      "  metafiles, unless --size), or its thumbnail, as a PNG file.\n"
      "export: the content as the item holds it: an EMF file, a BMP file, or a GIF file for a\n"
      "  masked picture. The EMF is framed at the aspect the item draws it at (the item's, else\n"
      "  its window's), 10 cm on its longer side: a vector item holds no size.\n"
      "thumb: the thumbnail of each picture as a BMP file named after it in DIR (a.png gives\n"
      "  DIR/a.bmp); pictures whose thumbnails would share a name (one picture given twice among\n"
      "  them) or replace a picture are refused.\n"
      "  A BMP holds no mask: a GIF's transparent colour is written black, which thumb names.\n"
      "browse: the library window of type N over the library base (300 x 200 unless --size; the\n"
      "  window takes the size its rules give) on library NAME or the first, as a PNG file; a type\n"
      "  with no library, or a library with no items, has nothing to show: it says so and writes\n"
      "  nothing (status 1).\n"
      "libraries: each type with the folder its libraries are folders of (\"not made yet\" while\n"
      "  missing), its libraries and the sound items each holds, in the locale's encoding (LC_ALL,\n"
      "  LC_CTYPE, LANG). A character the locale's encoding cannot show is printed as \"?\":\n"
      "  libraries says how many and which (status 3).\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "  written (import: an item file, which no extension names; draw and browse: .png; export:\n"
      "  .emf, .bmp or .gif by the item's kind), is refused with status 2 and nothing is written; a\n"
      "  name without an extension the tools know is written as given.\n";

// The side of the square used when the content or thumbnail states no usable size of its own.
constexpr int kMetafileDrawSize = 256;
constexpr int kBrowseWidth = 300;
constexpr int kBrowseHeight = 200;

// Reads a whole decimal number and nothing else. std::from_chars skips no spaces and takes no plus
// sign; empty text and a value past int give an error, and "12a" fails because the end is not
// reached. A minus sign passes, so callers check the range.
std::optional<int> Whole(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A number that passes can index the library's type table: it is at least 0 and below the
// library's own count.
std::optional<int> TypeNumber(const std::string& text)
{
    const std::optional<int> type = Whole(text);
    if (!type || *type < 0 || *type >= DLibrary::GetLibTypeCount())
        return std::nullopt;
    return type;
}

// Makes one item file. The picture is read before the output is opened, and the new file takes the
// name only at Commit, so a failure on the way leaves an earlier file of that name in place.
// Losses are told last, once the file exists.
int Import(tools::CommandLine& cli, const std::vector<std::string>& operands, int type)
{
    if (operands.size() != 2)
        return cli.WrongUsage("import takes PICTURE and OUT");
    // No extensions are listed because none names an item file.
    static const tools::OutputForm kItemFile { "an item file", {} };
    // The picture is passed as an input so that an output naming the same file is refused before
    // anything is read.
    if (std::string why = tools::WhyNotAnOutput(operands[1], { operands[0] }, kItemFile); !why.empty())
        return cli.WrongUsage(why);
    std::string problem;
    tools::PicturesLeftOut leftOut;
    std::unique_ptr<DLibItem> item = itemtool::ImportPicture(type, operands[0], leftOut, problem);
    if (!item)
        return cli.Fail(problem);
    const DLibType& row = DLibrary::GetLibType(type);
    // Written into the replacement's temporary, so that the file is made under the name as given:
    // the library would read a name that is not UTF-8 in the code page.
    tools::FileReplacement output(operands[1], "itemtool");
    // WriteItem takes a path, so a replacement that offers no temporary path is of no use here,
    // even when ready.
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail("cannot write " + operands[1] + ": " + output.Problem() + "; nothing was replaced");
    // The icon size comes from the type's row, so the thumbnail stored in the item has the size
    // its library type sets.
    if (!item->WriteItem(CSize(row.cxIcon, row.cyIcon), output.TemporaryPath().c_str()))
        return cli.Fail("cannot write " + operands[1] + ": "
            + tools::FileErrorReason(operands[1], GetLastError()) + "; nothing was replaced");
    if (!output.Commit())
        return cli.Fail(operands[1] + ": " + output.Problem());
    // From here on the status is carried along: each call gets the one so far and returns the one
    // to go on with.
    int status = cli.Finish(0);
    // A vector item holds a Windows metafile: what that form could not carry of an enhanced one.
    if (row.nTypeID == LIBTYPE_METAFILE)
        status = tools::SayWindowsFormLosses(
            cli, operands[1], tools::WindowsFormLossesOfFile(operands[0]), status);
    status = tools::SayTextDrawnAsStored(cli, operands[1], status);
    // Must come before Said, which reports by what has been set on leftOut up to then.
    leftOut.KeepAlphaDrawnOpaque(); // the item file holds a bitmap's alpha; export gives it back
    return leftOut.Said(cli, status);
}

// Prints what ReadItemFile found. The item and thumbnail stay owned by `file`, and the references
// below live no longer than it does.
int Info(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    std::unique_ptr<itemtool::ItemFile> file = itemtool::ReadItemFile(path, problem);
    if (!file)
        return cli.Fail(problem);
    DLibItem& item = *file->item;
    // An item without a thumbnail prints "none" here, as DescribeDib answers a null handle so.
    cli.Print("thumbnail: %s, mask: %s\n", DescribeDib(file->thumbnail.m_hImage).c_str(),
        file->thumbnail.m_hMask ? "yes" : "no");
    cli.Print("type id: %u\n", item.GetTypeID());
    // The class of the item decides the content line; an item of neither class gets none.
    if (auto* metafile = dynamic_cast<DLibMetafile*>(&item)) {
        // Called with no buffer, GetMetaFileBitsEx copies nothing and returns the size needed.
        const UINT bytes = GetMetaFileBitsEx(metafile->GetMetaFileA().m_hMF, 0, nullptr);
        cli.Print("content: metafile, %u bytes, aspect %g\n", bytes, metafile->GetAspect());
    } else if (auto* raster = dynamic_cast<DLibDib*>(&item)) {
        cli.Print("content: raster, %s, mask: %s\n", DescribeDib(raster->GetDIB().m_hImage).c_str(),
            raster->GetDIB().m_hMask ? "yes" : "no");
    }
    cli.Print("fingerprint: 0x%08lx\n", item.GetCRC());
    return cli.Finish(0);
}

// Splits at the first "x": "300x200" gives 300 and 200. "300x" fails on its empty height and
// "10x20x30" on the height "20x30", which is no whole number. Each side must be 1 to 8192.
std::optional<CSize> ParseSize(const std::string& text)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<int> width = Whole(text.substr(0, x));
    const std::optional<int> height = Whole(text.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0 || *width > 8192 || *height > 8192)
        return std::nullopt;
    return CSize(*width, *height);
}

// Parses its own options, since draw takes no library type, then draws the content or the stored
// thumbnail into a canvas and writes that as a PNG. Options and operands may come in any order.
int Draw(tools::CommandLine& cli, int argc, char** argv)
{
    std::vector<std::string> operands;
    std::optional<CSize> size;
    bool thumbnail = false;
    // Starts past the program name and the command.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--thumbnail") {
            thumbnail = true;
        } else if (argument == "--size") {
            // The size is assigned inside the condition, so a missing value and a malformed one
            // meet the same refusal.
            if (i + 1 >= argc || !(size = ParseSize(argv[i + 1])))
                return cli.WrongUsage("--size takes WxH, each 1 to 8192");
            ++i;
        } else if (argument.starts_with("--")) {
            return cli.WrongUsage("unknown option " + argument);
        } else {
            operands.push_back(argument);
        }
    }
    if (operands.size() != 2)
        return cli.WrongUsage("draw takes ITEM and OUT.png");
    // Checked before the item is read, as the form is PNG whatever the item holds.
    if (std::string why = tools::WhyNotAnOutput(operands[1], { operands[0] }, tools::kPngPicture);
        !why.empty())
        return cli.WrongUsage(why);
    std::string problem;
    std::unique_ptr<itemtool::ItemFile> file = itemtool::ReadItemFile(operands[0], problem);
    if (!file)
        return cli.Fail(problem);
    DDib& icon = file->thumbnail;
    // Only --thumbnail needs the stored image; the content can be drawn without it.
    if (thumbnail && !icon.m_hImage)
        return cli.Fail(operands[0] + " holds no thumbnail");
    // A size that is not positive on both sides falls back to the default square, so a metafile
    // item without one is drawn at 256 x 256. A --size given by the user wins over both.
    CSize natural = thumbnail ? icon.GetSize() : file->item->GetSize();
    if (natural.cx <= 0 || natural.cy <= 0)
        natural = CSize(kMetafileDrawSize, kMetafileDrawSize);
    const CSize drawn = size.value_or(natural);
    const tools::PictureCanvas canvas(drawn.cx, drawn.cy);
    // The canvas reports a failed allocation by having no device context, so this comes before the
    // first drawing call.
    if (!canvas.Dc())
        return cli.Fail("not enough memory for the picture");
    CDC* dc = CDC::FromHandle(canvas.Dc());
    if (thumbnail)
        icon.Draw(dc, 0, 0, drawn.cx, drawn.cy, -1, 3);
    else
        file->item->DrawSelfPreview(dc, CRect(0, 0, drawn.cx, drawn.cy), -1);
    if (problem = canvas.WritePng(operands[1], "itemtool"); !problem.empty())
        return cli.Fail(problem);
    // cli.Finish runs first, as the argument, and its status is then raised if text was drawn as
    // stored.
    return tools::SayTextDrawnAsStored(cli, operands[1], cli.Finish(0));
}

// Reads the item first, because its kind decides the form, and only the form tells whether the
// extension of `out` fits. The output is opened after that check, so a refused name leaves nothing
// written.
int Export(tools::CommandLine& cli, const std::string& path, const std::string& out)
{
    std::string problem;
    std::unique_ptr<itemtool::ItemFile> file = itemtool::ReadItemFile(path, problem);
    if (!file)
        return cli.Fail(problem);
    // The item's kind gives the form: an extension of another is refused.
    static const tools::OutputForm kEnhanced { "an enhanced metafile", { "emf" } };
    static const tools::OutputForm kGif { "a GIF picture", { "gif" } };
    static const tools::OutputForm kBmp { "a BMP picture", { "bmp", "dib", "rle" } };
    static const tools::OutputForm kContent { "the item's content", {} };
    // Points at one of the statics above, so it stays valid whichever branch sets it.
    const tools::OutputForm* form = &kContent;
    std::function<bool(CFile&)> write;
    if (auto* metafile = dynamic_cast<DLibMetafile*>(file->item.get())) {
        form = &kEnhanced;
        // The lambda holds a plain pointer into the item, which `file` keeps alive past the write
        // below.
        write = [metafile](CFile& f) {
            const std::vector<BYTE> emf = itemtool::ExportedEnhanced(*metafile);
            f.Write(emf.data(), static_cast<UINT>(emf.size()));
            // No bytes means that the conversion failed; returning false makes the replacement
            // report a problem.
            return !emf.empty();
        };
    } else if (auto* raster = dynamic_cast<DLibDib*>(file->item.get())) {
        DDib& dib = raster->GetDIB();
        // A BMP has no place for a mask, so a masked picture is exported as a GIF, which can keep
        // it as a transparent colour.
        form = dib.m_hMask ? &kGif : &kBmp;
        write = [&dib](CFile& f) { return (dib.m_hMask ? dib.WriteGif(f) : dib.WriteDib(f)) != 0; };
    }
    if (std::string why = tools::WhyNotAnOutput(out, { path }, *form); !why.empty())
        return cli.WrongUsage(why);
    if (problem = tools::ReplaceThroughClassFile(out, "itemtool", write); !problem.empty())
        return cli.Fail(problem);
    return cli.Finish(tools::SayTextDrawnAsStored(cli, out, 0));
}

// Where a path leads, for telling whether two paths name one file.
std::filesystem::path Place(const std::string& path)
{
    // weakly_canonical resolves links and dots in the part of the path that exists and accepts a
    // rest that does not, so a thumbnail not yet made can be compared too. On an error the
    // absolute path is used, with links unresolved.
    std::error_code error;
    const std::filesystem::path place = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error) : place;
}

// The thumbnail file of each picture, DIR/NAME.bmp after the picture's name without its
// extension; none, with the reason in `problem`, when two pictures would share one (a.bmp and
// a.png, or one picture given twice) or one would replace a picture given.
std::vector<std::string> ThumbnailPaths(
    const std::vector<std::string>& pictures, const std::string& folder, std::string& problem)
{
    // Filled with all the pictures before the first thumbnail is judged, since a thumbnail may
    // fall on a picture that comes later in the list. The key is the place, the value the spelling
    // the user gave, for the messages.
    std::map<std::filesystem::path, std::string> givenPictures;
    for (const std::string& picture : pictures)
        givenPictures.emplace(Place(picture), picture);
    std::map<std::filesystem::path, std::string> thumbnailOwners;
    std::vector<std::string> paths;
    for (const std::string& picture : pictures) {
        // stem() drops the folder and the last extension only: "x/a.b.png" gives DIR/a.b.bmp, and
        // "x/a.png" and "y/a.png" both give DIR/a.bmp.
        const std::string out
            = (std::filesystem::path(folder) / std::filesystem::path(picture).stem()).string() + ".bmp";
        const std::filesystem::path place = Place(out);
        // Happens when DIR is the pictures' own folder and a BMP is given: the thumbnail of
        // DIR/a.bmp would be DIR/a.bmp itself.
        if (const auto given = givenPictures.find(place); given != givenPictures.end()) {
            problem = "the thumbnail of " + picture + " would replace " + given->second;
            return {};
        }
        // emplace leaves an existing entry alone, so when `fresh` is false `owner` is the earlier
        // picture with this thumbnail.
        const auto [owner, fresh] = thumbnailOwners.emplace(place, picture);
        // Tested before the general clash below, so that one picture under two spellings, such as
        // "a.png" and "./a.png", is called a repeat and not two pictures.
        if (!fresh && Place(owner->second) == Place(picture)) {
            problem = picture + " is given twice"
                + (owner->second == picture ? "" : " (as " + owner->second + ")") + ": its thumbnail " + out
                + " would be made twice";
            return {};
        }
        if (!fresh) {
            problem = owner->second + " and " + picture + " would both have the thumbnail " + out
                + "; make them in different folders";
            return {};
        }
        paths.push_back(out);
    }
    return paths;
}

// What a thumbnail drawn anew from `picture` into `out` leaves out, as import names it of the
// item: what a vector item's Windows form could not carry and right-to-left text drawn as stored;
// and, the BMP holding no mask, a raster item's transparent colour; 0 or 3.
int SayThumbnailLosses(
    const tools::CommandLine& cli, const std::string& picture, const std::string& out, DLibItem& item)
{
    // Starts at 0 and is raised by the checks below.
    int status = 0;
    // The losses are looked up in the picture file, because the item already holds the Windows
    // form, from which they are gone.
    if (dynamic_cast<DLibMetafile*>(&item))
        status = tools::SayWindowsFormLosses(cli, out, tools::WindowsFormLossesOfFile(picture), status);
    status = tools::SayTextDrawnAsStored(cli, out, status);
    if (auto* raster = dynamic_cast<DLibDib*>(&item); raster && raster->GetDIB().m_hMask) {
        // Fail is used here for its message; its result is dropped, since the thumbnail was
        // written and the status must say "left out", not "failed".
        cli.Fail(out + ": the transparent colour of " + picture
            + " is not kept: a BMP holds no mask, those pixels are black");
        status = tools::kSomethingLeftOut;
    }
    return status;
}

// Names are settled for all pictures before the first is written, so a clash leaves the folder
// untouched. After that each picture is imported, drawn and written in turn, and the first failure
// ends the run with the earlier thumbnails already in place.
int Thumb(
    tools::CommandLine& cli, const std::vector<std::string>& pictures, int type, const std::string& folder)
{
    if (pictures.empty() || folder.empty())
        return cli.WrongUsage("thumb takes pictures and --out DIR");
    std::string problem;
    const std::vector<std::string> outs = ThumbnailPaths(pictures, folder, problem);
    // With at least one picture given, an empty list can only mean a refusal, and `problem` holds
    // its reason.
    if (outs.empty())
        return cli.Fail(problem);
    // One collector serves all the pictures; what it gathers is said once, after the loop.
    tools::PicturesLeftOut leftOut;
    int status = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::unique_ptr<DLibItem> item = itemtool::ImportPicture(type, pictures[i], leftOut, problem);
        if (!item)
            return cli.Fail(problem);
        const std::unique_ptr<DDib> icon = itemtool::ThumbnailOf(*item, type);
        if (!icon || !icon->m_hImage)
            return cli.Fail(pictures[i] + ": no thumbnail could be made");
        // The lambda borrows `icon`, which outlives the call that runs it.
        if (problem = tools::ReplaceThroughClassFile(
                outs[i], "itemtool", [&](CFile& f) { return WriteDIB(&f, icon->m_hImage) != FALSE; });
            !problem.empty())
            return cli.Fail(problem);
        // The highest status is kept, so a later picture without losses does not turn a 3 back
        // into 0.
        status = std::max(status, SayThumbnailLosses(cli, pictures[i], outs[i], *item));
    }
    const int finished = cli.Finish(0);
    // A failure from Finish comes before any loss; otherwise the worse of the thumbnails' status
    // and the collector's is returned.
    return finished != 0 ? finished : std::max(status, leftOut.Said(cli, 0));
}

// The commands that take --type N: import, thumb (with --out DIR) and browse (with --library
// NAME and --size WxH).
int Typed(tools::CommandLine& cli, int argc, char** argv)
{
    const std::string command = argv[1];
    std::vector<std::string> operands;
    std::optional<int> type;
    std::string folder;
    std::string library;
    CSize size(kBrowseWidth, kBrowseHeight);
    // An option is known only to the command that uses it: "--out" given to import falls through
    // to the unknown option refusal, as "--size" given to thumb does.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--type") {
            // The range check is in TypeNumber, so past this line a set type is one the library
            // has.
            if (i + 1 >= argc || !(type = TypeNumber(argv[i + 1])))
                return cli.WrongUsage("--type takes a library type, 0 to 9");
            ++i;
        } else if (argument == "--out" && command == "thumb") {
            if (i + 1 >= argc)
                return cli.WrongUsage("--out takes a folder");
            folder = argv[++i];
        } else if (argument == "--library" && command == "browse") {
            if (i + 1 >= argc)
                return cli.WrongUsage("--library takes a library name");
            library = argv[++i];
        } else if (argument == "--size" && command == "browse") {
            // Parsed into a separate value, so that the default in `size` is replaced only by a
            // valid one.
            const std::optional<CSize> parsed = i + 1 < argc ? ParseSize(argv[i + 1]) : std::nullopt;
            if (!parsed)
                return cli.WrongUsage("--size takes WxH, each 1 to 8192");
            size = *parsed;
            ++i;
        } else if (argument.starts_with("--")) {
            return cli.WrongUsage("unknown option " + argument);
        } else {
            operands.push_back(argument);
        }
    }
    // Tested after the loop, since --type may stand anywhere among the arguments.
    if (!type)
        return cli.WrongUsage(command + " needs --type N");
    if (command == "browse") {
        if (operands.size() != 1)
            return cli.WrongUsage("browse takes OUT.png");
        // The input list is empty because browse reads the library base and no file named on the
        // command line.
        if (std::string why = tools::WhyNotAnOutput(operands[0], {}, tools::kPngPicture); !why.empty())
            return cli.WrongUsage(why);
        return itemtool::Browse(cli, *type, library, size, operands[0]);
    }
    // main sends just three commands here and browse has returned, so what is not import is thumb.
    // Each checks its own operands.
    return command == "import" ? Import(cli, operands, *type) : Thumb(cli, operands, *type, folder);
}

} // namespace

// Commands with fixed operands are matched together with their argument count, so "info" without
// an item falls to the last refusal. Draw and the commands with a type take any count and word
// their own refusals.
int main(int argc, char** argv)
{
    tools::CommandLine cli("itemtool", kUsage);
    // Asked before the count and the command are looked at, so a call for help is not refused as
    // wrong usage.
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "import" || command == "thumb" || command == "browse")
        return Typed(cli, argc, argv);
    if (command == "info" && argc == 3)
        return Info(cli, argv[2]);
    if (command == "libraries" && argc == 2)
        return itemtool::Libraries(cli);
    if (command == "draw")
        return Draw(cli, argc, argv);
    if (command == "export" && argc == 4)
        return Export(cli, argv[2], argv[3]);
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
