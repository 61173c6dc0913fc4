// The export macro of the Access schema library.
#pragma once

#define MDB_API __attribute__((visibility("default")))
