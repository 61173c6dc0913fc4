// The sample catalog's queries and the Query Wizard over them.
#include "SampleQuery.h"

namespace host {

querytool::QueryDocument& SampleQueries()
{
    static querytool::QueryDocument* document = [] {
        auto* made = new querytool::QueryDocument;
        querytool::MakeSample(*made);
        return made;
    }();
    return *document;
}

DBObject* SampleDatabase()
{
    SampleQueries();
    return DDB::pDDBList ? DDB::pDDBList->FindByName("Catalog", DB_LEVEL_DATABASE) : nullptr;
}

void RunQueryWizard(const char* queryName)
{
    if (DR_SQL* action = SampleQueries().FindAction(queryName))
        action->QueryWizard();
}

} // namespace host
