// Importing an Access database's tables and fields into the database library as a descriptor,
// as the Database Library's Import button does.
#pragma once

#include <jvcgi32/DBDescriptor.h>

#include <win32/WinError.h>

enum class DBImportResult {
    Imported,
    BadName, // the file's title cannot be a descriptor's name
    Exists, // a descriptor of that name is in the folder
    ReadFailed, // the database could not be read: the problem says why
    WriteFailed, // the descriptor could not be written
};

struct DBImportOutcome {
    DBImportResult result = DBImportResult::ReadFailed;
    CString name; // the descriptor's name: the file's title
    CString problem; // for ReadFailed and WriteFailed
    // For a descriptor that could not be written: the last-error value its write set, for
    // callers that word the reason their own way.
    DWORD writeError = ERROR_SUCCESS;
};

// Whether a descriptor of this name can be written to the library and listed there: a safe
// file name, not hidden (a leading ".") and not a backup (".bak").
JVCGI32_API bool IsLibraryName(const CString& name);
// DAO field type to data type code; -1 for types without one.
JVCGI32_API int DataTypeOfDaoType(int daoType);
// The descriptor an Access file's schema makes: its user tables (not system objects) in DAO
// order, each with its fields other than Long Binary and GUID ones. Throws the DAO's exception.
JVCGI32_API DBDescriptor DescribeAccessDatabase(const CString& mdbPath, const CString& name);
// Imports `mdbPath` into `folder` (made when missing); nothing is written unless it succeeds.
JVCGI32_API DBImportOutcome ImportAccessDatabase(const CString& mdbPath, const CString& folder);
