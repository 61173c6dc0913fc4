// The forms sample's block document, which querytool and the sample host keep: RIFF "QDOC"
// holding the database definitions (LIST "DBAS"), the form's field wrappers (LIST "FLDS", one
// LIST "FLD " each) and its query actions (LIST "QRYS", one LIST "QURY" per action), read in
// that order so that queries find their nodes and controls.
#pragma once

#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/DR_SQL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formsample {

struct QueryDocument {
    DDB ddb;
    CArray<DR_FrmFldPrp*, DR_FrmFldPrp*> fieldArray; // what the actions read, not owned
    std::vector<std::unique_ptr<DR_FrmFldPrp>> fields;
    std::vector<std::unique_ptr<DR_SQL>> actions;

    QueryDocument() = default;
    QueryDocument(const QueryDocument&) = delete;
    QueryDocument& operator=(const QueryDocument&) = delete;
    // Actions go first: their queries live in the definitions' nodes.
    ~QueryDocument();

    DR_FrmFldPrp& AddField(R_FFType type, const char* name);
    DR_SQL& AddAction();
    // The action whose query has this name, or null.
    DR_SQL* FindAction(const std::string& queryName) const;
};

// Nodes, queries with their elements and statements, as text lines; each name and text of the
// document as `shown` gives it (a tool shows control characters so that none starts a line).
std::string DumpQueries(QueryDocument& document, std::string (*shown)(std::string_view));

// The sample: database Catalog with a table Items holding a column of every kind, a form of
// text lines, a check box and a submit button, and five query actions (SELECT as a table and as
// a list, INSERT, UPDATE, DELETE).
void MakeSample(QueryDocument& document);
// Writes DIR/Catalog.sqlite with the Items table and its 23 rows; an empty result on success.
std::string WriteSampleDatabase(const std::string& folder);

} // namespace formsample
