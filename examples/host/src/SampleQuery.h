// The sample catalog's queries, which the host's Forms menu publishes and edits: the Query
// Wizard runs on one of their query actions.
#pragma once

#include <QueryDocument.h>

namespace host {

// The sample catalog, made on first use; its databases are the process's list of definitions.
querytool::QueryDocument& SampleQueries();
// The catalog's database node.
DBObject* SampleDatabase();
// The data source and command, then the property sheet of the query named `queryName`; nothing
// when the catalog has no such query.
void RunQueryWizard(const char* queryName);

} // namespace host
