// Distinct product names of at most 33 characters.
#include "ProductNames.h"

#include <algorithm>

namespace sanesource {

namespace {

// A device without a model gets its bare name, with no trailing blank.
std::string Labelled(const DeviceLabel& device)
{
    std::string name = device.model.empty() ? device.name : device.name + " " + device.model;
    if (name.size() > kMaxProductName)
        name.resize(kMaxProductName);
    return name;
}

std::string WithMark(std::string name, size_t number)
{
    const std::string mark = "~" + std::to_string(number);
    // Room for the mark comes out of the name: 33 characters with "~2" are cut to 31, then end at
    // 33 again. The min keeps a short name from being padded with zeros.
    name.resize(std::min(name.size(), kMaxProductName - mark.size()));
    return name + mark;
}

} // namespace

std::vector<std::string> ProductNames(const std::vector<DeviceLabel>& devices)
{
    std::vector<std::string> names;
    names.reserve(devices.size());
    const auto taken = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const DeviceLabel& device : devices) {
        std::string name = Labelled(device);
        // Each try marks the plain label afresh, so "~3" replaces "~2" instead of following it.
        for (size_t number = 2; taken(name); ++number)
            name = WithMark(Labelled(device), number);
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace sanesource
