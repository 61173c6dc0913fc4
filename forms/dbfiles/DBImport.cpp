// The Import of an Access database into the database library: its schema through the DAO
// classes, one descriptor written whole.
#include <jvcgi32/DBImport.h>

#include <jv32/FileNames.h>
#include <mdb/Dao.h>

#include <pravane/kernel/ErrorWords.h>
#include <pravane/kernel/Paths.h>

#include <cctype>
#include <filesystem>
#include <vector>

namespace {

constexpr long kSystemObject = dbSystemObject;

bool IsImportedField(short type)
{
    return type != dbLongBinary && type != dbGUID;
}

// The folders that making `folder` will create, the innermost first.
std::vector<std::filesystem::path> MissingFolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error) && !error;
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    return missing;
}

// Takes back the folders an import made when it wrote nothing into them (each only if empty).
void RemoveMadeFolders(const std::vector<std::filesystem::path>& made)
{
    std::error_code ignored;
    for (const std::filesystem::path& folder : made)
        std::filesystem::remove(folder, ignored);
}

CString DaoProblem(CDaoException* e)
{
    char text[1024] = {};
    if (!e->GetErrorMessage(text, sizeof text))
        return "The database could not be read.";
    return text;
}

} // namespace

int DataTypeOfDaoType(int daoType)
{
    switch (daoType) {
    case dbBoolean:
        return 0;
    case dbByte:
    case dbInteger:
    case dbLongBinary:
    case dbGUID:
        return 6;
    case dbLong:
    case dbCurrency:
    case dbDouble:
        return 3;
    case dbSingle:
        return 4;
    case dbDate:
        return 2;
    case dbText:
    case dbMemo:
        return 10;
    default:
        return -1;
    }
}

bool IsLibraryName(const CString& name)
{
    // A hidden file or a backup would be written and never listed, yet hold its name.
    return IsSafeFileName(static_cast<LPCSTR>(name)) && name[0] != '.' && IsDescriptorFileName(name);
}

DBDescriptor DescribeAccessDatabase(const CString& mdbPath, const CString& name)
{
    CDaoWorkspace workspace;
    workspace.Open();
    CDaoDatabase database(&workspace);
    database.Open(mdbPath, FALSE, TRUE, ""); // only read
    DBDescriptor descriptor;
    descriptor.name = name;
    const short tableCount = database.GetTableDefCount();
    for (short t = 0; t < tableCount; ++t) {
        CDaoTableDefInfo info;
        database.GetTableDefInfo(t, info);
        if (info.m_lAttributes & kSystemObject)
            continue;
        CDaoTableDef tableDef(&database);
        tableDef.Open(info.m_strName);
        DBDescriptorTable& table = descriptor.tables.emplace_back();
        table.name = info.m_strName;
        const short fieldCount = tableDef.GetFieldCount();
        for (short f = 0; f < fieldCount; ++f) {
            CDaoFieldInfo field;
            tableDef.GetFieldInfo(f, field);
            if (IsImportedField(field.m_nType))
                table.fields.push_back({ field.m_strName, DataTypeOfDaoType(field.m_nType), 0, CString() });
        }
        tableDef.Close();
    }
    database.Close();
    return descriptor;
}

DBImportOutcome ImportAccessDatabase(const CString& mdbPath, const CString& folder)
{
    DBImportOutcome outcome;
    const std::string_view file = kernel::FileNameOf(static_cast<LPCSTR>(mdbPath));
    const std::string_view extension = kernel::ExtensionOf(file);
    outcome.name = CString(std::string(file.substr(0, file.size() - extension.size())).c_str());
    if (!IsLibraryName(outcome.name)) {
        outcome.result = DBImportResult::BadName;
        return outcome;
    }
    DBDescriptor descriptor;
    try {
        descriptor = DescribeAccessDatabase(mdbPath, outcome.name);
    } catch (CDaoException* e) {
        outcome.result = DBImportResult::ReadFailed;
        outcome.problem = DaoProblem(e);
        e->Delete();
        return outcome;
    }
    std::error_code error;
    const std::string posixFolder = kernel::ResolvePath(static_cast<LPCSTR>(folder));
    const std::vector<std::filesystem::path> made = MissingFolders(posixFolder);
    // The folder's own reason: the descriptor's write would only say its path cannot be found.
    if (!std::filesystem::create_directories(posixFolder, error) && error) {
        std::string reason = error.message();
        if (!reason.empty())
            reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        // A link to nothing in the folder's place is "File exists", which says neither what nor why.
        std::error_code asked;
        if (error == std::errc::file_exists && std::filesystem::is_symlink(posixFolder, asked))
            reason = "its name is a link whose target does not exist";
        outcome.result = DBImportResult::WriteFailed;
        outcome.problem = CString("The library folder ") + posixFolder.c_str()
            + " could not be made: " + reason.c_str() + ".";
        return outcome;
    }
    const CString path = folder + "\\" + outcome.name;
    if (std::filesystem::exists(kernel::ResolvePath(static_cast<LPCSTR>(path)), error)) {
        outcome.result = DBImportResult::Exists;
        return outcome;
    }
    if (!CreateDescriptorFile(path, descriptor)) {
        const DWORD written = GetLastError();
        // Another import may have taken the name in between: the rename refuses to replace.
        outcome.result = std::filesystem::exists(kernel::ResolvePath(static_cast<LPCSTR>(path)), error)
            ? DBImportResult::Exists
            : DBImportResult::WriteFailed;
        // A library the import made for nothing is not left behind empty.
        RemoveMadeFolders(made);
        outcome.writeError = written;
        outcome.problem = CString("The descriptor ") + kernel::ResolvePath(static_cast<LPCSTR>(path)).c_str()
            + " could not be written: " + kernel::ErrorWords(written).c_str() + ".";
        return outcome;
    }
    outcome.result = DBImportResult::Imported;
    return outcome;
}
