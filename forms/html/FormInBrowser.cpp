// Runs chromium headless under a time limit. The page is ours and local, so the browser runs
// without its sandbox (which refuses to start as root) and with every name resolving to
// nothing, so that neither the page nor the browser's own services reach the network.
#include "FormInBrowser.h"

#include <cctype>
#include <cstdlib>
#include <sys/wait.h>
#include <system_error>

namespace formhtml {

namespace {

constexpr char kBrowser[] = "/usr/bin/chromium";
// Starting the browser takes seconds on a busy machine; a run past this has hung.
constexpr int kTimeLimitSeconds = 180;

std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The page's file URL, every byte but the unreserved ones and '/' percent-encoded.
std::string FileUrl(const std::filesystem::path& page)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(page).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            url += static_cast<char>(c);
        else
            url += std::string { '%', kHex[c >> 4], kHex[c & 15] };
    }
    return url;
}

} // namespace

bool BrowserInstalled()
{
    std::error_code error;
    return std::filesystem::is_regular_file(kBrowser, error);
}

std::string ShowInBrowser(const std::filesystem::path& page, const std::filesystem::path& png,
    const std::filesystem::path& dom, int width, int height, const std::filesystem::path& scratch)
{
    if (!BrowserInstalled())
        return std::string(kBrowser) + " is not installed";
    std::error_code error;
    const std::filesystem::path profile = scratch / "browser-profile";
    std::filesystem::remove_all(profile, error);
    std::filesystem::create_directories(profile, error);
    std::filesystem::remove(png, error);
    const std::filesystem::path log = scratch / "browser.log";
    const std::string command = "timeout " + std::to_string(kTimeLimitSeconds) + " " + kBrowser
        + " --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1"
          " --no-first-run --no-default-browser-check --disable-extensions --disable-sync"
          " --disable-background-networking --disable-component-update"
          " --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir="
        + Quoted(profile) + " --window-size=" + std::to_string(width) + "," + std::to_string(height)
        + " --screenshot=" + Quoted(png) + " --dump-dom " + Quoted(FileUrl(page)) + " > " + Quoted(dom)
        + " 2> " + Quoted(log);
    const int status = std::system(command.c_str());
    std::filesystem::remove_all(profile, error);
    if (status != 0) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code == 124
            ? "the browser took longer than " + std::to_string(kTimeLimitSeconds) + " s; see " + log.string()
            : "the browser failed (exit status " + std::to_string(code) + "); see " + log.string();
    }
    if (!std::filesystem::is_regular_file(png, error))
        return "the browser wrote no picture; see " + log.string();
    return "";
}

} // namespace formhtml
