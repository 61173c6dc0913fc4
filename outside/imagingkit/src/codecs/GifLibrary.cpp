// giflib loaded at its first use, by its library name, and kept for the life of the process.
#include "codecs/GifLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace imagingkit {

namespace {

// giflib 5.1 and later are loaded by this name; the calls' types come from a 5.x header.
static_assert(GIFLIB_MAJOR == 5);
constexpr char kGiflib[] = "libgif.so.7";

void BindGiflib(kernel::LateLibrary& library, GifCalls& calls)
{
    library.Bind(calls.DGifOpen, "DGifOpen");
    library.Bind(calls.DGifCloseFile, "DGifCloseFile");
    library.Bind(calls.DGifGetRecordType, "DGifGetRecordType");
    library.Bind(calls.DGifGetExtension, "DGifGetExtension");
    library.Bind(calls.DGifGetExtensionNext, "DGifGetExtensionNext");
    library.Bind(calls.DGifExtensionToGCB, "DGifExtensionToGCB");
    library.Bind(calls.DGifGetImageDesc, "DGifGetImageDesc");
    library.Bind(calls.DGifGetLine, "DGifGetLine");
    library.Bind(calls.DGifGetCode, "DGifGetCode");
    library.Bind(calls.DGifGetCodeNext, "DGifGetCodeNext");
    library.Bind(calls.EGifOpen, "EGifOpen");
    library.Bind(calls.EGifCloseFile, "EGifCloseFile");
    library.Bind(calls.EGifSetGifVersion, "EGifSetGifVersion");
    library.Bind(calls.EGifPutScreenDesc, "EGifPutScreenDesc");
    library.Bind(calls.EGifGCBToExtension, "EGifGCBToExtension");
    library.Bind(calls.EGifPutExtension, "EGifPutExtension");
    library.Bind(calls.EGifPutImageDesc, "EGifPutImageDesc");
    library.Bind(calls.EGifPutLine, "EGifPutLine");
    library.Bind(calls.GifMakeMapObject, "GifMakeMapObject");
    library.Bind(calls.GifFreeMapObject, "GifFreeMapObject");
}

} // namespace

const GifCalls* LoadGiflib()
{
    return kernel::LoadCallsOnce<GifCalls, BindGiflib>(kGiflib);
}

const GifCalls& Giflib()
{
    const GifCalls* calls = LoadGiflib();
    assert(calls);
    return *calls;
}

} // namespace imagingkit
