// A form page shown in the system's headless browser (chromium): its picture, and its document
// as the page's scripts left it, from one run with a fresh profile and no network.
#pragma once

#include <filesystem>
#include <string>

namespace formhtml {

// Whether the browser is installed (the setup script installs it).
bool BrowserInstalled();

// Loads `page` in a window of `width` × `height` pixels, writes the picture to `png` and the
// document to `dom`. The browser's profile and log go into `scratch`. Answers an empty string,
// or what went wrong.
std::string ShowInBrowser(const std::filesystem::path& page, const std::filesystem::path& png,
    const std::filesystem::path& dom, int width, int height, const std::filesystem::path& scratch);

} // namespace formhtml
