// Descriptor files: the fixed layout read and written field by field, the library folder and
// its listing, and whole-file writes (a temporary renamed into place), so that a failed write
// never leaves part of a descriptor.
#include <jvcgi32/DBDescriptor.h>

#include <zqlib/LibraryBase.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

// Field sizes of the layout.
constexpr size_t kNameSize = 50;
constexpr size_t kDescriptionSize = 80;
constexpr size_t kPathSize = 256; // location, user name and password
constexpr size_t kTableCountAt = 900;
constexpr size_t kItemNameSize = 52; // table and field names, field captions
static_assert(kNameSize + kDescriptionSize + 3 * kPathSize + 2 + 4 == kDescriptorHeaderSize);
static_assert(kItemNameSize + 4 == kDescriptorTableSize);
static_assert(kItemNameSize + 4 + 4 + kItemNameSize == kDescriptorFieldSize);
constexpr size_t kDescriptionAt = kNameSize;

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

// The text of a field: up to its zero, at most the field's size less one characters.
bool TakeText(kernel::ByteReader& in, size_t fieldSize, CString& text)
{
    std::span<const std::byte> bytes;
    if (!in.ReadBytes(fieldSize, bytes))
        return false;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const size_t length = std::find(chars, chars + fieldSize - 1, '\0') - chars;
    text = CString(std::string(chars, length).c_str());
    return true;
}

// A count of records; below zero reads as none.
bool TakeCount(kernel::ByteReader& in, int32_t& count)
{
    if (!in.ReadS32LE(count))
        return false;
    count = std::max(count, 0);
    return true;
}

bool TakeField(kernel::ByteReader& in, DBDescriptorField& field)
{
    int32_t type = 0;
    int32_t dateFormat = 0;
    kernel::ByteReader record;
    if (!in.ReadSubReader(kDescriptorFieldSize, record))
        return kernel::Corrupt("field record cut short");
    TakeText(record, kItemNameSize, field.name);
    record.ReadS32LE(type);
    record.ReadS32LE(dateFormat);
    TakeText(record, kItemNameSize, field.caption);
    field.dataType = type;
    field.dateFormat = dateFormat;
    return true;
}

bool TakeHeader(kernel::ByteReader& in, DBDescriptor& descriptor, int32_t& tableCount)
{
    if (!TakeText(in, kNameSize, descriptor.name) || !TakeText(in, kDescriptionSize, descriptor.description)
        || !TakeText(in, kPathSize, descriptor.location) || !TakeText(in, kPathSize, descriptor.userName)
        || !TakeText(in, kPathSize, descriptor.password) || !in.Skip(kTableCountAt - in.Offset())
        || !TakeCount(in, tableCount))
        return kernel::Corrupt("descriptor header cut short");
    return true;
}

bool TakeTable(kernel::ByteReader& in, DBDescriptorTable& table, int32_t& fieldCount)
{
    kernel::ByteReader record;
    if (!in.ReadSubReader(kDescriptorTableSize, record))
        return kernel::Corrupt("table record cut short");
    TakeText(record, kItemNameSize, table.name);
    return TakeCount(record, fieldCount);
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
    DBDescriptor descriptor;
    kernel::ByteReader in(bytes);
    int32_t tableCount = 0;
    if (!TakeHeader(in, descriptor, tableCount))
        return descriptor;
    // Records are appended as they are read: the counts say nothing about what is there.
    for (int32_t t = 0; t < tableCount; ++t) {
        DBDescriptorTable table;
        int32_t fieldCount = 0;
        if (!TakeTable(in, table, fieldCount))
            return descriptor;
        DBDescriptorTable& added = descriptor.tables.emplace_back(std::move(table));
        for (int32_t f = 0; f < fieldCount; ++f) {
            DBDescriptorField field;
            if (!TakeField(in, field))
                return descriptor;
            added.fields.push_back(std::move(field));
        }
    }
    return descriptor;
}

CString GetDescriptorFolder()
{
    return LibraryBaseFolder() + "DBase Library";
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
