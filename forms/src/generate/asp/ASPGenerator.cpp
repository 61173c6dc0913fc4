// The Active Server Pages page of a query. The page is built in memory and written in one
// piece: the settings block (data source, columns, controls and their kinds), the block that
// reads and checks the controls, the statement, and the include that runs it. Author and schema
// text goes into VBScript literals through VbsLiteral, so no text can end a literal or the
// script block; a query that cannot be carried out faithfully gives the error page.
#include <jvcgi32/HtmlEscape.h>
#include <jvcgi32/ScriptGenerator.h>

#include "database/ScriptEscaping.h"

#include <ASPTexts.h>

namespace {

using jvcgi32::escape::VbsLiteral;

constexpr const char* kCrlf = "\r\n";

// Each "\n" of a fixed text as CRLF.
std::string Lines(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string(kCrlf) : std::string(1, c);
    return out;
}

std::string Quoted(const std::string& text)
{
    return "\"" + VbsLiteral(text) + "\"";
}

// "Dim name(bound)" with a count of 0 giving a bound of 0.
std::string DimLine(const char* name, size_t count)
{
    return std::string("Dim ") + name + "(" + std::to_string(count > 0 ? count - 1 : 0) + ")\n";
}

std::string AssignAll(const char* name, const std::vector<std::string>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += std::string(name) + "(" + std::to_string(i) + ") = " + Quoted(values[i]) + "\n";
    return text;
}

struct DriverRow {
    const char* driver;
    const char* extension;
    bool named; // the file name is part of the data source
};

// By DSN type code; 0 (ODBC) names a data source and has no row.
const DriverRow kDrivers[] = {
    { "", "", true },
    { "Driver={Microsoft Access Driver (*.mdb)}; DBQ=", ".mdb", true },
    { "Driver={SQL Server}; DBQ=", "", true },
    { "Driver={Microsoft dBase Driver (*.dbf)}; DBQ=", "", false },
    { "Driver={FoxPro Driver (*.dbf)}; DBQ=", ".dbf", true },
    { "Driver={Paradox Driver (*.db)}; DBQ=", ".db", true },
    { "Driver={Microsoft Text Driver (*.txt;*.csv)}; DBQ=", ".txt", true },
    { "Driver={Oracle}; DBQ=", "", true },
};

// The fixed texts are files beside this one, compiled in byte for byte. The control block reads
// each control's value, checks it by its kind as the Perl script does, and keeps it with its
// single quotes doubled; a value that fails sets message, and the page then builds no statement.
// The statement is never read from the request. A page that changes the database runs only for a
// posted form and reads only what was posted (PostedOnly): a link or an image elsewhere must not
// change rows, nor a cookie stand in for a value.
namespace texts = jvcgi32::asp::texts;

} // namespace

DASPGenerator::DASPGenerator(CFile* file, CString pageURL)
    : DScriptGenerator(file, pageURL)
{
    m_strLineBreak = "\"_\r\n";
    m_strResume = "&\"";
    m_chIndexOpen = '(';
    m_chIndexClose = ')';
    m_strSigil = "";
    m_strEscapedSigil = "";
    m_strValueOpen = "\"&";
    m_strValueClose = "&\"";
}

std::string DASPGenerator::StatementSql(const std::string& sql)
{
    return VbsLiteral(DScriptGenerator::StatementSql(sql));
}

std::string DASPGenerator::EntryText(const std::string& text)
{
    return VbsLiteral(text);
}

std::string DASPGenerator::GetDataSourceLine()
{
    DQuery* query = Query();
    const DBObject* database = query ? query->m_pDatabase : nullptr;
    const std::string name(database ? database->m_strName : CString());
    const int type = database ? database->m_nDSNType : 0;
    if (type == 0)
        return "DataSource = " + Quoted(name) + kCrlf;
    const DriverRow row
        = type > 0 && type < static_cast<int>(std::size(kDrivers)) ? kDrivers[type] : kDrivers[0];
    // File data lies in the folder the site's administrator names, outside the web folder.
    const std::string file = row.named ? VbsLiteral(name + row.extension) : "";
    return Lines("If Application(\"DataFolder\") = \"\" Then\n"
                 "    DataSource = \"\"\n"
                 "    message = \"The site's data folder (the application setting DataFolder) is not set.\"\n"
                 "Else\n"
                 "    DataSource = \""
        + VbsLiteral(row.driver) + "\" & Application(\"DataFolder\") & \"/" + file + ";\"\n" + "End If\n");
}

std::string DASPGenerator::GetFlatWhereText()
{
    const std::string where = GetWhereClause();
    return where.empty() ? where : where.substr(6); // after "WHERE "
}

std::string DASPGenerator::ErrorPage(const std::string& text)
{
    m_strErrorFile = "ErrorFile";
    return Lines("<HTML>\n<HEAD>\n<TITLE>Database Connectivity Test by ASP</TITLE>\n</HEAD>\n"
                 "<BODY BGCOLOR=#FFFFFF>\n<H1>Database Connectivity Test by ASP- Results</H1>\n<P>"
        + jvcgi32::HtmlEscape(text) + "</P>\n</body>\n</html>\n");
}

void DASPGenerator::WriteErrorScript(int code)
{
    WriteText(ErrorPage(GenerationErrorText(code)));
}

std::string DASPGenerator::BuildPage()
{
    DQuery* query = Query();
    if (!query) {
        Refuse("The form has no query.");
        return ErrorPage(GetRefusal());
    }
    if (!query->m_pDatabase)
        Refuse("The query's database " + std::string(query->m_strDatabase) + " is not in the document.");
    if (CollectColumns() != 0)
        return ErrorPage(GenerationErrorText(1));
    const std::string command(query->m_strCommand);
    if (command != "SELECT" && command != "INSERT" && command != "UPDATE" && command != "DELETE")
        Refuse("The command \"" + command + "\" is not one a query can run.");
    // The folder stands in the include directive as it is.
    const std::string& folder = m_strFolder;
    if (folder.find_first_of("\"<>") != std::string::npos || folder.find("--") != std::string::npos)
        Refuse("The script folder " + folder + " cannot be named in an include directive.");

    const size_t columnCount = m_Columns.size();
    const size_t controlCount = m_Controls.size();
    std::string settings = "<%\n";
    settings += "ScriptPath = " + Quoted(m_strFolder) + "\n";
    settings += "message = \"\"\n";
    const std::string dataSource = GetDataSourceLine();
    settings += "PageSize =  " + std::to_string(m_nPageSize) + "\n";
    settings += "'----------Columns section------------\n";
    settings += DimLine("columns", columnCount);
    settings += "columnsnumber = " + std::to_string(columnCount) + "\n";
    settings += DimLine("columntype", columnCount);
    settings += DimLine("columnswithtables", columnCount);
    settings += DimLine("captions", columnCount);
    settings += DimLine("controls", controlCount);
    settings += "controlsnumber = " + std::to_string(controlCount) + "\n";
    settings += "Dim controlvalues(" + std::to_string(controlCount) + ")\n";
    settings += "Dim controlkinds(" + std::to_string(controlCount) + ")\n";
    settings += AssignAll("columns", m_Columns);
    settings += AssignAll("columnswithtables", m_QualifiedColumns);
    settings += AssignAll("captions", m_Captions);
    settings += AssignAll("columntype", m_ColumnTypes);
    settings += AssignAll("controls", m_Controls);
    for (size_t i = 0; i < controlCount; ++i)
        settings += "controlvalues(" + std::to_string(i) + ") = \"\"\n";
    for (size_t i = 0; i < m_controlKinds.size(); ++i)
        settings += "controlkinds(" + std::to_string(i) + ") = " + Quoted(m_controlKinds[i]) + "\n";

    std::string statement = "GeneratedSQL= ";
    const char* include = "Results";
    if (command == "INSERT") {
        AppendInsertStatement(statement);
        include = "InsertCommand";
    } else {
        if (command == "UPDATE") {
            AppendUpdateStatement(statement);
            include = "UpdateCommand";
        } else if (command == "DELETE") {
            AppendDeleteStatement(statement);
            include = "DeleteCommand";
        } else {
            AppendSelectStatement(statement);
        }
        const std::string where = GetFlatWhereText();
        if (!where.empty())
            statement += m_strLineBreak + "&\" WHERE " + where;
        if (!query->m_Order.IsEmpty()) {
            statement += m_strLineBreak + "&\" ORDER BY ";
            bool first = true;
            for (POSITION pos = query->m_Order.GetHeadPosition(); pos;) {
                const DQueryOrder* order = query->m_Order.GetNext(pos);
                if (!order->m_pField)
                    Refuse("The sort field " + std::string(order->m_strField)
                        + " is not in the database definitions.");
                const std::string name(order->m_pField ? order->m_pField->m_strName : order->m_strField);
                statement += (first ? "" : ",");
                statement += StatementSql(SqlName(name) + (order->m_bDescending ? " DESC" : " ASC"));
                first = false;
            }
        }
    }
    if (!GetRefusal().empty())
        return ErrorPage(GetRefusal());

    std::string page = Lines(settings);
    page += Lines("%>\n");
    page += Lines(texts::kControlBlockHead);
    page += Lines(command == "SELECT" ? texts::kAnyRequest : texts::kPostedOnly);
    page += Lines(texts::kControlBlockRest);
    page += Lines("<%\n");
    page += dataSource; // with its line ends already
    page += Lines(DimLine("columnvalues", columnCount) + "call GetControls\n");
    // After GetControls: the values read from the controls are in place.
    for (size_t i = 0; i < m_ColumnValues.size(); ++i)
        page += Lines("columnvalues(" + std::to_string(i) + ") = " + m_ColumnValues[i] + "\n");
    page += Lines("GeneratedSQL = \"\"\nIf message = \"\" Then\n");
    page += statement + "\"" + kCrlf;
    page += Lines("End If\n%>\n");
    page += "<!--#include virtual=\"" + m_strFolder + include + ".inc\"-->" + kCrlf;
    return page;
}

int DASPGenerator::Generate()
{
    m_strExtension = ".asp";
    if (!PrepareOutputFile())
        return 0;
    WriteText(BuildPage());
    return 1;
}
