// The Query Wizard over the sample catalog's queries, which the host's Forms menu publishes and
// edits.
#pragma once

#include <jvcgi32/DDB.h>

namespace host {

// The catalog's database node.
DBObject* SampleDatabase();
// The data source and command, then the property sheet of the query named `queryName`; nothing
// when the catalog has no such query.
void RunQueryWizard(const char* queryName);

} // namespace host
