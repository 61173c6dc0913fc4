// Embedded-object documents through the library's exports: the object is restored from an
// archive form made in memory, stored through SaveCLSID and SaveRIFF, and read back through
// OpenCLSID and OpenRIFF.
#include "EmbedDocument.h"

#include <jvembed32/StoredObjectFile.h>
#include <jvembed32/jvembed32.h>
#include <tools/BlockFiles.h>
#include <tools/FileReplacement.h>
#include <tools/PictureCanvas.h>

#include <classlib/MemFile.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace embedtool {

namespace {

constexpr char kHostName[] = "embedtool";
constexpr char kDocumentType[] = "OLEO";
constexpr double kMaxPictureSide = 4096;

// A document restored by the library from the archive form; null when it refuses it.
void* RestoreFromArchive(Bytes archive)
{
    CMemFile memory(archive.data(), static_cast<UINT>(archive.size()));
    CArchive ar(&memory, CArchive::load);
    return OleDataSerialize(nullptr, ar, 0, nullptr, kHostName, nullptr, nullptr, 0);
}

// Writes the document's blocks into a new block file at `path`; empty, or why it failed.
std::string WriteBlocks(void* doc, const std::string& path)
{
    const auto failure = tools::WriteBlockFile(path, tools::BlockFileSharing::Shared, [&](DRIFF& riff) {
        return riff.OpenNewBlock(kDocumentType, MMIO_CREATERIFF) == 0 && SaveCLSID(doc, riff)
            && SaveRIFF(doc, riff) && riff.CloseBlock() == 0;
    });
    return failure ? failure->reason : std::string();
}

// The block document at `path` opened for reading; null, with `problem` set, when it cannot be.
BIO_HANDLE OpenDocument(const std::string& path, std::string& problem)
{
    std::string why;
    BIO_HANDLE file = tools::OpenBlockInput(path, why);
    if (!file)
        problem = why.empty() ? "cannot open " + path : "cannot read " + path + ": " + why;
    return file;
}

// The picture size for an object of `width` x `height` pixels: its own size, scaled down at its
// own aspect, so that a circle stays round, when a side passes 4096.
std::pair<int, int> PictureSize(LONG width, LONG height)
{
    const double w = std::max<LONG>(width, 1), h = std::max<LONG>(height, 1);
    const double scale = std::min(1.0, kMaxPictureSide / std::max(w, h));
    return { std::max(1, static_cast<int>(std::lround(w * scale))),
        std::max(1, static_cast<int>(std::lround(h * scale))) };
}

} // namespace

std::string WriteObjectDocument(
    const std::string& path, const CLSID& clsid, const Bytes& contents, const std::string& source)
{
    const std::optional<Bytes> file = jvembed::StoredObjectFile(clsid, contents);
    if (!file)
        return "not enough memory";
    const kernel::FirstCorruption heard;
    void* doc = RestoreFromArchive(jvembed::ArchiveForm(clsid, *file));
    if (!doc)
        return source + ": damaged: " + (heard.What() ? heard.What() : "the object cannot be made of it")
            + "; nothing was written";
    tools::FileReplacement output(path, "embedtool");
    const std::string why = output.IsReady() ? WriteBlocks(doc, output.TemporaryPath()) : std::string();
    UnInitOle2(doc);
    if (!output.IsReady())
        return path + ": " + output.Problem();
    if (!why.empty())
        return "cannot write " + path + ": " + why + "; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return "";
}

std::optional<StoredObject> ReadObjectDocument(const std::string& path, std::string& problem)
{
    BIO_HANDLE file = OpenDocument(path, problem);
    if (!file)
        return std::nullopt;
    DRIFF riff { 0, file };
    StoredObject object;
    DWORD size = 0;
    bool found = riff.FindBlock(kDocumentType, &size) == BIO_RIFF && OpenCLSID(riff, object.clsid);
    if (found && riff.FindBlock("OLED", &size) == BIO_DATA) {
        object.file.resize(size);
        found = size != 0 && riff.ReadBlock(object.file.data(), size) == 0;
    } else {
        found = false;
    }
    BIO_CloseFile(file);
    if (!found) {
        problem = path + " holds no embedded object (blocks OLEC and OLED in RIFF OLEO)";
        return std::nullopt;
    }
    return object;
}

std::string RenderObjectDocument(const std::string& path, const std::string& png)
{
    std::string problem;
    BIO_HANDLE file = OpenDocument(path, problem);
    if (!file)
        return problem;
    DRIFF riff { 0, file };
    DWORD size = 0;
    CLSID clsid {};
    void* doc = nullptr;
    // An object whose compound file is damaged is named as such, in the reader's words, not as
    // one the library does not restore.
    kernel::FirstCorruption heard;
    if (riff.FindBlock(kDocumentType, &size) == BIO_RIFF && OpenCLSID(riff, clsid))
        OpenRIFF(riff, kHostName, doc, clsid, nullptr, nullptr, 0);
    BIO_CloseFile(file);
    if (!doc && heard.What())
        return path + ": " + heard.What();
    if (!doc)
        return path + ": no embedded object the library restores";
    RECT rc {};
    GetObjectRect(doc, &rc);
    const auto [width, height] = PictureSize(rc.right, rc.bottom);
    tools::PictureCanvas canvas(width, height);
    if (!canvas.Dc()) {
        UnInitOle2(doc);
        return "not enough memory for the picture";
    }
    // The object fills the picture: its window of HIMETRIC units onto the picture's pixels.
    SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.Dc(), width, height, nullptr);
    GetObjectMetaFile(doc, canvas.Dc(), nullptr);
    UnInitOle2(doc);
    return canvas.WritePng(png, "embedtool");
}

} // namespace embedtool
