// The device options no capability covers, from sane.ini beside the source: a section per
// device, named as the backend names it ("[test:0]"), holding "option=value" lines
// ("test-picture=Grid", "source=Automatic Document Feeder", "depth=16").
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sanesource {

using OptionSetting = std::pair<std::string, std::string>;

// The settings of `device` in the file at `posixPath`, in their order; none when either is missing.
std::vector<OptionSetting> DeviceSettings(const std::string& posixPath, const std::string& device);

} // namespace sanesource
