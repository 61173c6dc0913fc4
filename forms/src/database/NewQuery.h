// The one way a query comes into a database's list, for the editors that make queries.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

// A new, empty query named `name` of `database`, added to the end of its queries; null without
// a database.
DQuery* NewQueryOf(DBObject* database, CString name);
