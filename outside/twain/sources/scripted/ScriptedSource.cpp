// The scripted test source: devices, images, cancels and failures as its script says, no user
// interface. Its state is the one open device's; the manager keeps the protocol's sequence.
#include "PatternDib.h"
#include "Script.h"

#include <twain/EntryBoundary.h>
#include <twain/SourceContainers.h>
#include <twain/SourceEvents.h>
#include <twain/SourceFolder.h>
#include <twain/TwainProtocol.h>

#include <win32/Memory.h>
#include <win32/Messages.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace scripted {

namespace {

// Plays a TWAIN data source whose devices, images, cancels and failures come from a script file.
// DS_Entry hands control triplets to Control and image triplets to NativeTransfer and
// FillImageInfo, which share the state in g_device. MSG_OPENDS loads the script into it, Enable
// starts a run and posts its first event, and MSG_ENDXFER, through PendingTransfers, moves on to
// the next image until none is left. A handler that fails leaves its condition code in g_device,
// where a following DAT_STATUS reads it.
struct OpenDevice {
    bool open = false;
    Script script;
    HWND parent = nullptr;
    // Counts from 0, while the script's failAt, cancelAt and lieAt count from 1, so NativeTransfer
    // adds one before comparing; a 0 in those fields matches no image.
    size_t next = 0; // the image the next transfer gives
    size_t pending = 0; // transfers left in this run
    // Set once the scripted failure was given, so a retry of that image gets past it; Enable
    // clears it for the next run.
    bool failedOnce = false;
    // Zero or less sets no limit, and Enable then offers every image of the script.
    int xferCount = -1;
    TW_UINT16 pixelType = TWPT_RGB;
    TW_FIX32 resolution { 100, 0 };
    TW_UINT16 condition = TWCC_SUCCESS;
    size_t listedDevice = 0;
};

OpenDevice g_device;
// Each enabling is a run; events posted in an earlier run are claimed and ignored, since they
// may wait in the queue after the application closed the source. The count starts from the
// clock, since the module may be loaded again while such events still wait.
LPARAM g_run = static_cast<LPARAM>(std::chrono::steady_clock::now().time_since_epoch().count());

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, which NextListingIndex relies on for
    // its first count.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Script LoadScript()
{
    return ParseScript(ReadFile(twain::SourceModuleFolder() + "/scripted.txt"));
}

// The listings are counted in a file beside the script, since the manager loads the module
// afresh for each session.
size_t NextListingIndex()
{
    const std::string path = twain::SourceModuleFolder() + "/scripted.listings";
    size_t count = 0;
    // With no file yet the extraction leaves count at 0: this listing is number 0 and the file
    // then holds 1.
    std::istringstream(ReadFile(path)) >> count;
    std::ofstream(path, std::ios::trunc) << count + 1;
    return count;
}

void FillIdentity(const std::string& product, TW_IDENTITY& identity)
{
    // Clearing first leaves Id at 0 for the manager to set, and ends a ProductName shorter than
    // its field with zeros.
    identity = {};
    identity.Version.MajorNum = 1;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    std::strncpy(identity.Version.Info, "1.0", sizeof identity.Version.Info - 1);
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 6;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(identity.Manufacturer, "Pravane", sizeof identity.Manufacturer - 1);
    std::strncpy(identity.ProductFamily, "Scripted", sizeof identity.ProductFamily - 1);
    // Names of 34 characters or more fill the field with no terminator, as hostile sources do.
    std::memcpy(identity.ProductName, product.data(), std::min(product.size(), sizeof identity.ProductName));
}

// Gives one product a call. MSG_GETFIRST loads the script anew and counts a listing; the static
// variables carry the result over to the MSG_GETNEXT calls. With 3 devices shown, the fourth call
// returns TWRC_ENDOFLIST.
TW_UINT16 ListDevices(TW_UINT16 msg, TW_IDENTITY* identity)
{
    // Kept apart from g_device.script, so a listing does not replace the script of an open device.
    static Script listed;
    static size_t shown = 0;
    if (msg == MSG_GETFIRST) {
        listed = LoadScript();
        shown = listed.ShownAt(NextListingIndex());
        g_device.listedDevice = 0;
    }
    if (g_device.listedDevice >= shown)
        return TWRC_ENDOFLIST;
    FillIdentity(listed.products[g_device.listedDevice++], *identity);
    return TWRC_SUCCESS;
}

// Sends g_run along with the message, the same counter Control gives to TakeSourceEvent.
void PostEvent(TW_UINT16 message)
{
    twain::PostSourceEvent(g_device.parent, message, g_run);
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    g_device.condition = condition;
    return TWRC_FAILURE;
}

// A one-value container, or an enumeration of one value, in a new global block.
TW_HANDLE MakeContainer(TW_UINT16 itemType, TW_UINT32 value, bool enumeration, TW_UINT16& conType)
{
    if (enumeration) {
        // The zeroed block leaves the enumeration's current and default index at 0, which is its
        // one item.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TW_ENUMERATION) + sizeof value);
        auto* list = static_cast<TW_ENUMERATION*>(GlobalLock(block));
        list->ItemType = itemType;
        list->NumItems = 1;
        // ItemList is a plain byte array, so the value is copied in as bytes; on a little-endian
        // machine a 16-bit item type finds its value in the first two.
        std::memcpy(list->ItemList, &value, sizeof value);
        GlobalUnlock(block);
        conType = TWON_ENUMERATION;
        return HandleToULong(block);
    }
    conType = TWON_ONEVALUE;
    return twain::MakeOneValue(itemType, value);
}

TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY* cap)
{
    if (msg == MSG_SET) {
        const std::optional<TW_ONEVALUE> set = twain::ReadOneValue(*cap);
        if (!set)
            return Fail(TWCC_BADVALUE);
        const TW_ONEVALUE& one = *set;
        switch (cap->Cap) {
        case CAP_XFERCOUNT:
            // The count is signed and sits in the low 16 bits: an item of 0xFFFF becomes -1, which
            // means all images.
            g_device.xferCount = static_cast<TW_INT16>(one.Item);
            return TWRC_SUCCESS;
        case ICAP_PIXELTYPE:
            g_device.pixelType = static_cast<TW_UINT16>(one.Item);
            return TWRC_SUCCESS;
        case ICAP_XRESOLUTION:
            // The item carries the bits of a TW_FIX32, so they are copied, not converted; the
            // query below does the reverse.
            std::memcpy(&g_device.resolution, &one.Item, sizeof(TW_FIX32));
            return TWRC_SUCCESS;
        case ICAP_UNITS:
            return one.Item == TWUN_INCHES ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
        }
        return Fail(TWCC_BADCAP);
    }
    if (msg != MSG_GET && msg != MSG_GETCURRENT)
        return Fail(TWCC_BADPROTOCOL);
    TW_UINT16 itemType = 0;
    TW_UINT32 value = 0;
    bool enumeration = false;
    // A cap line of the script wins over the device's own value, even after a successful MSG_SET
    // of that capability.
    if (const ScriptCap* scripted = g_device.script.FindCap(cap->Cap)) {
        itemType = scripted->itemType;
        value = scripted->value;
        enumeration = scripted->enumeration;
    } else {
        switch (cap->Cap) {
        case CAP_XFERCOUNT:
            itemType = TWTY_INT16;
            // Going through 16 bits keeps -1 as 0xFFFF instead of spreading its sign over all 32
            // bits of value.
            value = static_cast<TW_UINT16>(g_device.xferCount);
            break;
        case ICAP_PIXELTYPE:
            itemType = TWTY_UINT16;
            value = g_device.pixelType;
            break;
        case ICAP_UNITS:
            itemType = TWTY_UINT16;
            value = TWUN_INCHES;
            break;
        case ICAP_XRESOLUTION:
            itemType = TWTY_FIX32;
            std::memcpy(&value, &g_device.resolution, sizeof value);
            break;
        default:
            return Fail(TWCC_BADCAP);
        }
    }
    cap->hContainer = MakeContainer(itemType, value, enumeration, cap->ConType);
    return cap->hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
}

TW_UINT16 Enable(const TW_USERINTERFACE* ui)
{
    // Must come before PostEvent, so that this run's event carries the new number and those still
    // queued no longer match.
    ++g_run;
    g_device.parent = static_cast<HWND>(ULongToHandle(ui->hParent));
    g_device.next = 0;
    g_device.failedOnce = false;
    const size_t images = g_device.script.images.size();
    // With 5 images, a transfer count of 2 leaves 2 pending and a count of -1 leaves 5.
    g_device.pending
        = g_device.xferCount > 0 ? std::min(images, static_cast<size_t>(g_device.xferCount)) : images;
    // Without images no MSG_ENDXFER would come to end the run, so the close request is posted at
    // once.
    PostEvent(g_device.pending ? MSG_XFERREADY : MSG_CLOSEDSREQ);
    return TWRC_SUCCESS;
}

// Gives the image at next without moving on; that is left to MSG_ENDXFER. A failed transfer can
// therefore be asked for again, and a cancelled one still has to be ended.
TW_UINT16 NativeTransfer(TW_UINT32* handle)
{
    *handle = 0;
    if (g_device.pending == 0)
        return Fail(TWCC_SEQERROR);
    const int number = static_cast<int>(g_device.next) + 1;
    const Script& script = g_device.script;
    if (number == script.failAt && !g_device.failedOnce) {
        g_device.failedOnce = true;
        return Fail(script.failCondition);
    }
    if (number == script.cancelAt)
        return TWRC_CANCEL;
    HGLOBAL dib = MakePatternDib(script.images[g_device.next], number == script.lieAt);
    if (!dib)
        return Fail(TWCC_LOWMEMORY);
    *handle = HandleToULong(dib);
    return TWRC_XFERDONE;
}

void FillImageInfo(TW_IMAGEINFO* info)
{
    *info = {};
    // After the last image next equals the image count, so the index is held at the last one.
    // DS_Entry has checked that there is an image; with none, size() - 1 would wrap.
    const size_t index = std::min(g_device.next, g_device.script.images.size() - 1);
    const ScriptImage& image = g_device.script.images[index];
    info->XResolution = info->YResolution = g_device.resolution;
    info->ImageWidth = image.width;
    info->ImageLength = image.height;
    // A 24-bit image has three samples of 8 bits, the others one sample of their full depth.
    info->SamplesPerPixel = image.bits == 24 ? 3 : 1;
    for (int i = 0; i < info->SamplesPerPixel; ++i)
        info->BitsPerSample[i] = static_cast<TW_INT16>(image.bits == 24 ? 8 : image.bits);
    info->BitsPerPixel = static_cast<TW_INT16>(image.bits);
    info->PixelType = static_cast<TW_INT16>(image.bits == 24 ? TWPT_RGB
            : image.bits == 8                                ? TWPT_GRAY
                                                             : TWPT_BW);
}

TW_UINT16 PendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending)
{
    // With nothing pending MSG_ENDXFER changes nothing, which keeps the unsigned count from
    // wrapping below 0.
    if (msg == MSG_ENDXFER && g_device.pending > 0) {
        --g_device.pending;
        ++g_device.next;
    } else if (msg == MSG_RESET) {
        g_device.pending = 0;
    }
    pending->Count = static_cast<TW_UINT16>(g_device.pending);
    pending->Reserved = 0;
    // With 2 pending, the first MSG_ENDXFER reports 1 and the second reports 0 and asks the
    // application to close. A plain query must not post that request.
    if (msg != MSG_GET && g_device.pending == 0)
        PostEvent(MSG_CLOSEDSREQ);
    return TWRC_SUCCESS;
}

TW_UINT16 Control(pTW_IDENTITY origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    switch (dat) {
    case DAT_IDENTITY:
        // ListSources asks for devices with a null origin, which tells a listing from the triplets
        // of an application.
        if (!origin && (msg == MSG_GETFIRST || msg == MSG_GETNEXT))
            return ListDevices(msg, static_cast<TW_IDENTITY*>(data));
        if (msg == MSG_OPENDS) {
            // Back to the defaults, so nothing negotiated with an earlier device carries over into
            // this one.
            g_device = {};
            g_device.script = LoadScript();
            g_device.open = true;
            return TWRC_SUCCESS;
        }
        if (msg == MSG_CLOSEDS) {
            // Events of the closed device may still be queued; the new number makes them stale.
            ++g_run;
            g_device.open = false;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    case DAT_USERINTERFACE:
        return msg == MSG_ENABLEDS ? Enable(static_cast<const TW_USERINTERFACE*>(data)) : TWRC_SUCCESS;
    case DAT_EVENT:
        return twain::TakeSourceEvent(*static_cast<TW_EVENT*>(data), g_run);
    case DAT_CAPABILITY:
        return Capability(msg, static_cast<TW_CAPABILITY*>(data));
    case DAT_PENDINGXFERS:
        return PendingTransfers(msg, static_cast<TW_PENDINGXFERS*>(data));
    case DAT_STATUS:
        static_cast<TW_STATUS*>(data)->ConditionCode = g_device.condition;
        static_cast<TW_STATUS*>(data)->Reserved = 0;
        return TWRC_SUCCESS;
    }
    return Fail(TWCC_BADPROTOCOL);
}

} // namespace

} // namespace scripted

extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(
    pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    return twain::EntryBoundary(scripted::Fail, [&]() -> TW_UINT16 {
        using namespace scripted;
        if (!pData)
            return Fail(TWCC_BADVALUE);
        // A status query has to see the condition of the call before it, so it alone does not
        // clear it.
        if (DAT != DAT_STATUS)
            g_device.condition = TWCC_SUCCESS;
        if (DG == DG_CONTROL)
            return Control(pOrigin, DAT, MSG, pData);
        if (DG == DG_IMAGE && DAT == DAT_IMAGENATIVEXFER && MSG == MSG_GET)
            return NativeTransfer(static_cast<TW_UINT32*>(pData));
        if (DG == DG_IMAGE && DAT == DAT_IMAGEINFO && MSG == MSG_GET && !g_device.script.images.empty()) {
            FillImageInfo(static_cast<TW_IMAGEINFO*>(pData));
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    });
}
