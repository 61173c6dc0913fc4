// Descriptor files: the fixed layout read and written field by field, the library folder and
// its listing, and whole-file writes (a temporary renamed into place), so that a failed write
// never leaves part of a descriptor.
#include <jvcgi32/DBDescriptor.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>
#include <pravane/kernel/UserDataFolder.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Field sizes of the layout.
constexpr size_t kNameSize = 50;
constexpr size_t kDescriptionSize = 80;
constexpr size_t kPathSize = 256; // location, user name and password
constexpr size_t kTableCountAt = 900;
constexpr size_t kItemNameSize = kDescriptorItemNameLength + 1; // table and field names, captions
static_assert(kNameSize + kDescriptionSize + 3 * kPathSize + 2 + 4 == kDescriptorHeaderSize);
static_assert(kItemNameSize + 4 == kDescriptorTableSize);
static_assert(kItemNameSize + 4 + 4 + kItemNameSize == kDescriptorFieldSize);
constexpr size_t kDescriptionAt = kNameSize;
// The codes of data types and date formats end here.
constexpr int32_t kLastDataType = 10;
constexpr int32_t kLastDateFormat = 3;

// Descriptors past this size are read only this far: no database needs more.
constexpr std::uintmax_t kMaxDescriptorBytes = std::uintmax_t { 64 } << 20;

void PutText(kernel::ByteWriter& out, const CString& text, size_t fieldSize)
{
    const size_t length = std::min(static_cast<size_t>(text.GetLength()), fieldSize - 1);
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(static_cast<LPCSTR>(text)), length));
    static constexpr uint8_t kZeros[kPathSize] = {};
    static_assert(kNameSize <= kPathSize && kDescriptionSize <= kPathSize && kItemNameSize <= kPathSize);
    out.WriteBytes(std::span(kZeros, fieldSize - length));
}

void PutInt(kernel::ByteWriter& out, int value)
{
    out.WriteU32LE(static_cast<uint32_t>(value));
}

// Where the reading is and the first way the bytes depart from the layout, when the caller
// asks for it; the reading itself goes on as far as the bytes go either way.
class LayoutReader {
public:
    LayoutReader(std::span<const uint8_t> bytes, std::string* fault)
        : m_in(bytes)
        , m_fault(fault)
    {
    }

    kernel::ByteReader& In() { return m_in; }
    bool NotesFaults() const { return m_fault != nullptr; }
    // Keeps `fault` when it is the first.
    void Note(std::string fault)
    {
        if (m_fault && m_fault->empty())
            *m_fault = std::move(fault);
    }

private:
    kernel::ByteReader m_in;
    std::string* m_fault;
};

// The text of a field: up to its zero, at most the field's size less one characters. A field
// without its zero (`what` names it) is read all the same, but noted.
template <class Name>
bool TakeText(LayoutReader& reader, kernel::ByteReader& in, size_t fieldSize, CString& text, const Name& what)
{
    std::span<const std::byte> bytes;
    if (!in.ReadBytes(fieldSize, bytes))
        return false;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const char* zero = std::find(chars, chars + fieldSize, '\0');
    if (zero == chars + fieldSize && reader.NotesFaults())
        reader.Note(what() + " has no ending zero in its " + std::to_string(fieldSize) + " bytes");
    const size_t length = std::min<size_t>(zero - chars, fieldSize - 1);
    text = CString(std::string(chars, length).c_str());
    return true;
}

// A count of records (`what` names it); below zero reads as none, and is noted.
template <class Name>
bool TakeCount(LayoutReader& reader, kernel::ByteReader& in, int32_t& count, const Name& what)
{
    if (!in.ReadS32LE(count))
        return false;
    if (count < 0 && reader.NotesFaults())
        reader.Note(what() + " is negative (" + std::to_string(count) + ")");
    count = std::max(count, 0);
    return true;
}

std::string TableName(int32_t t)
{
    return "table " + std::to_string(t + 1);
}

std::string FieldName(int32_t t, int32_t f)
{
    return "field " + std::to_string(f + 1) + " of " + TableName(t);
}

bool TakeField(LayoutReader& reader, int32_t t, int32_t f, DBDescriptorField& field)
{
    int32_t type = 0;
    int32_t dateFormat = 0;
    kernel::ByteReader record;
    if (!reader.In().ReadSubReader(kDescriptorFieldSize, record)) {
        reader.Note("the file ends inside " + FieldName(t, f));
        return kernel::Corrupt("field record cut short");
    }
    TakeText(reader, record, kItemNameSize, field.name, [&] { return "the name of " + FieldName(t, f); });
    record.ReadS32LE(type);
    record.ReadS32LE(dateFormat);
    TakeText(
        reader, record, kItemNameSize, field.caption, [&] { return "the caption of " + FieldName(t, f); });
    // A type the import could not map is stored as -1.
    if (type < -1 || type > kLastDataType)
        reader.Note(
            "the data type of " + FieldName(t, f) + " is none of the codes (" + std::to_string(type) + ")");
    if (dateFormat < 0 || dateFormat > kLastDateFormat)
        reader.Note("the date format of " + FieldName(t, f) + " is none of the codes ("
            + std::to_string(dateFormat) + ")");
    field.dataType = type;
    field.dateFormat = dateFormat;
    return true;
}

bool TakeHeader(LayoutReader& reader, DBDescriptor& descriptor, int32_t& tableCount)
{
    kernel::ByteReader& in = reader.In();
    // Named before any field of a header cut short: that says more than the fields.
    if (in.Size() < kDescriptorHeaderSize)
        reader.Note(in.Size() == 0 ? std::string("the file is empty")
                                   : std::to_string(in.Size()) + " bytes, shorter than the "
                    + std::to_string(kDescriptorHeaderSize) + "-byte header");
    auto named = [](const char* what) { return [what] { return std::string(what); }; };
    if (!TakeText(reader, in, kNameSize, descriptor.name, named("the database name"))
        || !TakeText(reader, in, kDescriptionSize, descriptor.description, named("the description"))
        || !TakeText(reader, in, kPathSize, descriptor.location, named("the location"))
        || !TakeText(reader, in, kPathSize, descriptor.userName, named("the user name"))
        || !TakeText(reader, in, kPathSize, descriptor.password, named("the password"))
        || !in.Skip(kTableCountAt - in.Offset())
        || !TakeCount(reader, in, tableCount, named("the table count")))
        return kernel::Corrupt("descriptor header cut short");
    return true;
}

bool TakeTable(LayoutReader& reader, int32_t t, DBDescriptorTable& table, int32_t& fieldCount)
{
    kernel::ByteReader record;
    if (!reader.In().ReadSubReader(kDescriptorTableSize, record)) {
        reader.Note("the file ends inside " + TableName(t));
        return kernel::Corrupt("table record cut short");
    }
    TakeText(reader, record, kItemNameSize, table.name, [&] { return "the name of " + TableName(t); });
    return TakeCount(reader, record, fieldCount, [&] { return "the field count of " + TableName(t); });
}

// Reads `bytes` as far as they go, noting in `fault` (when given) the first departure from the
// layout.
DBDescriptor Read(std::span<const uint8_t> bytes, std::string* fault)
{
    DBDescriptor descriptor;
    LayoutReader reader(bytes, fault);
    int32_t tableCount = 0;
    if (!TakeHeader(reader, descriptor, tableCount))
        return descriptor;
    // Records are appended as they are read: the counts say nothing about what is there.
    for (int32_t t = 0; t < tableCount; ++t) {
        DBDescriptorTable table;
        int32_t fieldCount = 0;
        if (!TakeTable(reader, t, table, fieldCount))
            return descriptor;
        DBDescriptorTable& added = descriptor.tables.emplace_back(std::move(table));
        for (int32_t f = 0; f < fieldCount; ++f) {
            DBDescriptorField field;
            if (!TakeField(reader, t, f, field))
                return descriptor;
            added.fields.push_back(std::move(field));
        }
    }
    if (!reader.In().AtEnd())
        reader.Note(std::to_string(reader.In().Remaining())
            + (reader.In().Remaining() == 1 ? " byte follows" : " bytes follow") + " the last record");
    return descriptor;
}

std::string PosixOf(const CString& path)
{
    return kernel::ResolvePath(static_cast<LPCSTR>(path));
}

} // namespace

std::vector<uint8_t> WriteDescriptor(const DBDescriptor& descriptor)
{
    kernel::ByteWriter out;
    PutText(out, descriptor.name, kNameSize);
    PutText(out, descriptor.description, kDescriptionSize);
    PutText(out, descriptor.location, kPathSize);
    PutText(out, descriptor.userName, kPathSize);
    PutText(out, CString(), kPathSize); // the password stays out of a shared folder
    out.WriteU16LE(0);
    PutInt(out, static_cast<int>(descriptor.tables.size()));
    for (const DBDescriptorTable& table : descriptor.tables) {
        PutText(out, table.name, kItemNameSize);
        PutInt(out, static_cast<int>(table.fields.size()));
        for (const DBDescriptorField& field : table.fields) {
            PutText(out, field.name, kItemNameSize);
            PutInt(out, field.dataType);
            PutInt(out, field.dateFormat);
            PutText(out, field.caption, kItemNameSize);
        }
    }
    return out.Take();
}

DBDescriptor ReadDescriptor(std::span<const uint8_t> bytes)
{
    return Read(bytes, nullptr);
}

std::optional<DBDescriptor> ReadWholeDescriptor(std::span<const uint8_t> bytes, std::string& fault)
{
    fault.clear();
    DBDescriptor descriptor = Read(bytes, &fault);
    if (!fault.empty())
        return std::nullopt;
    return descriptor;
}

CString GetDescriptorFolder()
{
    // The user's, not the program's folder: imports write here, and an installed program's
    // folder is read-only.
    return CString(kernel::ToWindowsPath(kernel::UserDataFolder() + "/Library/DBase Library").c_str());
}

bool IsDescriptorFileName(const CString& fileName)
{
    const std::string_view name(static_cast<LPCSTR>(fileName), static_cast<size_t>(fileName.GetLength()));
    return !name.ends_with(".bak");
}

std::vector<CString> ListDescriptors(const CString& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PosixOf(folder), error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsDescriptorFileName(CString(name.c_str())))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end()); // folder listings come sorted
    std::vector<CString> result;
    for (const std::string& name : names)
        result.emplace_back(name.c_str());
    return result;
}

std::optional<DBDescriptor> LoadDescriptor(const CString& path)
{
    std::ifstream in(PosixOf(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    char buffer[65536];
    while (in && bytes.size() < kMaxDescriptorBytes) {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    return ReadDescriptor(bytes);
}

bool CreateDescriptorFile(const CString& path, const DBDescriptor& descriptor)
{
    const std::vector<uint8_t> bytes = WriteDescriptor(descriptor);
    return kernel::ReplaceFileContents(static_cast<LPCSTR>(path), bytes,
        { .existing = kernel::ExistingTarget::Keep, .owner = "descriptor" });
}

bool SetDescriptorDescription(const CString& path, const CString& description)
{
    std::ifstream in(PosixOf(path), std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A file too short for its header gets the header's missing bytes, zeros.
    if (bytes.size() < kDescriptionAt + kDescriptionSize)
        bytes.resize(kDescriptionAt + kDescriptionSize);
    kernel::ByteWriter field;
    PutText(field, description, kDescriptionSize);
    std::copy(field.Bytes().begin(), field.Bytes().end(), bytes.begin() + kDescriptionAt);
    return kernel::ReplaceFileContents(static_cast<LPCSTR>(path), bytes, { .owner = "descriptor" });
}
