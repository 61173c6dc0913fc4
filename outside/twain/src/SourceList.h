// The data sources in a folder: every regular `*.ds` file that loads as a shared object and
// exports DS_Entry, and the devices each one serves.
#pragma once

#include <twain/TwainProtocol.h>

#include <memory>
#include <string>
#include <vector>

namespace twain {

// One loaded source module; unloaded when the last source listed from it goes.
class SourceModule {
public:
    static std::shared_ptr<SourceModule> Load(const std::string& posixPath);
    SourceModule(const SourceModule&) = delete;
    SourceModule& operator=(const SourceModule&) = delete;
    ~SourceModule();

    TW_UINT16 Call(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) const
    {
        return m_entry(origin, dg, dat, msg, data);
    }
    const std::string& Path() const { return m_path; }

private:
    SourceModule(std::string path, void* handle, DSENTRYPROC entry)
        : m_path(std::move(path))
        , m_handle(handle)
        , m_entry(entry)
    {
    }

    std::string m_path;
    void* m_handle;
    DSENTRYPROC m_entry;
};

struct ListedSource {
    std::shared_ptr<SourceModule> module;
    TW_IDENTITY identity; // as the module gave it; the manager sets the Id
};

// The sources of every module in `posixFolder`, modules in file-name order, devices in the
// order each module lists them. Files that are not modules with DS_Entry are skipped.
std::vector<ListedSource> ListSources(const std::string& posixFolder);

// The ProductName as text: at most 34 bytes, up to the first zero.
std::string ProductNameOf(const TW_IDENTITY& identity);

} // namespace twain
