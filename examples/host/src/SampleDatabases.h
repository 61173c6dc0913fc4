// The sample page's database definitions: a shop and a depot with their tables and fields,
// edited in the Database Wizard from the Forms menu.
#pragma once

#include <jvcgi32/DDB.h>

namespace host {

class SampleDatabases {
public:
    SampleDatabases();
    SampleDatabases(const SampleDatabases&) = delete;
    SampleDatabases& operator=(const SampleDatabases&) = delete;

    // Runs the Database Wizard over the definitions; true when OK kept its edits.
    bool Edit();
    DDBList& List() { return *DDB::pDDBList; }

private:
    DDB m_ddb;
};

// The definitions the host's page carries.
SampleDatabases& TheSampleDatabases();

} // namespace host
