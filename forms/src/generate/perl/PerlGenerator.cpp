// The Perl CGI script of a query: the prefix of settings, columns, controls and statement, then
// the fixed remainder for a SELECT result page or a change command. The script is built in
// memory and written in one piece; a query that cannot be carried out faithfully gives the
// error script naming the cause.
#include <jvcgi32/HtmlEscape.h>
#include <jvcgi32/ScriptGenerator.h>

#include "PerlScriptTexts.h"
#include "database/ScriptEscaping.h"

namespace {

using jvcgi32::escape::PerlDoubleQuoted;
using jvcgi32::escape::PerlSingleQuoted;
using jvcgi32::perl::Banner;
using jvcgi32::perl::Crlf;

// "@name = ( 'a','b');" with the items in single quotes.
std::string QuotedList(const char* name, const std::vector<std::string>& items)
{
    std::string text = std::string("@") + name + " = (";
    // An empty vector runs no pass and yields "@name = ();", so the array is still assigned in the
    // script.
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : " ") + ("'" + PerlSingleQuoted(items[i]) + "'");
    return text + ");\n";
}

// Values other than 1 and 2, negative ones included, fall through to "left".
const char* AlignWord(int align)
{
    return align == 1 ? "center" : align == 2 ? "right" : "left";
}

// Section 1: the platforms the script was written for.
std::string EnvironmentSection()
{
    return Banner({ "                 1.Environmental prefix" }, 63)
        + "#                  *-OS platform -*                           #\n"
          "$osplat = \"Win32\";\n"
          "#             *-DB connectivity platform-*                    #\n"
          "$dbplat = \"ODBC\";\n";
}

// Section 6 of a SELECT: how the result page looks, its heading split at the first line end.
std::string FeedbackSection(const DQuery& query)
{
    const std::string heading(query.m_strHeading);
    // With no line end the result is npos, so substr takes the whole heading and head2 stays
    // empty.
    const size_t lineEnd = heading.find_first_of("\r\n");
    std::string head1 = heading.substr(0, lineEnd);
    std::string head2;
    if (lineEnd != std::string::npos) {
        // A CRLF pair counts as one line end: "A\r\nB" has lineEnd 1 and rest 3, while "A\nB" has
        // rest 2, and both give "B". Further line ends stay inside head2.
        const size_t rest = heading.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
        head2 = heading.substr(rest);
    }
    // Clamped to 1 through 50: a portion of 0 becomes 1 and 200 becomes 50.
    const int quota = query.m_nResultPortion < 1 ? 1
        : query.m_nResultPortion > 50            ? 50
                                                 : query.m_nResultPortion;
    std::string settings = Banner({ "            6.Section of feedback properies" }, 63, "   ");
    settings += "@colors = (\"d3d3d3\",\"ffffff\");\n";
    settings += "$quota = " + std::to_string(quota) + ";\n";
    settings += "$style = " + std::to_string(query.m_nStyle == 1 ? 1 : 0) + ";#0-List,1-Table\n";
    // Negative widths become 0 and larger ones keep their last two digits, so 120 is written as
    // 20.
    settings += "$border = " + std::to_string(query.m_bBorder < 0 ? 0 : query.m_bBorder % 100) + ";\n";
    // Style 1 is the table, so these two settings are written for the list layout only.
    if (query.m_nStyle != 1) {
        settings += "$enum = " + std::to_string(query.m_bEnumerate ? 1 : 0) + ";\n";
        settings += "$fcaption = " + std::to_string(query.m_bFieldCaptions ? 1 : 0) + ";\n";
    }
    settings += "$link = " + std::to_string(query.m_nImageMode ? 1 : 0) + ";\n";
    settings += "$head1 = \"" + PerlDoubleQuoted(head1) + "\";  #first line\n";
    settings += "$head2 = \"" + PerlDoubleQuoted(head2) + "\";  #second line\n";
    return settings + "$align = \"" + std::string(AlignWord(query.m_nAlign)) + "\";\n";
}

} // namespace

DPerlGenerator::DPerlGenerator(CFile* file, CString pageURL)
    : DScriptGenerator(file, pageURL)
{
    // A backslash-n escape for Perl, then a real CRLF in the script source. The double-quoted
    // literal stays open across the source line, which is why the resume text below is empty.
    m_strLineBreak = "\\n\r\n";
    m_strResume = "";
    m_chIndexOpen = '[';
    m_chIndexClose = ']';
    m_strSigil = "$";
    m_strEscapedSigil = "\\$";
    m_strValueOpen = "";
    m_strValueClose = "";
}

// The base class forms the SQL first and the escaping is applied to its result, so the returned
// text can be appended as it is inside an open double-quoted literal.
std::string DPerlGenerator::StatementSql(const std::string& sql)
{
    return PerlDoubleQuoted(DScriptGenerator::StatementSql(sql));
}

std::string DPerlGenerator::EntryText(const std::string& text)
{
    return PerlDoubleQuoted(text);
}

// The escapes are nested in the reverse of the order they are undone: Perl reads the single-quoted
// literal first, then the browser reads the HTML. Swapping them would leave the HTML step to alter
// text already fitted to the Perl literal.
std::string DPerlGenerator::ErrorScript(const std::string& text)
{
    return Crlf("use CGI ':standard';\nprint header;\nprint '<B>"
        + PerlSingleQuoted(jvcgi32::HtmlEscape(text)) + "</B>';\nprint end_html;\nexit;\n");
}

void DPerlGenerator::WriteErrorScript(int code)
{
    WriteText(ErrorScript(GenerationErrorText(code)));
}

std::string DPerlGenerator::DataSourceSection(const DQuery& query)
{
    // Refuse does not end the method. An empty name is written instead, and BuildScript drops the
    // whole prefix once it sees the refusal.
    if (!query.m_pDatabase)
        Refuse("The query's database " + std::string(query.m_strDatabase) + " is not in the document.");
    return Banner({ "            2.Section of datasource properies" }, 63) + "$dbname = \""
        + PerlDoubleQuoted(std::string(query.m_pDatabase ? query.m_pDatabase->m_strName : "")) + "\";\n";
}

std::string DPerlGenerator::ColumnsSection(const std::string& command)
{
    std::string text = Banner({ "                 3.Section of columns" }, 63);
    text += "$command = \"" + PerlDoubleQuoted(command) + "\";\n";
    text += QuotedList("columns", m_Columns);
    text += QuotedList("captions", m_Captions);
    return text + QuotedList("columntype", m_ColumnTypes);
}

std::string DPerlGenerator::ControlsSection()
{
    std::string text = Banner({ "                 4.Section of controls" }, 63);
    text += QuotedList("controls", m_Controls);
    text += QuotedList("controlvalues", m_ControlValues);
    text += QuotedList("controlkinds", m_controlKinds);
    // The call stands after the three lists, so they are filled by the time it runs.
    return text + "&get_control_values(@controls);\n";
}

// Returns finished script text whose line ends are already CRLF, so the caller must not convert it
// again. The Append methods leave the literal open; each path here has to add the closing quote
// exactly once.
std::string DPerlGenerator::StatementSection(DQuery& query, const std::string& command)
{
    std::string statement = "$stmt0 = ";
    const std::string closing = "\";\r\n";
    // An INSERT takes neither a condition nor a sort order, so its literal is closed at once.
    if (command == "INSERT") {
        AppendInsertStatement(statement);
        return statement + closing;
    }
    if (command == "UPDATE")
        AppendUpdateStatement(statement);
    else if (command == "DELETE")
        AppendDeleteStatement(statement);
    else
        AppendSelectStatement(statement);
    const std::string where = GetWhereClause();
    const bool ordered = !query.m_Order.IsEmpty();
    // The literal is closed here only when nothing follows. With a condition and no order, a line
    // break comes here and the condition closes it; with both, a second line break leads to ORDER
    // BY, which closes it after the last field.
    statement += where.empty() && !ordered ? closing : m_strLineBreak;
    if (!where.empty())
        statement += where + (ordered ? m_strLineBreak : closing);
    if (ordered) {
        statement += "ORDER BY ";
        bool first = true;
        for (POSITION pos = query.m_Order.GetHeadPosition(); pos;) {
            const DQueryOrder* order = query.m_Order.GetNext(pos);
            if (!order->m_pField)
                Refuse("The sort field " + std::string(order->m_strField)
                    + " is not in the database definitions.");
            statement += first ? " " : ",";
            // An unresolved field falls back to its stored name, which avoids the null pointer and
            // lets the loop finish; the refusal already recorded keeps this text out of the final
            // script.
            const std::string name(order->m_pField ? order->m_pField->m_strName : order->m_strField);
            statement += StatementSql(SqlName(name) + (order->m_bDescending ? " DESC" : " ASC"));
            first = false;
        }
        statement += closing;
    }
    // The condition is the same string used in $stmt0, so both statements select by the same rule.
    // Any change to the condition above must reach this one too.
    if (command == "UPDATE" || command == "DELETE") {
        // Counted from the model: the rows the change will touch.
        statement += "$stmtcount0 = \"";
        statement += StatementSql("SELECT COUNT(*) AS RowCount FROM " + FirstTableName());
        if (!where.empty())
            statement += m_strLineBreak + where;
        statement += closing;
    }
    return statement;
}

std::string DPerlGenerator::ValuesSection(const std::string& command)
{
    std::string text = Banner({ "5.Section of script body where    generated SQL",
                                  "statement template is to be placed with appropriate", "insertions" },
        63);
    // SELECT and DELETE get the banner alone.
    if (command != "INSERT" && command != "UPDATE")
        return text;
    text += "@columnvalues = (";
    // Unlike the items of QuotedList, these go in without quotes or escaping, so each entry must
    // already be a valid Perl expression.
    for (size_t i = 0; i < m_ColumnValues.size(); ++i)
        text += (i ? "," : " ") + m_ColumnValues[i];
    text += ");\n";
    return text + QuotedList("valuecaptions", m_valueCaptions);
}

// Appends to script and returns 0 if the columns cannot be collected, 1 otherwise. A refusal does
// not change the result, so the caller has to test GetRefusal as well. Query() must not be null;
// BuildScript checks that first.
int DPerlGenerator::WriteScriptPrefix(std::string& script)
{
    DQuery& query = *Query();
    std::string prefix = EnvironmentSection() + DataSourceSection(query);
    // Goes straight into script, not into the local prefix, so it is present even when the method
    // returns 0.
    script += Crlf("$template = \"Template1\";\n");
    if (CollectColumns() != 0)
        return 0;
    const std::string command(query.m_strCommand);
    // The comparison is exact, so "select" in lower case is refused.
    if (command != "SELECT" && command != "INSERT" && command != "UPDATE" && command != "DELETE")
        Refuse("The command \"" + command + "\" is not one a query can run.");
    prefix += ColumnsSection(command);
    prefix += ControlsSection();
    // Built first: building the statement gathers the values the next section lists.
    const std::string statement = StatementSection(query, command);
    prefix += ValuesSection(command);
    std::string settings = command == "SELECT" ? FeedbackSection(query) : std::string();
    settings += "##################### End of prefix ###########################\n";
    script += Crlf(prefix);
    // Added without Crlf, because the statement carries its own CRLF line ends while the sections
    // around it use bare "\n".
    script += statement;
    script += Crlf(settings);
    return 1;
}

std::string DPerlGenerator::BuildScript()
{
    std::string head = "$cginame = \"" + PerlDoubleQuoted(m_strName) + "\";\n";
    head += "$cgifolder = \"" + PerlDoubleQuoted(m_strFolder) + "\";\n";
    head += "$pageURL = \"" + PerlDoubleQuoted(m_strPageURL) + "\";\n";
    // The Perl value includes its own double quotes: folder "/cgi/", name "q" and extension "pl"
    // give "/cgi/q.pl" in quotes. It reads $cgifolder and $cginame, so their lines must come
    // before it.
    head += "$cgiurl = \"\\\"\".\"$cgifolder\".\"$cginame\".\"." + PerlDoubleQuoted(m_strExtension)
        + "\".\"\\\"\";\n";
    std::string prefix;
    DQuery* query = Query();
    if (!query) {
        Refuse("The form has no query.");
        return Crlf(head + "$template = \"Template1\";\n") + ErrorScript(GetRefusal());
    }
    // Here prefix already holds the $template line, so it is not added again as in the two refusal
    // cases.
    if (!WriteScriptPrefix(prefix))
        return Crlf(head) + prefix + ErrorScript(GenerationErrorText(1));
    // Tested only after the full prefix is built, since any section may refuse. The prefix is then
    // discarded, so no part of a refused statement reaches the script.
    if (!GetRefusal().empty())
        return Crlf(head + "$template = \"Template1\";\n") + ErrorScript(GetRefusal());

    const std::string command(query->m_strCommand);
    // INSERT is not counted here, though it does take the ChangeBlock branch below.
    const bool changes = command == "UPDATE" || command == "DELETE";
    std::string rest = jvcgi32::perl::StandardRemainder(changes);
    if (command == "SELECT") {
        rest += jvcgi32::perl::SelectHead();
        rest += query->m_nStyle == 1 ? jvcgi32::perl::TableRows() : jvcgi32::perl::ListRows();
        rest += jvcgi32::perl::PagingForms();
        rest += jvcgi32::perl::ResultSubroutines();
    } else {
        rest += jvcgi32::perl::ChangeBlock(command);
    }
    rest += jvcgi32::perl::CommonSubroutines();
    rest += jvcgi32::perl::ErrorSubroutines();
    return Crlf(head) + prefix + Crlf(rest);
}

// Returns 0 only when the output file cannot be prepared, and then writes nothing. A script that
// merely reports an error still counts as 1.
int DPerlGenerator::Generate()
{
    if (!PrepareOutputFile())
        return 0;
    const std::string script = BuildScript();
    WriteText(script);
    return 1;
}
