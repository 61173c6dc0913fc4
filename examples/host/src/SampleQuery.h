// The sample form's query action: database Shop described in the document's definitions and a
// SELECT on it over the form's fields, edited in the Query Wizard from the Forms menu.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/DR_SQL.h>

namespace host {

class SampleQuery {
public:
    explicit SampleQuery(DR_FrmFldPrpArray* formFields);
    SampleQuery(const SampleQuery&) = delete;
    SampleQuery& operator=(const SampleQuery&) = delete;

    DBObject* Database() const { return m_database; }
    DR_SQL& Action() { return m_action; }
    // The data source and command, then the query's property sheet.
    void RunWizard() { m_action.QueryWizard(); }

private:
    // Declared first: the action's query lives in the definitions and goes before them.
    DDB m_ddb;
    DR_SQL m_action;
    DBObject* m_database = nullptr;
};

// The query action of the form the host's page carries.
SampleQuery& TheSampleQuery();

} // namespace host
