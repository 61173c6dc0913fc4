// Fuzz target for database descriptor files: whatever the bytes, the reader answers what they
// hold as far as they go, and what it answers writes and reads back alike. Bytes the whole
// reading takes for a descriptor read the same both ways and are as long as what is written
// of them, which the whole reading takes too.
#include <jvcgi32/DBDescriptor.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

namespace {

bool SameTexts(const DBDescriptor& a, const DBDescriptor& b)
{
    if (a.name != b.name || a.description != b.description || a.location != b.location
        || a.userName != b.userName || a.tables.size() != b.tables.size())
        return false;
    for (size_t t = 0; t < a.tables.size(); ++t) {
        if (a.tables[t].name != b.tables[t].name || a.tables[t].fields.size() != b.tables[t].fields.size())
            return false;
        for (size_t f = 0; f < a.tables[t].fields.size(); ++f) {
            const DBDescriptorField& x = a.tables[t].fields[f];
            const DBDescriptorField& y = b.tables[t].fields[f];
            if (x.name != y.name || x.dataType != y.dataType || x.dateFormat != y.dateFormat
                || x.caption != y.caption)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DBDescriptor descriptor = ReadDescriptor(std::span(data, size));
    const std::vector<uint8_t> again = WriteDescriptor(descriptor);
    if (!SameTexts(ReadDescriptor(again), descriptor))
        std::abort();
    std::string fault;
    if (const std::optional<DBDescriptor> whole = ReadWholeDescriptor(std::span(data, size), fault)) {
        if (!SameTexts(*whole, descriptor) || again.size() != size || !ReadWholeDescriptor(again, fault))
            std::abort();
    } else if (fault.empty()) {
        std::abort();
    }
    return 0;
}
