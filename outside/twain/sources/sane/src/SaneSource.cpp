// The SANE source: one data source per device the SANE backends find. The pixel type, the
// resolution, the transfer count and the units are capabilities; everything else a device offers
// comes from its section of sane.ini. A page is started when the source is enabled, read whole
// at the native transfer and handed over as a packed DIB; the next sheet is tried as the page
// ends, which is how the pending count is known. The manager keeps the protocol's sequence.
#include "FrameDib.h"
#include "FrameTransfer.h"
#include "ProductNames.h"
#include "SaneDevice.h"
#include "ScanDialog.h"
#include "Settings.h"

#include <twain/EntryBoundary.h>
#include <twain/SourceContainers.h>
#include <twain/SourceEvents.h>
#include <twain/SourceFolder.h>
#include <twain/TwainProtocol.h>

#include <win32/Memory.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <utility>

namespace sanesource {

namespace {

constexpr double kCentimetersPerInch = 2.54;
constexpr TW_UINT16 kUnknownCount = 0xFFFF; // the protocol's -1: more pages, how many unknown
constexpr int kDefaultDepth = 8;
constexpr double kDefaultDotsPerInch = 100;

struct OpenSource {
    std::unique_ptr<SaneDevice> device;
    std::string productName;
    HWND parent = nullptr;
    int xferCount = -1;
    TW_UINT16 units = TWUN_INCHES;
    std::optional<int> settingsDepth; // the depth sane.ini asks for gray and colour
    std::vector<OptionSetting> waiting; // sane.ini's settings of options not active so far
    int wanted = 0; // transfers left in this run; below 0 as many as come
    TW_UINT16 pending = 0;
    std::optional<SANE_Status> sheet; // the started sheet's status; none before a start
    std::optional<TW_IMAGEINFO> transferred; // the picture handed over, until its page ends
    TW_UINT16 condition = TWCC_SUCCESS;
};

OpenSource g_source;
LPARAM g_run = static_cast<LPARAM>(std::chrono::steady_clock::now().time_since_epoch().count());

void Report(const std::string& what)
{
    std::fprintf(stderr, "sane.ds: %s\n", what.c_str());
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    g_source.condition = condition;
    return TWRC_FAILURE;
}

void PostEvent(TW_UINT16 message)
{
    twain::PostSourceEvent(g_source.parent, message, g_run);
}

bool Same(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool ReadsFromFeeder(const SaneDevice& device)
{
    const std::string source = device.StringOption("source").value_or("");
    for (const char* word : { "ADF", "Feeder", "Document" }) {
        if (strcasestr(source.c_str(), word))
            return true;
    }
    return false;
}

// --- The capabilities over the device's options.

TW_UINT16 CurrentPixelType(const SaneDevice& device)
{
    const std::string mode = device.StringOption("mode").value_or("");
    if (Same(mode, "Color"))
        return TWPT_RGB;
    if (Same(mode, "Lineart") || Same(mode, "Halftone") || device.NumberOption("depth") == 1.0)
        return TWPT_BW;
    return TWPT_GRAY;
}

bool HasChoice(const SaneDevice& device, const std::string& option, const char* choice)
{
    const std::vector<std::string> choices = device.StringChoices(option);
    return std::any_of(
        choices.begin(), choices.end(), [choice](const std::string& c) { return Same(c, choice); });
}

// When sane.ini's settings are applied: as the device opens, where an option not active in the
// device's present mode waits for the mode the application chooses (a three-pass setting is
// active only in colour); after a change of mode, quietly; as a run is enabled, for the last
// time, naming each setting that still does not apply.
enum class SettingsTry { Open, ModeChanged, Last };

void ApplySettings(SaneDevice& device, const std::vector<OptionSetting>& settings, SettingsTry when)
{
    std::vector<OptionSetting> waiting;
    for (const OptionSetting& setting : settings) {
        const auto& [option, value] = setting;
        std::string why;
        if (!device.SetOptionText(option, value, why)) {
            if (when != SettingsTry::Last && !device.HasOption(option))
                waiting.push_back(setting);
            else
                Report("sane.ini [" + device.Name() + "] " + option + "=" + value + ": " + why);
        } else if (const std::optional<double> depth = device.NumberOption("depth");
                   option == "depth" && depth > 1.0) {
            g_source.settingsDepth = static_cast<int>(*depth);
        }
    }
    g_source.waiting = std::move(waiting);
}

// Colour in separate red, green and blue frames is not read: the device is refused, not scanned.
bool RefusesPassesOfColour(const SaneDevice& device)
{
    if (!device.SendsColourInPasses())
        return false;
    Report(device.Name() + ": sends colour in three separate passes, which is not read");
    return true;
}

bool SetMode(SaneDevice& device, const char* mode)
{
    if (!device.HasOption("mode"))
        return false;
    std::string why;
    return HasChoice(device, "mode", mode) && device.SetOptionText("mode", mode, why);
}

// Black and white is the device's lineart mode, or gray at one bit where it has none; gray and
// colour take the depth of sane.ini, else 8, when they come from one bit.
bool SetPixelType(SaneDevice& device, TW_UINT16 type)
{
    if (CurrentPixelType(device) == type && type != TWPT_BW)
        return !(type == TWPT_RGB && RefusesPassesOfColour(device));
    if (type == TWPT_BW) {
        if (SetMode(device, "Lineart"))
            return true;
        return (CurrentPixelType(device) == TWPT_GRAY || SetMode(device, "Gray"))
            && device.SetNumberOption("depth", 1);
    }
    if (!SetMode(device, type == TWPT_RGB ? "Color" : "Gray"))
        return false;
    ApplySettings(device, std::exchange(g_source.waiting, {}), SettingsTry::ModeChanged);
    if (type == TWPT_RGB && RefusesPassesOfColour(device))
        return false;
    if (device.NumberOption("depth") == 1.0)
        return device.SetNumberOption("depth", g_source.settingsDepth.value_or(kDefaultDepth));
    return true;
}

double UnitsPerInch()
{
    return g_source.units == TWUN_CENTIMETERS ? kCentimetersPerInch : 1.0;
}

TW_UINT16 GetCapability(TW_CAPABILITY& cap)
{
    SaneDevice& device = *g_source.device;
    TW_UINT16 itemType = TWTY_UINT16;
    TW_UINT32 value = 0;
    switch (cap.Cap) {
    case CAP_XFERCOUNT:
        itemType = TWTY_INT16;
        value = static_cast<TW_UINT16>(g_source.xferCount);
        break;
    case ICAP_PIXELTYPE:
        value = CurrentPixelType(device);
        break;
    case ICAP_UNITS:
        value = g_source.units;
        break;
    case ICAP_XRESOLUTION: {
        const std::optional<double> dpi = device.DotsPerInch();
        if (!dpi)
            return Fail(TWCC_BADCAP);
        itemType = TWTY_FIX32;
        value = twain::Fix32Item(*dpi / UnitsPerInch());
        break;
    }
    default:
        return Fail(TWCC_BADCAP);
    }
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = twain::MakeOneValue(itemType, value);
    return cap.hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
}

TW_UINT16 SetCapability(const TW_CAPABILITY& cap)
{
    const std::optional<TW_ONEVALUE> one = twain::ReadOneValue(cap);
    if (!one)
        return Fail(TWCC_BADVALUE);
    SaneDevice& device = *g_source.device;
    switch (cap.Cap) {
    case CAP_XFERCOUNT: {
        const auto count = static_cast<TW_INT16>(one->Item);
        if (count == 0 || count < -1)
            return Fail(TWCC_BADVALUE);
        g_source.xferCount = count;
        return TWRC_SUCCESS;
    }
    case ICAP_PIXELTYPE:
        return SetPixelType(device, static_cast<TW_UINT16>(one->Item)) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    case ICAP_UNITS:
        if (one->Item != TWUN_INCHES && one->Item != TWUN_CENTIMETERS)
            return Fail(TWCC_BADVALUE);
        g_source.units = static_cast<TW_UINT16>(one->Item);
        return TWRC_SUCCESS;
    case ICAP_XRESOLUTION: {
        const double dpi = twain::Fix32Value(one->Item) * UnitsPerInch();
        return dpi > 0 && device.SetNumberOption("resolution", dpi) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    }
    }
    return Fail(TWCC_BADCAP);
}

TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY& cap)
{
    if (msg == MSG_SET)
        return SetCapability(cap);
    if (msg == MSG_GET || msg == MSG_GETCURRENT)
        return GetCapability(cap);
    return Fail(TWCC_BADPROTOCOL);
}

// --- Listing and opening.

// The devices of the latest listing and their product names, in one order. The manager lists
// its sources as a session starts and opens one of those, so an open finds its device here
// without asking every backend again, which can take seconds where many are installed.
struct Listing {
    std::vector<DeviceLabel> devices;
    std::vector<std::string> names;

    static Listing Fresh()
    {
        Listing listing { sanesource::ListDevices(), {} };
        listing.names = ProductNames(listing.devices);
        return listing;
    }
    const DeviceLabel* Find(const std::string& productName) const
    {
        const auto found = std::find(names.begin(), names.end(), productName);
        return found == names.end() ? nullptr : &devices[static_cast<size_t>(found - names.begin())];
    }
};

Listing g_listing;

TW_UINT16 ListDevices(TW_UINT16 msg, TW_IDENTITY& identity)
{
    static size_t next = 0;
    const std::vector<std::string>& names = g_listing.names;
    if (msg == MSG_GETFIRST) {
        g_listing = Listing::Fresh();
        next = 0;
    }
    if (next >= names.size())
        return TWRC_ENDOFLIST;
    identity = {};
    identity.Version.MajorNum = 1;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    std::strncpy(identity.Version.Info, "1.0", sizeof identity.Version.Info - 1);
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 6;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(identity.Manufacturer, "Pravane", sizeof identity.Manufacturer - 1);
    std::strncpy(identity.ProductFamily, "SANE", sizeof identity.ProductFamily - 1);
    std::strncpy(identity.ProductName, names[next++].c_str(), sizeof identity.ProductName - 1);
    return TWRC_SUCCESS;
}

// A device may open at a resolution outside its own range (SANE's test device opens at 50/65536
// dpi); it then starts at 100 dpi, or the nearest its range allows.
void MendResolution(SaneDevice& device)
{
    const std::optional<double> dpi = device.NumberOption("resolution");
    const std::optional<std::pair<double, double>> range = device.NumberRange("resolution");
    if (!dpi || !range || (*dpi >= range->first && *dpi <= range->second))
        return;
    device.SetNumberOption("resolution", std::clamp(kDefaultDotsPerInch, range->first, range->second));
}

TW_UINT16 OpenDevice(const TW_IDENTITY& identity)
{
    const std::string wanted(identity.ProductName, strnlen(identity.ProductName, kMaxProductName));
    SANE_Status status = SANE_STATUS_GOOD;
    const DeviceLabel* label = g_listing.Find(wanted);
    std::unique_ptr<SaneDevice> device = label ? SaneDevice::Open(label->name, status) : nullptr;
    // A device not in the latest listing, or gone since, is looked for afresh.
    if (!device) {
        g_listing = Listing::Fresh();
        label = g_listing.Find(wanted);
        if (!label)
            return Fail(TWCC_NODS);
        device = SaneDevice::Open(label->name, status);
    }
    if (!device) {
        Report(label->name + ": " + sane_strstatus(status));
        return Fail(status == SANE_STATUS_NO_MEM ? TWCC_LOWMEMORY : TWCC_OPERATIONERROR);
    }
    g_source = {};
    g_source.device = std::move(device);
    g_source.productName = wanted;
    MendResolution(*g_source.device);
    const std::string path = twain::SourceModuleFolder() + "/sane.ini";
    ApplySettings(*g_source.device, DeviceSettings(path, g_source.device->Name()), SettingsTry::Open);
    return TWRC_SUCCESS;
}

// --- A run: enabling, the pages, the end.

TW_UINT16 PendingCount()
{
    return g_source.wanted > 0 ? static_cast<TW_UINT16>(g_source.wanted) : kUnknownCount;
}

void EndRun()
{
    g_source.pending = 0;
    g_source.sheet.reset();
    g_source.transferred.reset();
    g_source.device->Cancel();
    PostEvent(MSG_CLOSEDSREQ);
}

// Starts a sheet: an empty feeder ends the run; other failures wait for the transfer to report.
void StartSheet()
{
    g_source.sheet = g_source.device->Start();
    if (*g_source.sheet == SANE_STATUS_NO_DOCS)
        EndRun();
    else
        g_source.pending = PendingCount();
}

std::string ApplyDialogChoices(const ScanChoices& choices)
{
    SaneDevice& device = *g_source.device;
    if (!SetPixelType(device, choices.pixelType))
        return "The device does not scan in this mode.";
    if (!device.SetNumberOption("resolution", choices.dotsPerInch))
        return "The device does not scan at this resolution.";
    return {};
}

TW_UINT16 Enable(const TW_USERINTERFACE& ui)
{
    ++g_run;
    g_source.parent = static_cast<HWND>(ULongToHandle(ui.hParent));
    g_source.wanted = g_source.xferCount;
    if (ui.ShowUI) {
        ScanChoices choices;
        choices.device = g_source.productName;
        choices.pixelType = CurrentPixelType(*g_source.device);
        choices.dotsPerInch = g_source.device->DotsPerInch().value_or(choices.dotsPerInch);
        if (!RunScanDialog(g_source.parent, choices, ApplyDialogChoices)) {
            EndRun();
            return TWRC_SUCCESS;
        }
    }
    ApplySettings(*g_source.device, std::exchange(g_source.waiting, {}), SettingsTry::Last);
    if (RefusesPassesOfColour(*g_source.device))
        return Fail(TWCC_OPERATIONERROR);
    StartSheet();
    if (g_source.pending)
        PostEvent(MSG_XFERREADY);
    return TWRC_SUCCESS;
}

// The started sheet, started now when none is; a failure as the transfer's.
std::optional<TW_UINT16> SheetProblem()
{
    if (!g_source.sheet)
        g_source.sheet = g_source.device->Start();
    const SANE_Status status = *g_source.sheet;
    if (status == SANE_STATUS_GOOD)
        return std::nullopt;
    g_source.sheet.reset();
    if (status == SANE_STATUS_CANCELLED)
        return TWRC_CANCEL;
    Report(g_source.device->Name() + ": " + sane_strstatus(status));
    return Fail(status == SANE_STATUS_NO_MEM ? TWCC_LOWMEMORY : TWCC_OPERATIONERROR);
}

// What a DIB of the frame holds: one bit or eight per sample.
TW_IMAGEINFO DescribeImage(const FrameParameters& frame, int32_t width, int32_t length)
{
    const bool colour = frame.kind == FrameKind::Rgb;
    const TW_INT16 bits = frame.depth == 1 ? 1 : 8;
    TW_IMAGEINFO info {};
    const TW_UINT32 resolution = twain::Fix32Item(g_source.device->DotsPerInch().value_or(0));
    std::memcpy(&info.XResolution, &resolution, sizeof resolution);
    info.YResolution = info.XResolution;
    info.ImageWidth = width;
    info.ImageLength = length;
    info.SamplesPerPixel = colour ? 3 : 1;
    for (int i = 0; i < info.SamplesPerPixel; ++i)
        info.BitsPerSample[i] = bits;
    info.BitsPerPixel = static_cast<TW_INT16>(bits * info.SamplesPerPixel);
    info.PixelType = static_cast<TW_INT16>(colour ? TWPT_RGB : bits == 1 ? TWPT_BW : TWPT_GRAY);
    return info;
}

// Before the transfer the started sheet's parameters (the length -1 when the device does not
// know it); after it, the picture handed over.
TW_UINT16 ImageInfo(TW_IMAGEINFO& info)
{
    if (g_source.pending == 0)
        return Fail(TWCC_SEQERROR);
    if (g_source.transferred) {
        info = *g_source.transferred;
        return TWRC_SUCCESS;
    }
    if (const std::optional<TW_UINT16> problem = SheetProblem())
        return *problem;
    FrameParameters frame;
    const SANE_Status status = g_source.device->Parameters(frame);
    if (status != SANE_STATUS_GOOD) {
        Report(g_source.device->Name() + ": " + sane_strstatus(status));
        return Fail(TWCC_OPERATIONERROR);
    }
    info = DescribeImage(frame, frame.pixelsPerLine, frame.lines);
    return TWRC_SUCCESS;
}

TW_UINT16 NativeTransfer(TW_UINT32& handle)
{
    handle = 0;
    if (g_source.pending == 0)
        return Fail(TWCC_SEQERROR);
    if (const std::optional<TW_UINT16> problem = SheetProblem())
        return *problem;
    g_source.sheet.reset(); // read now, whatever comes
    const FrameTransfer transfer = TransferFrame(*g_source.device);
    if (transfer.status == SANE_STATUS_CANCELLED)
        return TWRC_CANCEL;
    if (transfer.status != SANE_STATUS_GOOD) {
        Report(g_source.device->Name() + ": " + sane_strstatus(transfer.status));
        return Fail(transfer.status == SANE_STATUS_NO_MEM ? TWCC_LOWMEMORY : TWCC_OPERATIONERROR);
    }
    if (!transfer.dib) {
        Report(g_source.device->Name() + ": the frame's data make no picture");
        return Fail(TWCC_OPERATIONERROR);
    }
    handle = HandleToULong(transfer.dib);
    g_source.transferred = DescribeImage(transfer.parameters, transfer.layout.width, transfer.layout.height);
    return TWRC_XFERDONE;
}

// The end of a page tries the next sheet, while more are wanted and a feeder holds them.
TW_UINT16 PendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS& pending)
{
    if (msg == MSG_ENDXFER && g_source.pending > 0) {
        if (g_source.wanted > 0)
            --g_source.wanted;
        g_source.sheet.reset();
        g_source.transferred.reset();
        if (g_source.wanted != 0 && ReadsFromFeeder(*g_source.device))
            StartSheet();
        else
            EndRun();
    } else if (msg == MSG_RESET) {
        EndRun();
    }
    pending.Count = g_source.pending;
    pending.Reserved = 0;
    return TWRC_SUCCESS;
}

TW_UINT16 Control(pTW_IDENTITY origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dat == DAT_IDENTITY) {
        if (!origin && (msg == MSG_GETFIRST || msg == MSG_GETNEXT))
            return ListDevices(msg, *static_cast<TW_IDENTITY*>(data));
        if (msg == MSG_OPENDS)
            return OpenDevice(*static_cast<TW_IDENTITY*>(data));
        if (msg == MSG_CLOSEDS) {
            ++g_run;
            g_source = {};
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    }
    if (dat == DAT_STATUS) {
        static_cast<TW_STATUS*>(data)->ConditionCode = g_source.condition;
        static_cast<TW_STATUS*>(data)->Reserved = 0;
        return TWRC_SUCCESS;
    }
    if (!g_source.device)
        return Fail(TWCC_SEQERROR);
    switch (dat) {
    case DAT_USERINTERFACE:
        if (msg == MSG_ENABLEDS)
            return Enable(*static_cast<const TW_USERINTERFACE*>(data));
        g_source.pending = 0;
        g_source.sheet.reset();
        g_source.transferred.reset();
        g_source.device->Cancel();
        return TWRC_SUCCESS;
    case DAT_EVENT:
        return twain::TakeSourceEvent(*static_cast<TW_EVENT*>(data), g_run);
    case DAT_CAPABILITY:
        return Capability(msg, *static_cast<TW_CAPABILITY*>(data));
    case DAT_PENDINGXFERS:
        return PendingTransfers(msg, *static_cast<TW_PENDINGXFERS*>(data));
    }
    return Fail(TWCC_BADPROTOCOL);
}

} // namespace

} // namespace sanesource

extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(
    pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    return twain::EntryBoundary(sanesource::Fail, [&]() -> TW_UINT16 {
        using namespace sanesource;
        if (!pData)
            return Fail(TWCC_BADVALUE);
        if (DAT != DAT_STATUS)
            g_source.condition = TWCC_SUCCESS;
        if (DG == DG_CONTROL)
            return Control(pOrigin, DAT, MSG, pData);
        if (DG != DG_IMAGE || MSG != MSG_GET || !g_source.device)
            return Fail(TWCC_BADPROTOCOL);
        if (DAT == DAT_IMAGENATIVEXFER)
            return NativeTransfer(*static_cast<TW_UINT32*>(pData));
        if (DAT == DAT_IMAGEINFO)
            return ImageInfo(*static_cast<TW_IMAGEINFO*>(pData));
        return Fail(TWCC_BADPROTOCOL);
    });
}
