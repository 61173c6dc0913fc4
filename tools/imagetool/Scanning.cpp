// Scanning from the command line: CTwain with the source's interface hidden, each image written
// as a BMP file.
#include "Scanning.h"

#include "ScannedPage.h"
#include "ScanningFolder.h"
#include "ToolPictures.h"

#include <jvimage32/Twain.h>

#include <classlib/Wnd.h>

#include <win32/Memory.h>
#include <win32/Window.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace imagetool {

namespace {

// Scan fills this from the arguments and ToolTwain keeps a reference to it. An empty source means
// the default one; an unset pixel type or resolution isn't negotiated, which leaves the source's
// own setting.
struct ScanOptions {
    std::string source;
    std::optional<int> pixelType;
    std::optional<double> resolution;
    bool all = false;
    std::string out;
};

// The file name of page `page`: OUT with %d replaced by the page number when it has one.
std::string PagePath(const std::string& pattern, int page)
{
    // Only the first %d is replaced, without padding: "page%d.bmp" gives "page3.bmp" for page 3.
    // The 2 skipped below is the length of "%d".
    const size_t at = pattern.find("%d");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + std::to_string(page) + pattern.substr(at + 2);
}

// CTwain drives the session and calls the overrides here to set up the source, hand over an image
// or report an error. They record the outcome in members, which Scan reads once ModalAcquire has
// returned.
class ToolTwain : public CTwain {
public:
    ToolTwain(tools::CommandLine& cli, const ScanOptions& options)
        : m_cli(cli)
        , m_options(options)
    {
        SetShowUI(0);
        SetAcquringMode(options.all ? 1 : 0);
    }

    // The first setting the source refuses ends the negotiation with 0, after Refused has named
    // it; 1 lets the transfer go on.
    int NegotiateCapabilities() override
    {
        // The test is on whether the option was given, not on its value: TWPT_BW is 0 and must
        // still be sent.
        if (m_options.pixelType && !SetCurrentPixelType(*m_options.pixelType))
            return Refused("pixel type");
        if (m_options.resolution && !SetCurrentResolution(*m_options.resolution))
            return Refused("resolution");
        // In TWAIN a count of -1 means as many images as the source has.
        if (!SetXferCount(m_options.all ? -1 : 1))
            return Refused("transfer count");
        return 1;
    }

    void DibReceived(void* dib, TW_IMAGEINFO*) override
    {
        // Counting before use makes the first page number 1. A page whose write fails keeps its
        // number, so later pages aren't renumbered.
        const std::string path = PagePath(m_options.out, ++m_pages);
        // A failed write is reported and remembered but doesn't stop the scan; Scan then exits
        // with 1.
        if (const std::string problem = WriteScannedPage(static_cast<HGLOBAL>(dib), path); !problem.empty()) {
            m_cli.Fail(problem);
            m_failed = true;
        }
        // The image is this handler's to free, whether or not it was written. WriteScannedPage has
        // let go of its lock by the time it returns.
        GlobalFree(dib);
    }

    // No boxes: the reason goes to standard error and a failed transfer is not retried. The
    // default source that did not open is told of once the caller knows whether there is any.
    int TwainError(TW_ERR kind) override
    {
        // Indexed by the error kind, so the entries must stay in the order of the TWERR values,
        // the unused place included.
        static const char* const kWhat[] = { "the source manager did not open", "the source did not open",
            "the source could not be enabled", "a capability call came too early", "",
            "an image transfer failed" };
        const std::string what
            = std::string(kWhat[kind]) + " (condition " + std::to_string(ConditionCode()) + ")";
        // Held back because Scan may have a better message: when the manager lists no source at
        // all, it says so instead.
        if (kind == TWERR_OPEN_SOURCE && m_options.source.empty())
            m_defaultNotOpened = what;
        else
            m_cli.Fail(what);
        m_failed = true;
        return 0;
    }

    // Pages received, including those that couldn't be written.
    int Pages() const { return m_pages; }
    bool Failed() const { return m_failed; }
    // Why the default source did not open; empty when it did, or a named one was asked for.
    const std::string& DefaultNotOpened() const { return m_defaultNotOpened; }

private:
    int Refused(const char* what)
    {
        m_cli.Fail(std::string("the source refused the ") + what);
        return 0;
    }

    tools::CommandLine& m_cli;
    // A reference, so the options must outlive this object; in Scan they are declared before it.
    const ScanOptions& m_options;
    int m_pages = 0;
    bool m_failed = false;
    std::string m_defaultNotOpened;
};

std::optional<int> PixelTypeNamed(const std::string& name)
{
    if (name == "bw")
        return TWPT_BW;
    if (name == "gray")
        return TWPT_GRAY;
    if (name == "rgb")
        return TWPT_RGB;
    return std::nullopt;
}

// The hidden window the source's events come to.
class EventWindow {
public:
    EventWindow()
    {
        // The window has no behaviour of its own, so the default procedure is enough. It is
        // created without WS_VISIBLE and never shown.
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ImagetoolScan";
        RegisterClassA(&wc);
        m_wnd.Attach(CreateWindowExA(0, wc.lpszClassName, "imagetool", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
            nullptr, nullptr, nullptr));
    }
    // A copy would destroy the same window a second time.
    EventWindow(const EventWindow&) = delete;
    EventWindow& operator=(const EventWindow&) = delete;
    // Detach takes the handle out of m_wnd first, so the member no longer refers to a window that
    // is gone when its own destructor runs.
    ~EventWindow() { DestroyWindow(m_wnd.Detach()); }
    CWnd* Get() { return &m_wnd; }

private:
    CWnd m_wnd;
};

std::string NoSourceManager(const std::string& folder)
{
    return "no source manager in the Windows folder " + folder
        + " (PRAVANE_WINDIR names the folder; a build has one in its windows folder)";
}

// Why there is nothing to scan from: the manager lists no source, as with SANE's stock settings
// and no scanner attached.
std::string NoSourceFound(const std::string& folder)
{
    return "no scanner was found: the source manager in " + folder
        + " lists no source. SANE's devices come from the backends its dll.conf enables"
          " (/etc/sane.d/dll.conf, or the one in the folder SANE_CONFIG_DIR names); its test device"
          " is enabled by a line \"test\" there";
}

// The product names of the sources the manager lists.
std::vector<std::string> SourceNames(CTwain& twain)
{
    std::vector<std::string> names;
    int count = 0;
    HGLOBAL list = twain.GetSourceIdList(&count, nullptr);
    const auto* ids = list ? static_cast<const TW_IDENTITY*>(GlobalLock(list)) : nullptr;
    // A list that is missing or can't be locked gives no names. The length is capped so that a
    // name filling its field without a terminator isn't read past the end.
    for (int i = 0; ids && i < count; ++i)
        names.emplace_back(ids[i].ProductName, strnlen(ids[i].ProductName, sizeof(TW_STR32) - 1));
    // The names have been copied by now, so the list can go; it is freed even if locking it
    // failed.
    if (list) {
        GlobalUnlock(list);
        GlobalFree(list);
    }
    return names;
}

} // namespace

int ListSources(tools::CommandLine& cli)
{
    // Must come before CTwain is made: it may set PRAVANE_WINDIR, which decides the folder the
    // source manager is taken from.
    const std::string folder = FindSourceManagerFolder();
    CTwain twain;
    if (!twain.TwainAvailable())
        return cli.Fail(NoSourceManager(folder));
    const std::vector<std::string> names = SourceNames(twain);
    if (names.empty())
        return cli.Fail(NoSourceFound(folder));
    for (const std::string& name : names)
        cli.PrintLine(name);
    return cli.Finish(0);
}

int Scan(tools::CommandLine& cli, int argc, char** argv)
{
    ScanOptions options;
    // An option that lacks its value because it comes last fails the hasValue tests and ends in
    // the unknown option branch.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--all") {
            options.all = true;
        } else if (argument == "--source" && hasValue) {
            options.source = argv[++i];
        } else if (argument == "--pixel-type" && hasValue) {
            options.pixelType = PixelTypeNamed(argv[++i]);
            if (!options.pixelType)
                return cli.WrongUsage("--pixel-type is bw, gray or rgb");
        } else if (argument == "--resolution" && hasValue) {
            options.resolution = Number(argv[++i]);
            if (!options.resolution || *options.resolution <= 0)
                return cli.WrongUsage("--resolution needs a positive number");
        } else if (argument.starts_with("--") || !options.out.empty()) {
            return cli.WrongUsage("unknown option or second output " + argument);
        } else {
            options.out = argument;
        }
    }
    if (options.out.empty())
        return cli.WrongUsage("scan takes OUT.bmp");
    static const tools::OutputForm kBmp { "BMP pictures", { "bmp", "dib", "rle" } };
    // The name is checked before the source manager is touched, with %d still in it. The list of
    // inputs is empty because a scan reads no picture file.
    if (const std::string why = tools::WhyNotAnOutput(options.out, {}, kBmp); !why.empty())
        return cli.WrongUsage(why);
    const std::string folder = FindSourceManagerFolder();
    // Declared before twain so that it is destroyed after it: the session never outlives the
    // window its events come to.
    EventWindow window;
    ToolTwain twain(cli, options);
    if (!twain.TwainAvailable())
        return cli.Fail(NoSourceManager(folder));
    // Without --source nothing is selected here and the default source is opened during the
    // acquisition. If the named one can't be selected, the session is taken back to TWAIN's state
    // 1 before leaving.
    if (!options.source.empty() && !twain.SetSelectedSource(options.source.c_str(), window.Get())) {
        twain.DropToState(1);
        return cli.Fail("no source is called " + options.source);
    }
    twain.ModalAcquire(window.Get());
    // This comes before the test of Failed, which is also true in this case but stands for errors
    // already printed; the held-back message would otherwise be lost.
    if (!twain.DefaultNotOpened().empty())
        return cli.Fail(SourceNames(twain).empty() ? NoSourceFound(folder) : twain.DefaultNotOpened());
    if (twain.Failed())
        return 1;
    // No error was reported, yet no image came either, so without this the command would end as a
    // success with no file written.
    if (twain.Pages() == 0)
        return cli.Fail("the source gave no image");
    return cli.Finish(0);
}

} // namespace imagetool
