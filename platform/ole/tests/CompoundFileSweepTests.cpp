// Every field of every directory entry set to the values damage leaves: each damaged file is
// refused as corrupt, or reads as the whole one does. Two changes the format cannot show: a
// stream's size moved within its chain's last sector (that stream reads at the size stated), and
// an empty stream typed as a storage (it reads as an empty storage).
#include "StorageTestFiles.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/ole/StorageOnDisk.h>

#include <testkit/FileBytes.h>
#include <testkit/SweptValues.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace stgtest;

constexpr size_t kSweptSector = 512;
constexpr size_t kSweptEntry = 128;

// One element as read: its type, class and, for a stream, its bytes.
struct Element {
    DWORD type = 0;
    CLSID clsid {};
    Bytes data;
    bool operator==(const Element& other) const
    {
        return type == other.type && IsEqualGUID(clsid, other.clsid) && data == other.data;
    }
};
using Tree = std::map<std::u16string, Element>; // by path

void ReadTree(IStorage* storage, const std::u16string& path, Tree& tree)
{
    STATSTG self {};
    ASSERT_EQ(storage->Stat(&self, STATFLAG_NONAME), S_OK);
    tree[path] = { STGTY_STORAGE, self.clsid, {} };
    ole::ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(storage->EnumElements(0, nullptr, 0, &elements), S_OK);
    for (STATSTG stat {}; elements->Next(1, &stat, nullptr) == S_OK; CoTaskMemFree(stat.pwcsName)) {
        const std::u16string name = stat.pwcsName;
        if (stat.type == STGTY_STREAM) {
            tree[path + u"/" + name]
                = { STGTY_STREAM, {}, ReadStream(storage, name.c_str()).value_or(Bytes {}) };
        } else {
            ole::ComPtr<IStorage> inner;
            ASSERT_EQ(storage->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0, &inner), S_OK);
            ReadTree(inner.Get(), path + u"/" + name, tree);
        }
    }
}

// The files swept: a small stream beside a storage holding a large one, and a picture object's
// file as the embedding library writes it.
std::vector<Bytes> SweptFiles()
{
    const CLSID picture = { 0x5A2C0101, 0x7E1D, 0x4B61, { 0x9A, 0x10, 0x50, 0x52, 0x41, 0x56, 0x00, 0x01 } };
    return {
        MakeFile([](IStorage* root) {
            WriteStream(root, u"A", Pattern(100));
            WriteStream(root, u"E", Bytes());
            ole::ComPtr<IStorage> storage;
            ASSERT_EQ(root->CreateStorage(u"S", kOpenMode, 0, 0, &storage), S_OK);
            WriteStream(storage.Get(), u"B", Pattern(5000, 2));
        }),
        MakeFile([&](IStorage* root) {
            ole::ComPtr<IStorage> object;
            ASSERT_EQ(root->CreateStorage(u"Pravane_01", kOpenMode, 0, 0, &object), S_OK);
            ASSERT_EQ(object->SetClass(picture), S_OK);
            WriteStream(object.Get(), u"CONTENTS", Pattern(94, 3));
        }),
    };
}

struct Field {
    const char* name;
    size_t at; // within the entry
    size_t width;
};
constexpr Field kFields[] = { { "type", 66, 1 }, { "left", 68, 4 }, { "right", 72, 4 }, { "child", 76, 4 },
    { "start", 116, 4 }, { "size", 120, 4 } };

// Whether `read` is `whole` but for the stream at `path`, which reads `size` bytes of the same.
bool ReadsAtTheStatedSize(const Tree& whole, const Tree& read, const std::u16string& path, uint32_t size)
{
    Tree expected = whole;
    const auto stream = expected.find(path);
    if (stream == expected.end() || stream->second.type != STGTY_STREAM)
        return false;
    const auto got = read.find(path);
    if (got == read.end() || got->second.data.size() != size)
        return false;
    const Bytes& data = got->second.data;
    if (!std::equal(data.begin(), data.begin() + std::min<size_t>(size, stream->second.data.size()),
            stream->second.data.begin()))
        return false;
    stream->second.data = data;
    return read == expected;
}

// Whether `read` is `whole` but for the empty stream at `path`, which reads as an empty storage:
// only the type tells them apart, as writers start both at 0 or at a chain's end.
bool ReadsAsAnEmptyStorage(const Tree& whole, const Tree& read, const std::u16string& path)
{
    Tree expected = whole;
    const auto stream = expected.find(path);
    if (stream == expected.end() || stream->second.type != STGTY_STREAM || !stream->second.data.empty())
        return false;
    stream->second.type = STGTY_STORAGE;
    return read == expected;
}

// The path of the element entry `id` holds, in the whole file's tree: found by its name.
std::u16string PathOfEntry(const Tree& whole, const Bytes& file, size_t entryAt)
{
    const size_t units = kernel::LoadLE<uint16_t>(file.data() + entryAt + 64) / 2;
    std::u16string name;
    for (size_t i = 0; i + 1 < units; ++i)
        name += static_cast<char16_t>(kernel::LoadLE<uint16_t>(file.data() + entryAt + 2 * i));
    for (const auto& [path, element] : whole)
        if (path.size() > name.size() && path.ends_with(u"/" + name))
            return path;
    return {};
}

class CompoundFileSweep : public testkit::TempFolderTest { };

TEST_F(CompoundFileSweep, EveryEntryFieldOffIsRefusedOrReadsAsBefore)
{
    for (const Bytes& sound : SweptFiles()) {
        Tree whole;
        ReadTree(OpenFile(sound).Get(), u"", whole);
        const size_t directory
            = kSweptSector + kSweptSector * size_t { kernel::LoadLE<uint32_t>(sound.data() + 48) };
        int refused = 0;
        for (size_t entry = directory; entry < directory + kSweptSector; entry += kSweptEntry) {
            const std::u16string path = PathOfEntry(whole, sound, entry);
            for (const Field& field : kFields) {
                const uint32_t value = field.width == 1
                    ? sound[entry + field.at]
                    : kernel::LoadLE<uint32_t>(sound.data() + entry + field.at);
                for (const uint32_t set : testkit::SweptValuesOfWidth(value, field.width)) {
                    SCOPED_TRACE(::testing::Message() << "entry " << (entry - directory) / kSweptEntry << " "
                                                      << field.name << " " << value << " -> " << set);
                    Bytes file = sound;
                    if (field.width == 1)
                        file[entry + field.at] = static_cast<uint8_t>(set);
                    else
                        testkit::PatchLE<uint32_t>(file, entry + field.at, set);
                    HRESULT opened = S_OK;
                    const ole::ComPtr<IStorage> root = OpenFile(file, &opened);
                    // The reader on disk shares the checks; it must agree.
                    const std::string onDisk = Posix("swept.cfb");
                    std::ofstream(onDisk, std::ios::binary | std::ios::trunc)
                        .write(reinterpret_cast<const char*>(file.data()),
                            static_cast<std::streamsize>(file.size()));
                    ole::ComPtr<IStorage> diskRoot;
                    EXPECT_EQ(ole::OpenCompoundFileOnDisk(onDisk, kReadMode, &diskRoot), opened);
                    if (!root) {
                        EXPECT_EQ(opened, STG_E_DOCFILECORRUPT);
                        ++refused;
                        continue;
                    }
                    Tree read;
                    ReadTree(root.Get(), u"", read);
                    if (read == whole)
                        continue;
                    const std::string_view name = field.name;
                    EXPECT_TRUE((name == "size" && ReadsAtTheStatedSize(whole, read, path, set))
                        || (name == "type" && ReadsAsAnEmptyStorage(whole, read, path)))
                        << "read otherwise with S_OK";
                }
            }
        }
        EXPECT_GT(refused, 20);
    }
}

} // namespace
