// The DAO classes the database library's import uses, read-only: a workspace, a database opened
// from an Access file, its table definitions with their attributes and their fields with name,
// type and size. Opening reads the whole schema through a helper process; a failure of any kind
// (no such file, not a database, a helper that crashed, hung or wrote nonsense) is thrown as a
// CDaoException, which the catcher ends with Delete().
#pragma once

#include <classlib/Exceptions.h>
#include <classlib/String.h>

#include <mdb/Export.h>

#include <memory>

// Table definition attributes.
#define dbSystemObject 0x80000002L
#define dbHiddenObject 0x1L

// Field types.
#define dbBoolean 1
#define dbByte 2
#define dbInteger 3
#define dbLong 4
#define dbCurrency 5
#define dbSingle 6
#define dbDouble 7
#define dbDate 8
#define dbBinary 9
#define dbText 10
#define dbLongBinary 11
#define dbMemo 12
#define dbGUID 15

// How much the Get...Info calls fill; every level fills what this stand-in knows.
#define AFX_DAO_PRIMARY_INFO 0x1
#define AFX_DAO_SECONDARY_INFO 0x2
#define AFX_DAO_ALL_INFO 0x4

// The error codes of CDaoException::m_nAfxDaoError.
#define NO_AFX_DAO_ERROR 0
#define AFX_DAO_ERROR_ENGINE_INITIALIZATION 1
#define AFX_DAO_ERROR_DFX_BIND 2
#define AFX_DAO_ERROR_OBJECT_NOT_OPEN 3

namespace mdb {
struct OpenSchema;
}

struct CDaoErrorInfo {
    long m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    long m_lHelpContext = 0;
};

class MDB_API CDaoException : public CException {
    DECLARE_DYNAMIC(CDaoException)

public:
    CDaoException();
    ~CDaoException() override;
    CDaoException(const CDaoException&) = delete;
    CDaoException& operator=(const CDaoException&) = delete;

    // The description of the error.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    short GetErrorCount() const { return m_pErrorInfo ? 1 : 0; }

    CDaoErrorInfo* m_pErrorInfo = nullptr; // owned
    LONG m_scode = 0;
    int m_nAfxDaoError = NO_AFX_DAO_ERROR;
};

// Throws a CDaoException describing `description`.
[[noreturn]] MDB_API void AfxThrowDaoException(
    int nAfxDaoError = NO_AFX_DAO_ERROR, LONG scode = 0, LPCTSTR description = nullptr);

struct CDaoTableDefInfo {
    CString m_strName;
    BOOL m_bUpdatable = FALSE;
    long m_lAttributes = 0;
    CString m_strSrcTableName;
    CString m_strConnect;
    CString m_strValidationRule;
    CString m_strValidationText;
    long m_lRecordCount = 0;
};

struct CDaoFieldInfo {
    CString m_strName;
    short m_nType = 0;
    long m_lSize = 0;
    long m_lAttributes = 0;
    short m_nOrdinalPosition = 0;
    BOOL m_bRequired = FALSE;
    BOOL m_bAllowZeroLength = FALSE;
    long m_lCollatingOrder = 0;
    CString m_strForeignName;
    CString m_strSourceField;
    CString m_strSourceTable;
    CString m_strValidationRule;
    CString m_strValidationText;
    CString m_strDefaultValue;
};

class MDB_API CDaoWorkspace {
public:
    CDaoWorkspace();
    virtual ~CDaoWorkspace();
    CDaoWorkspace(const CDaoWorkspace&) = delete;
    CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

    // The default workspace; there is no other engine state to open.
    virtual void Open(LPCTSTR lpszName = nullptr);
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }

private:
    BOOL m_bOpen = FALSE;
};

class MDB_API CDaoDatabase {
public:
    explicit CDaoDatabase(CDaoWorkspace* pWorkspace = nullptr);
    virtual ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Reads the file's schema. The file is only ever read, whatever bExclusive and bReadOnly
    // say; a connect string is not used.
    virtual void Open(
        LPCTSTR lpszName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE, LPCTSTR lpszConnect = "");
    virtual void Close();
    BOOL IsOpen() const { return m_schema != nullptr; }
    CString GetName() const { return m_strName; }

    short GetTableDefCount() const;
    // Throws when nIndex is out of range.
    void GetTableDefInfo(
        int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    CDaoWorkspace* m_pWorkspace = nullptr;

private:
    friend class CDaoTableDef;
    std::unique_ptr<mdb::OpenSchema> m_schema;
    CString m_strName;
};

class MDB_API CDaoTableDef {
public:
    explicit CDaoTableDef(CDaoDatabase* pDatabase);
    virtual ~CDaoTableDef();
    CDaoTableDef(const CDaoTableDef&) = delete;
    CDaoTableDef& operator=(const CDaoTableDef&) = delete;

    // Opens the table definition of that name (compared without regard to case).
    virtual void Open(LPCTSTR lpszName);
    virtual void Close();
    BOOL IsOpen() const { return m_nTable >= 0; }

    short GetFieldCount() const;
    void GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    CDaoDatabase* m_pDatabase = nullptr;

private:
    int m_nTable = -1;
};
