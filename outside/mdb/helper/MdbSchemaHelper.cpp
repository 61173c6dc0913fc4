// pravane-mdbschema FILE: reads an Access file's catalogue with libmdb and writes its tables
// and fields to standard output in the counted form of SchemaStream.h. The library starts it
// for each import, so that whatever a damaged file does to libmdb (a crash, a hang, memory
// without end) ends this process only; its own limits end it when the library's deadline
// has not come yet.
//
// Test faults, after the file name: --fault=crash, --fault=hang, --fault=garbage, --fault=exit.
#include "SchemaStream.h"

#include <mdbtools.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr rlim_t kCpuSeconds = 20;
constexpr rlim_t kMemoryBytes = rlim_t { 1024 } << 20;

void LimitResources()
{
    const rlimit cpu { kCpuSeconds, kCpuSeconds + 1 };
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of shadow memory, which any such limit refuses.
    const rlimit memory { kMemoryBytes, kMemoryBytes };
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
}

bool WriteAll(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int Fail(const std::string& why)
{
    mdb::Schema schema;
    schema.failure = why;
    WriteAll(mdb::WriteSchemaStream(schema));
    return 2;
}

// The table's columns; false when its definition cannot be read, which fails the whole read
// rather than import a table without its fields.
bool ReadTable(MdbCatalogEntry* entry, mdb::SchemaTable& table)
{
    table.name = entry->object_name;
    table.attributes = static_cast<uint32_t>(entry->flags);
    MdbTableDef* def = mdb_read_table(entry);
    if (!def)
        return false;
    const bool read = mdb_read_columns(def) && def->columns;
    for (guint i = 0; read && i < def->columns->len; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
        // Jet's column type codes are DAO's field type codes.
        table.fields.push_back({ column->name, static_cast<uint16_t>(column->col_type),
            static_cast<uint32_t>(column->col_size) });
    }
    mdb_free_tabledef(def);
    return read;
}

// libmdb reads a Jet 4 name as UCS-2, which has no surrogate pairs: a character beyond the
// first plane comes through as "??", and two names that differ only there come through as one.
// Read as UTF-16 the pair is one character, which the library then names as one its code page
// lacks. Jet 3 names are in the file's code page and stay as libmdb reads them.
void ReadNamesAsUtf16(MdbHandle* handle)
{
#if MDBTOOLS_H_HAVE_ICONV_H
    if (IS_JET3(handle))
        return;
    const iconv_t utf16 = iconv_open("UTF-8", "UTF-16LE");
    if (utf16 == reinterpret_cast<iconv_t>(-1))
        return;
    // iconv_in is libmdb's conversion of what it reads from the file.
    iconv_close(handle->iconv_in);
    handle->iconv_in = utf16;
#else
    (void)handle;
#endif
}

int ReadSchema(const char* path)
{
    struct stat info { };
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return Fail("the file cannot be opened");
    MdbHandle* handle = mdb_open(path, MDB_NOFLAGS); // read-only
    if (!handle)
        return Fail("the file is not an Access database");
    ReadNamesAsUtf16(handle);
    if (!mdb_read_catalog(handle, MDB_TABLE)) {
        mdb_close(handle);
        return Fail("the database's catalogue cannot be read");
    }
    mdb::Schema schema;
    for (unsigned i = 0; i < handle->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle->catalog, i));
        if (entry->object_type != MDB_TABLE)
            continue;
        if (!ReadTable(entry, schema.tables.emplace_back())) {
            const std::string name = entry->object_name;
            mdb_close(handle);
            return Fail("the definition of the table " + name + " cannot be read");
        }
    }
    mdb_close(handle);
    // A sound catalogue lists at least itself; none means its rows could not be read.
    if (schema.tables.empty())
        return Fail("the database's catalogue lists no tables");
    return WriteAll(mdb::WriteSchemaStream(schema)) ? 0 : 3;
}

int RunFault(std::string_view fault)
{
    if (fault == "--fault=crash")
        std::abort(); // a signal in every build: the address sanitizer takes SIGSEGV itself
    else if (fault == "--fault=hang")
        for (;;)
            pause();
    else if (fault == "--fault=garbage")
        return WriteAll({ 'P', 'M', 'D', 'B', 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F }) ? 0 : 3;
    else if (fault == "--fault=exit")
        return 9;
    return Fail("unknown test fault");
}

} // namespace

int main(int argc, char** argv)
{
    LimitResources();
    // libmdb reports damage on standard error as it goes; the reason that counts is in the output.
    if (!std::freopen("/dev/null", "w", stderr))
        return Fail("no /dev/null");
    signal(SIGPIPE, SIG_IGN); // a reader that went away makes write fail instead
    if (argc == 3)
        return RunFault(argv[2]);
    if (argc != 2)
        return Fail("usage: pravane-mdbschema FILE");
    return ReadSchema(argv[1]);
}
