// Running the schema helper on one file: start, read its output within a bound and a deadline,
// judge how it ended. Every way it can go wrong comes back as a sentence for the exception.
#pragma once

#include "SchemaStream.h"

#include <chrono>
#include <string>
#include <variant>

namespace mdb {

// The schema of the file at `posixPath`, or why it could not be had.
MDB_API std::variant<Schema, std::string> ReadSchemaWithHelper(const std::string& posixPath);

// Test seams: the helper's path (empty: beside this library), a fault the helper fakes
// ("crash", "hang", "garbage", "exit"; empty: none), and the deadline.
MDB_API void SetHelperPathForTesting(std::string path);
MDB_API void SetHelperFaultForTesting(std::string fault);
MDB_API void SetHelperDeadlineForTesting(std::chrono::milliseconds deadline);

} // namespace mdb
