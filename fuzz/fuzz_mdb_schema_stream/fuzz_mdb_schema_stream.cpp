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
    if (schema) {
        const std::vector<uint8_t> again = mdb::WriteSchemaStream(*schema);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
            std::abort();
    }
    return 0;
}
