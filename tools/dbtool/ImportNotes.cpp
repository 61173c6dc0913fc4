#include "ImportNotes.h"

#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DBImport.h>
#include <mdb/Dao.h>

#include <cstdio>
#include <map>

namespace dbtool {

namespace {

// A name's control characters written as C escapes ("\t", "\x7F"): printed raw, they would
// break or hide the line that names it.
std::string Escaped(const std::string& name)
{
    std::string shown;
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\t')
            shown += "\\t";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        } else
            shown += c;
    }
    return shown;
}

std::string Quoted(const std::string& name)
{
    return "\"" + Escaped(name) + "\"";
}

std::string TypeWord(short daoType)
{
    switch (daoType) {
    case dbLongBinary:
        return "an OLE Object";
    case dbGUID:
        return "a Replication ID";
    case dbBinary:
        return "a Binary";
    default:
        return "a type " + std::to_string(daoType);
    }
}

// The first control character of `name`, named: "U+0009 (a tab)"; empty when it holds none.
std::string ControlCharacterIn(const std::string& name)
{
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F)
            continue;
        char named[8];
        std::snprintf(named, sizeof named, "U+%04X", code);
        const char* word = c == '\t' ? " (a tab)"
            : c == '\n'              ? " (a line feed)"
            : c == '\r'              ? " (a carriage return)"
            : code == 0x7F           ? " (delete)"
                                     : "";
        return named + std::string(word);
    }
    return {};
}

// What a name's edges hold that a listing hides: "is empty", "begins with a blank", ...; empty
// when nothing.
std::string BlankEdges(const std::string& name)
{
    if (name.empty())
        return "is empty";
    const bool leading = name.front() == ' ';
    const bool trailing = name.back() == ' ';
    return leading && trailing ? "begins and ends with a blank"
        : leading              ? "begins with a blank"
        : trailing             ? "ends with a blank"
                               : "";
}

// A name as the database finds it: ASCII letters folded, as the DAO classes compare.
std::string FoldedCase(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string Kept(const std::string& name)
{
    return name.substr(0, kDescriptorItemNameLength);
}

// A name with what the cut makes of it: "\"NAME\" (cut to \"KEPT\")", or "\"NAME\"" when it is kept.
std::string WithCut(const std::string& name)
{
    return name.size() > kDescriptorItemNameLength ? Quoted(name) + " (cut to " + Quoted(Kept(name)) + ")"
                                                   : Quoted(name);
}

// Why two names the descriptor keeps as one (or as two that differ only in case) are refused.
std::string Clash(const std::string& first, const std::string& second)
{
    const std::string keptFirst = Kept(first);
    const std::string keptSecond = Kept(second);
    if (keptFirst != keptSecond)
        return WithCut(first) + " and " + WithCut(second)
            + " differ only in case: a database, which compares names without regard to case, could not "
              "tell them apart";
    if (first.size() > kDescriptorItemNameLength && second.size() > kDescriptorItemNameLength)
        return Quoted(first) + " and " + Quoted(second) + " are both cut to " + Quoted(keptFirst)
            + ": the library could not tell them apart";
    return WithCut(first) + " and " + WithCut(second)
        + " are one name: the library could not tell them apart";
}

// Names as the descriptor keeps them, each under the name the database finds it by, with the
// first full name to take it: a later name that meets one is refused, whichever was cut.
class KeptNames {
public:
    // What `what` ("table X" or "field X.Y") becomes, noted or refused in `out`.
    void Add(const std::string& what, const std::string& name, ImportNotes& out)
    {
        if (const std::string control = ControlCharacterIn(name); !control.empty()) {
            if (out.refusal.empty())
                out.refusal = what + " holds the control character " + control
                    + ", which no listing could show on its line";
            return;
        }
        // A cut name's note quotes what is stored, its blanks with it.
        if (name.size() > kDescriptorItemNameLength)
            out.notes.push_back(what + ": the name is cut to its first "
                + std::to_string(kDescriptorItemNameLength) + " characters, " + Quoted(Kept(name)));
        else if (const std::string edges = BlankEdges(name); !edges.empty())
            out.notes.push_back(what + ": the name " + edges + ", stored as given");
        const auto [first, added] = m_firstOf.emplace(FoldedCase(Kept(name)), name);
        if (!added && out.refusal.empty())
            out.refusal = Clash(first->second, name);
    }

private:
    std::map<std::string, std::string> m_firstOf;
};

} // namespace

ImportNotes SurveyAccessFile(const std::string& path)
{
    ImportNotes out;
    CDaoWorkspace workspace;
    workspace.Open();
    CDaoDatabase database(&workspace);
    database.Open(path.c_str(), FALSE, TRUE, "");
    KeptNames tables;
    for (short t = 0; t < database.GetTableDefCount(); ++t) {
        CDaoTableDefInfo info;
        database.GetTableDefInfo(t, info);
        if (info.m_lAttributes & dbSystemObject)
            continue;
        const std::string table(info.m_strName);
        tables.Add("table " + Quoted(table), table, out);
        CDaoTableDef tableDef(&database);
        tableDef.Open(info.m_strName);
        KeptNames fields;
        for (short f = 0; f < tableDef.GetFieldCount(); ++f) {
            CDaoFieldInfo field;
            tableDef.GetFieldInfo(f, field);
            const std::string name(field.m_strName);
            const std::string what = "field " + Quoted(table) + "." + Quoted(name);
            if (field.m_nType == dbLongBinary || field.m_nType == dbGUID) {
                out.notes.push_back(what + ": " + TypeWord(field.m_nType) + " field, left out");
                continue;
            }
            fields.Add(what, name, out);
            if (DataTypeOfDaoType(field.m_nType) < 0)
                out.notes.push_back(what + ": " + TypeWord(field.m_nType)
                    + " field, which has no data type in the library: kept as none (-1)");
        }
        tableDef.Close();
    }
    database.Close();
    return out;
}

} // namespace dbtool
