// A chart's archive form in memory: stored to bytes and loaded back.
#pragma once

#include <jvchart/Chart.h>

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>

#include <cstdlib>
#include <string>

namespace charttest {

inline std::string StoreArchive(DChart& chart)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        chart.Serialize(ar);
    }
    const DWORD length = static_cast<DWORD>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::string stored(reinterpret_cast<char*>(bytes), length);
    std::free(bytes);
    return stored;
}

// Loads `bytes` into `chart`; false when the archive threw.
inline bool LoadArchive(DChart& chart, std::string bytes)
{
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        chart.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

} // namespace charttest
