// The sample page's database definitions, the process's one list: querytool's sample catalog
// (its form and query actions with it) and a depot beside it, edited in the Database Wizard from
// the Forms menu.
#pragma once

#include <QueryDocument.h>

namespace host {

class SampleDatabases {
public:
    SampleDatabases();
    SampleDatabases(const SampleDatabases&) = delete;
    SampleDatabases& operator=(const SampleDatabases&) = delete;

    // Runs the Database Wizard over the definitions; true when OK kept its edits.
    bool Edit();
    DDBList& List() { return *DDB::pDDBList; }
    // The catalog's document: its form fields and query actions over the definitions.
    formsample::QueryDocument& Document() { return m_document; }

private:
    formsample::QueryDocument m_document;
};

// The definitions the host's page carries, made on first use and kept to the end of the
// process, since the query actions live in them.
SampleDatabases& TheSampleDatabases();

} // namespace host
