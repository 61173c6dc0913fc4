#include "ImportNotes.h"

#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DBImport.h>
#include <mdb/Dao.h>

#include <algorithm>
#include <map>

namespace dbtool {

namespace {

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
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

bool HoldsControlCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F;
    });
}

// Names as the descriptor keeps them; the first full name to take each kept name.
class KeptNames {
public:
    // What `what` ("table X" or "field X.Y") becomes, noted or refused in `out`.
    void Add(const std::string& what, const std::string& name, ImportNotes& out)
    {
        if (HoldsControlCharacter(name)) {
            if (out.refusal.empty())
                out.refusal = what
                    + " holds a control character (a tab or a line break, say), which no "
                      "listing could show on its line";
            return;
        }
        if (name.size() <= kDescriptorItemNameLength) {
            m_firstOf.emplace(name, name);
            return;
        }
        const std::string kept = name.substr(0, kDescriptorItemNameLength);
        out.notes.push_back(what + ": the name is cut to its first "
            + std::to_string(kDescriptorItemNameLength) + " characters, " + Quoted(kept));
        const auto [first, added] = m_firstOf.emplace(kept, name);
        if (!added && out.refusal.empty())
            out.refusal = Quoted(first->second) + " and " + Quoted(name) + " are both cut to " + Quoted(kept)
                + ": the library could not tell them apart";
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
