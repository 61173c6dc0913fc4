// Database descriptors: one file per database in the database library folder, holding the
// database's header and its tables with their fields, so that a database described once (or
// imported from an Access file) can be brought into any document.
#pragma once

#include <jvcgi32/Export.h>

#include <classlib/String.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DBObject;
class DDBList;

// The fixed layout: a 904-byte header, then per table a 56-byte record followed by a 112-byte
// record per field of that table.
constexpr size_t kDescriptorHeaderSize = 904;
constexpr size_t kDescriptorTableSize = 56;
constexpr size_t kDescriptorFieldSize = 112;
// Table and field names (and captions) keep this many characters; longer ones are cut.
constexpr size_t kDescriptorItemNameLength = 51;

struct DBDescriptorField {
    CString name;
    int dataType = -1; // DBDataType
    int dateFormat = 0;
    CString caption;
};

struct DBDescriptorTable {
    CString name;
    std::vector<DBDescriptorField> fields;
};

struct DBDescriptor {
    CString name;
    CString description;
    CString location;
    CString userName;
    // Kept in memory when an old descriptor holds one; never written (the field is left empty).
    CString password;
    std::vector<DBDescriptorTable> tables;
};

// The descriptor's bytes; texts longer than their field are cut to fit, the password is not
// written.
JVCGI32_API std::vector<uint8_t> WriteDescriptor(const DBDescriptor& descriptor);
// What `bytes` hold, as far as they go: a record cut short ends the reading, counts below
// zero read as none, texts without their zero as the field's size less one characters.
JVCGI32_API DBDescriptor ReadDescriptor(std::span<const uint8_t> bytes);
// The descriptor `bytes` hold when they are one whole, as WriteDescriptor lays it out; none when
// they are not, with `fault` naming the first departure: shorter than the header, a text
// without its zero, a negative count, a data type or date format outside their codes, a record
// cut short, bytes past the last record.
JVCGI32_API std::optional<DBDescriptor> ReadWholeDescriptor(
    std::span<const uint8_t> bytes, std::string& fault);

// The description of a database of the document: its header, then each of its tables in list
// order with its fields.
JVCGI32_API DBDescriptor DescribeDatabase(DBObject* database, DDBList* list);

// Appends the nodes of the descriptor at `path` to `into`: its database (name, location, user
// name and password from the header), then each table followed by its fields. False when the
// file cannot be opened.
JVCGI32_API bool ReadDescriptorNodes(const CString& path, DDBList& into);

// The descriptor library folder: "Library/DBase Library" in the user's data folder, beside the
// Windows folder (kernel::UserDataFolder); not made until an import writes into it.
JVCGI32_API CString GetDescriptorFolder();
// Whether a file of the folder is a descriptor: any whose name does not end in ".bak" (exactly
// so, in that case).
JVCGI32_API bool IsDescriptorFileName(const CString& fileName);
// The names of the folder's descriptors, in folder order.
JVCGI32_API std::vector<CString> ListDescriptors(const CString& folder);

// Reads the descriptor file at `path`; none when it cannot be opened.
JVCGI32_API std::optional<DBDescriptor> LoadDescriptor(const CString& path);
// Writes a new descriptor whole (a temporary renamed into place). False when `path` exists
// already or a step fails; nothing is left behind then.
JVCGI32_API bool CreateDescriptorFile(const CString& path, const DBDescriptor& descriptor);
// Replaces the description in the descriptor at `path`, cut to 79 characters; every other byte
// stays as it was. The file is written whole.
JVCGI32_API bool SetDescriptorDescription(const CString& path, const CString& description);
