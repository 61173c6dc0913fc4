// The product names of SANE devices: the name then the model, cut to 33 characters and distinct.
#include "ProductNames.h"

#include <gtest/gtest.h>

namespace {

using sanesource::DeviceLabel;
using sanesource::ProductNames;

TEST(ProductNames, NameThenModelCutAndMadeDistinct)
{
    const std::string longName = "net:192.168.100.200:genesys:libusb:001:004";
    const std::vector<std::string> names = ProductNames({
        { "test:0", "frontend-tester" }, { "plain", "" }, { longName, "A" }, { longName, "B" },
        { longName, "C" }, { "net:192.168.100.200:genesys:lib~2", "" }, // named as an earlier cut was marked
    });
    const std::vector<std::string> expected = {
        "test:0 frontend-tester",
        "plain",
        "net:192.168.100.200:genesys:libus",
        "net:192.168.100.200:genesys:lib~2",
        "net:192.168.100.200:genesys:lib~3",
        "net:192.168.100.200:genesys:lib~4",
    };
    EXPECT_EQ(names, expected);
    for (const std::string& name : names)
        EXPECT_LE(name.size(), sanesource::kMaxProductName);
}

} // namespace
