// The Query Wizard over the sample catalog's queries.
#include "SampleQuery.h"

#include "SampleDatabases.h"

namespace host {

DBObject* SampleDatabase()
{
    return TheSampleDatabases().List().FindByName("Catalog", DB_LEVEL_DATABASE);
}

void RunQueryWizard(const char* queryName)
{
    if (DR_SQL* action = TheSampleDatabases().Document().FindAction(queryName))
        action->QueryWizard();
}

} // namespace host
