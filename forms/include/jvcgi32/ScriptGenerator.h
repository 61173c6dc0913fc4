// The generators of the scripts that carry out a form's query on a web server: the language-
// neutral base, which collects columns and controls and builds the SQL statement, and the Perl
// CGI generator. A query the script could not carry out faithfully (a control the form no
// longer has, an element whose node is missing, a name SQL cannot hold) gives a short script
// that reports why instead.
#pragma once

#include <jvcgi32/DR_SQL.h>

#include <classlib/File.h>
#include <classlib/String.h>

#include <string>
#include <string_view>
#include <vector>

class DR_FrmFldPrp;
namespace jvcgi32::sql {
struct WhereSpelling;
}

class JVCGI32_API DScriptGenerator {
public:
    // The page address comes as the class library holds it; the generator keeps all its text as
    // std::string, as the escaping and the built scripts are.
    DScriptGenerator(CFile* file, CString pageURL);
    virtual ~DScriptGenerator() = default;
    DScriptGenerator(const DScriptGenerator&) = delete;
    DScriptGenerator& operator=(const DScriptGenerator&) = delete;

    // The base prepares the output file only; a language's generator writes the whole script.
    virtual int Generate();
    virtual void WriteErrorScript(int code);
    virtual int AppendSelectStatement(std::string& statement);

    // Empties the output file and leaves it open for writing from its start.
    int PrepareOutputFile();
    void WriteText(std::string_view text);
    // Fills the column and control arrays: 0 on success, 1 when the query has no columns.
    int CollectColumns();
    static std::string GetColumnTypeKeyword(int dataType, int dateFormat);

    int AppendInsertStatement(std::string& statement);
    int AppendUpdateStatement(std::string& statement);
    int AppendDeleteStatement(std::string& statement);
    // " WHERE " and the query's WHERE text, or nothing when it renders empty.
    std::string GetWhereClause();
    std::string GetConditionText(const DQueryCondition& condition);
    // The index in m_Controls of the form control with that id, or -1.
    int FindControlIndex(unsigned long controlID) const;

    // Why the query cannot be written as a script; empty while nothing was refused. The first
    // refusal is kept.
    const std::string& GetRefusal() const { return m_refusal; }

    const std::string& GetPageURL() const { return m_strPageURL; }
    const std::string& GetFolder() const { return m_strFolder; }
    int GetPageSize() const { return m_nPageSize; }

    DR_SQL* m_pSQL = nullptr;
    std::string m_strPageURL;
    std::string m_strName;
    std::string m_strFolder;
    int m_nPageSize = 7;
    CFile* m_pFile = nullptr;
    std::vector<std::string> m_Columns;
    std::vector<std::string> m_ColumnTypes;
    std::vector<std::string> m_QualifiedColumns;
    std::vector<std::string> m_Captions;
    std::vector<std::string> m_ColumnValues;
    std::vector<std::string> m_Controls;
    std::vector<std::string> m_ControlValues;
    std::string m_strDirectory;
    std::string m_strFileName;
    std::string m_strExtension;

    std::string m_strLineBreak;
    std::string m_strResume;
    char m_chIndexOpen = '[';
    char m_chIndexClose = ']';
    std::string m_strSigil;
    std::string m_strEscapedSigil;
    std::string m_strValueOpen;
    std::string m_strValueClose;

protected:
    // How the script checks each control's value before it reaches the statement: "text",
    // "number", "check" or "date", then " where" when an UPDATE or DELETE selects rows by it and
    // " like" when it stands in a LIKE pattern there. One entry per m_Controls entry.
    std::vector<std::string> m_controlKinds;
    // The caption (or field name) of each column that has a value, as m_ColumnValues.
    std::vector<std::string> m_valueCaptions;
    // The control ids the query uses, with the form's wrappers in their order.
    std::vector<unsigned long> m_controlIDs;

    void Refuse(const std::string& why);
    // The error text of a generation failure code (1: no columns, 2: no insert values, 3: no
    // update values); empty for any other code.
    static const char* GenerationErrorText(int code);
    // SQL text as it stands inside the statement literal of the script's language.
    virtual std::string StatementSql(const std::string& sql);
    // A literal entry of the column-value list, in the language's double quotes' content.
    virtual std::string EntryText(const std::string& text) { return text; }
    // The first table of the query's FROM list as SQL names it.
    std::string FirstTableName();
    // The value a column writes (INSERT, UPDATE) and its column-value entry; false without one.
    bool ColumnValueText(const DQueryColumn& column, std::string& value, std::string& entry);
    DQuery* Query() const { return m_pSQL ? m_pSQL->m_pQuery : nullptr; }
    // The statement text referring to control `index`, between the field type's quotes.
    std::string ControlValue(int index, int dataType);
    // A name as SQL takes it: as it is when plain, else in brackets; refused when SQL cannot.
    std::string SqlName(const std::string& name);
    std::string QualifiedName(const DQueryElement& element);
    // How the WHERE text and names are written in this script's statement literal.
    jvcgi32::sql::WhereSpelling Spelling();

private:
    std::string m_refusal;
};

class JVCGI32_API DPerlGenerator : public DScriptGenerator {
public:
    DPerlGenerator(CFile* file, CString pageURL);

    int Generate() override;
    // The script of a query without columns, or of one refused at generation.
    void WriteErrorScript(int code) override;
    int WriteScriptPrefix(std::string& script);

    // The whole script for the query, built in memory; its refusal, if any, is GetRefusal().
    std::string BuildScript();

protected:
    std::string StatementSql(const std::string& sql) override;
    std::string EntryText(const std::string& text) override;

private:
    std::string ErrorScript(const std::string& text);
    // The prefix's numbered sections, in the order the script holds them.
    std::string DataSourceSection(const DQuery& query);
    std::string ColumnsSection(const std::string& command);
    std::string ControlsSection();
    // The statement (and for UPDATE and DELETE the count of rows it touches), with CRLF ends.
    std::string StatementSection(DQuery& query, const std::string& command);
    // The heading of the statement's section and the values an INSERT or UPDATE writes.
    std::string ValuesSection(const std::string& command);
};

// The Active Server Pages page of a query: VBScript that sets up the data source, columns,
// controls and statement, then includes the server's file that runs it ("Results",
// "InsertCommand", "UpdateCommand" or "DeleteCommand" with ".inc" in the script folder). The
// statement is never taken from the request; control values are checked by kind before they
// reach it; the data folder of file data sources is the application setting "DataFolder".
class JVCGI32_API DASPGenerator : public DScriptGenerator {
public:
    DASPGenerator(CFile* file, CString pageURL);

    int Generate() override;
    // The error page of a query without columns, or of one refused at generation.
    void WriteErrorScript(int code) override;
    // The lines that set DataSource for the DSN type of the query's database.
    std::string GetDataSourceLine();
    // The WHERE text of the statement (what Show SQL shows), as the page's statement holds it.
    std::string GetFlatWhereText();

    // The whole page for the query, built in memory; its refusal, if any, is GetRefusal().
    std::string BuildPage();

    std::string m_strErrorFile; // "ErrorFile" once the error page was written

protected:
    std::string StatementSql(const std::string& sql) override;
    std::string EntryText(const std::string& text) override;

private:
    std::string ErrorPage(const std::string& text);
};
