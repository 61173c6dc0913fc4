// Reading a device's section of sane.ini through the profile functions.
#include "Settings.h"

#include <pravane/kernel/Paths.h>

#include <win32/Profiles.h>

#include <vector>

namespace sanesource {

namespace {

constexpr DWORD kSectionBytes = 32 * 1024;

} // namespace

std::vector<OptionSetting> DeviceSettings(const std::string& posixPath, const std::string& device)
{
    std::vector<char> text(kSectionBytes, '\0');
    const std::string path = kernel::ToWindowsPath(posixPath);
    const DWORD length = GetPrivateProfileSectionA(device.c_str(), text.data(), kSectionBytes, path.c_str());
    std::vector<OptionSetting> settings;
    for (size_t at = 0; at < length && text[at] != '\0';) {
        const std::string line(text.data() + at);
        at += line.size() + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        // Blanks around the name and the value are the profile's, not the option's.
        const auto trimmed = [](std::string part) {
            const size_t first = part.find_first_not_of(" \t");
            const size_t last = part.find_last_not_of(" \t");
            return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        };
        settings.emplace_back(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return settings;
}

} // namespace sanesource
