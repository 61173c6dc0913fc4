// The DAO classes over the schema helper: Open reads every table definition and field at once,
// and the other calls answer from what was read. Names arrive in UTF-8 and are kept in the
// ANSI code page; a name holding a character the page lacks is refused with the character
// named, since as "?" two tables (or fields) could take one name and be taken for each other.
// Two tables, or two fields of a table, that still share a name are refused too: one of them
// would be found for both.
#include <mdb/Dao.h>

#include "SchemaHelper.h"

#include <pravane/kernel/Paths.h>
#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mdb {

struct OpenSchema {
    struct Field {
        CString name;
        short type = 0;
        long size = 0;
    };
    struct Table {
        CString name;
        long attributes = 0;
        std::vector<Field> fields;
    };
    std::vector<Table> tables;
    // Each table by its LookupKey: Open finds a table without comparing every name before it.
    std::unordered_map<std::string, size_t> tableByName;
};

} // namespace mdb

namespace {

// A name as Open looks it up: ASCII letters folded, as kernel::EqualsNoCase compares.
std::string LookupKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// The first character of `wide` the ANSI code page lacks, as "U+5546"; empty when it has them all.
std::string CharacterOutsidePage(std::u16string_view wide)
{
    for (size_t at = 0; at < wide.size();) {
        const bool pair = at + 1 < wide.size() && wide[at] >= 0xD800 && wide[at] < 0xDC00
            && wide[at + 1] >= 0xDC00 && wide[at + 1] < 0xE000;
        const int count = pair ? 2 : 1;
        BOOL usedDefault = FALSE;
        char bytes[8];
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data() + at), count, bytes,
            sizeof bytes, nullptr, &usedDefault);
        if (usedDefault) {
            const char32_t code
                = pair ? 0x10000 + ((char32_t(wide[at]) - 0xD800) << 10) + (wide[at + 1] - 0xDC00) : wide[at];
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
            return name;
        }
        at += size_t(count);
    }
    return {};
}

// `text` in the ANSI code page; a character the page lacks becomes "?" and, when `lacking` is
// given, is named there (the first such).
CString AnsiFromUtf8(std::string_view text, std::string* lacking = nullptr)
{
    // ASCII is the same bytes in UTF-8 and in every ANSI code page: most names need no page.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return CString(std::string(text).c_str());
    bool wellFormed = true; // each byte that is no UTF-8 comes in as U+FFFD, which no page holds
    const std::u16string wide = kernel::Utf16FromUtf8(text, wellFormed);
    if (wide.empty())
        return CString();
    const auto* units = reinterpret_cast<LPCWSTR>(wide.data());
    const int count = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(CP_ACP, 0, units, count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return CString();
    std::string ansi(static_cast<size_t>(needed), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, 0, units, count, ansi.data(), needed, nullptr, &usedDefault);
    if (usedDefault && lacking)
        *lacking = CharacterOutsidePage(wide);
    return CString(ansi.c_str());
}

// Why a name cannot be kept: "the name of WHAT holds U+5546, a character the code page (1252)
// cannot hold".
std::string NameOutsidePage(const std::string& what, const std::string& character)
{
    return "the name of " + what + " holds " + character + ", a character the code page ("
        + std::to_string(GetACP()) + ") cannot hold";
}

// Why a name cannot be kept when it is taken: "WHAT has the name of WHICH (NAME)".
std::string NameTaken(const std::string& what, const std::string& which, const CString& name)
{
    return what + " has the name of " + which + " (" + static_cast<LPCSTR>(name) + ")";
}

// The schema with its names in the code page; null, with the reason in `problem`, when a name
// holds a character the page lacks or is another table's (or another field's of its table).
std::unique_ptr<mdb::OpenSchema> Convert(const mdb::Schema& schema, std::string& problem)
{
    auto open = std::make_unique<mdb::OpenSchema>();
    open->tables.reserve(schema.tables.size());
    std::string lacking;
    std::unordered_map<std::string, size_t> fieldByName;
    // Tables are counted as the user knows them: the user's own from 1, the system's (the
    // catalogue first among them) apart, so that the first table one made is "table 1".
    std::vector<std::string> ordinals;
    size_t userTables = 0;
    size_t systemTables = 0;
    for (const mdb::SchemaTable& table : schema.tables) {
        mdb::OpenSchema::Table& into = open->tables.emplace_back();
        into.attributes = static_cast<long>(static_cast<int32_t>(table.attributes));
        const std::string& ordinal = ordinals.emplace_back((into.attributes & dbSystemObject)
                ? "system table " + std::to_string(++systemTables)
                : "table " + std::to_string(++userTables));
        into.name = AnsiFromUtf8(table.name, &lacking);
        if (!lacking.empty()) {
            problem = NameOutsidePage(ordinal, lacking);
            return nullptr;
        }
        const auto [taken, added] = open->tableByName.try_emplace(
            LookupKey(static_cast<LPCSTR>(into.name)), open->tables.size() - 1);
        if (!added) {
            problem = NameTaken(ordinal, ordinals[taken->second], into.name);
            return nullptr;
        }
        into.fields.reserve(table.fields.size());
        fieldByName.clear();
        for (const mdb::SchemaField& field : table.fields) {
            into.fields.push_back({ AnsiFromUtf8(field.name, &lacking), static_cast<short>(field.type),
                static_cast<long>(field.size) });
            const auto what = [&] {
                return "field " + std::to_string(into.fields.size()) + " of " + ordinal + " ("
                    + static_cast<LPCSTR>(into.name) + ")";
            };
            if (!lacking.empty()) {
                problem = NameOutsidePage(what(), lacking);
                return nullptr;
            }
            const auto [other, fresh] = fieldByName.try_emplace(
                LookupKey(static_cast<LPCSTR>(into.fields.back().name)), into.fields.size());
            if (!fresh) {
                problem
                    = NameTaken(what(), "field " + std::to_string(other->second), into.fields.back().name);
                return nullptr;
            }
        }
    }
    return open;
}

void ThrowNotOpen()
{
    AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN, 0, "the object is not open");
}

void ThrowBadIndex()
{
    AfxThrowDaoException(NO_AFX_DAO_ERROR, 0, "item not found in this collection");
}

} // namespace

IMPLEMENT_DYNAMIC(CDaoException, CException)

CDaoException::CDaoException() = default;

CDaoException::~CDaoException()
{
    delete m_pErrorInfo;
}

BOOL CDaoException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0 || !m_pErrorInfo)
        return FALSE;
    const CString& text = m_pErrorInfo->m_strDescription;
    const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, static_cast<LPCTSTR>(text), length);
    lpszError[length] = '\0';
    return TRUE;
}

void AfxThrowDaoException(int nAfxDaoError, LONG scode, LPCTSTR description)
{
    auto* exception = new CDaoException;
    exception->m_nAfxDaoError = nAfxDaoError;
    exception->m_scode = scode;
    exception->m_pErrorInfo = new CDaoErrorInfo;
    exception->m_pErrorInfo->m_strSource = "DAO.Database";
    exception->m_pErrorInfo->m_strDescription = description ? description : "";
    throw exception;
}

CDaoWorkspace::CDaoWorkspace() = default;
CDaoWorkspace::~CDaoWorkspace() = default;

void CDaoWorkspace::Open(LPCTSTR)
{
    m_bOpen = TRUE;
}

void CDaoWorkspace::Close()
{
    m_bOpen = FALSE;
}

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace)
    : m_pWorkspace(pWorkspace)
{
}

CDaoDatabase::~CDaoDatabase() = default;

void CDaoDatabase::Open(LPCTSTR lpszName, BOOL, BOOL, LPCTSTR)
{
    Close();
    if (!lpszName || !*lpszName)
        AfxThrowDaoException(NO_AFX_DAO_ERROR, 0, "no database file was named");
    const std::string path = kernel::ResolvePath(lpszName);
    auto result = mdb::ReadSchemaWithHelper(path);
    if (const std::string* problem = std::get_if<std::string>(&result)) {
        const CString text
            = CString("Cannot read the database ") + lpszName + ": " + AnsiFromUtf8(*problem) + ".";
        AfxThrowDaoException(NO_AFX_DAO_ERROR, 0, text);
    }
    std::string refused;
    std::unique_ptr<mdb::OpenSchema> schema = Convert(std::get<mdb::Schema>(result), refused);
    if (!schema) {
        const CString text = CString("Cannot read the database ") + lpszName + ": " + refused.c_str() + ".";
        AfxThrowDaoException(NO_AFX_DAO_ERROR, 0, text);
    }
    m_schema = std::move(schema);
    m_strName = lpszName;
}

void CDaoDatabase::Close()
{
    m_schema.reset();
    m_strName.Empty();
}

short CDaoDatabase::GetTableDefCount() const
{
    if (!m_schema)
        ThrowNotOpen();
    return static_cast<short>(std::min<size_t>(m_schema->tables.size(), 0x7FFF));
}

void CDaoDatabase::GetTableDefInfo(int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD) const
{
    if (nIndex < 0 || nIndex >= GetTableDefCount())
        ThrowBadIndex();
    const mdb::OpenSchema::Table& table = m_schema->tables[static_cast<size_t>(nIndex)];
    tabledefinfo = CDaoTableDefInfo();
    tabledefinfo.m_strName = table.name;
    tabledefinfo.m_lAttributes = table.attributes;
}

CDaoTableDef::CDaoTableDef(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase)
{
}

CDaoTableDef::~CDaoTableDef() = default;

void CDaoTableDef::Open(LPCTSTR lpszName)
{
    Close();
    if (!m_pDatabase || !m_pDatabase->m_schema)
        ThrowNotOpen();
    const auto& tableByName = m_pDatabase->m_schema->tableByName;
    const auto found = lpszName ? tableByName.find(LookupKey(lpszName)) : tableByName.end();
    if (found == tableByName.end())
        ThrowBadIndex();
    m_nTable = static_cast<int>(found->second);
}

void CDaoTableDef::Close()
{
    m_nTable = -1;
}

short CDaoTableDef::GetFieldCount() const
{
    if (m_nTable < 0 || !m_pDatabase || !m_pDatabase->m_schema)
        ThrowNotOpen();
    const auto& fields = m_pDatabase->m_schema->tables[static_cast<size_t>(m_nTable)].fields;
    return static_cast<short>(std::min<size_t>(fields.size(), 0x7FFF));
}

void CDaoTableDef::GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD) const
{
    if (nIndex < 0 || nIndex >= GetFieldCount())
        ThrowBadIndex();
    const auto& field
        = m_pDatabase->m_schema->tables[static_cast<size_t>(m_nTable)].fields[static_cast<size_t>(nIndex)];
    fieldinfo = CDaoFieldInfo();
    fieldinfo.m_strName = field.name;
    fieldinfo.m_nType = field.type;
    fieldinfo.m_lSize = field.size;
    fieldinfo.m_nOrdinalPosition = static_cast<short>(nIndex);
}
