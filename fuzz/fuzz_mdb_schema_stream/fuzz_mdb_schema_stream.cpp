// Fuzz target for the schema helper's output as the library reads it: whatever the bytes, the
// reader answers a schema or nothing, and a schema it answers writes back to the same bytes.
#include "SchemaStream.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<mdb::Schema> schema = mdb::ReadSchemaStream(bytes);
    // A failure stated without its reason reads with the reader's own words for that (a schema
    // holds a failure as its reason), the one form the writer never makes; every other schema
    // writes back to the bytes it was read from.
    constexpr size_t kReasonLength = 7; // after the tag, the version and the status
    const bool reasonless
        = schema && !schema->failure.empty() && bytes[kReasonLength] == 0 && bytes[kReasonLength + 1] == 0;
    if (schema && !reasonless) {
        const std::vector<uint8_t> again = mdb::WriteSchemaStream(*schema);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
            std::abort();
    }
    return 0;
}
