// A styled text line in its archive form, the form tlinetool dump reads.
#pragma once

#include <zqtext32/TLine.h>

#include <classlib/Archive.h>
#include <classlib/MemFile.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tooltest {

// The archive form of `line`.
inline std::string StoredForm(DTLine& line)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        line.Serialize(ar);
    }
    const DWORD length = static_cast<DWORD>(file.GetLength());
    BYTE* bytes = file.Detach();
    const std::string stored(reinterpret_cast<char*>(bytes), length);
    std::free(bytes);
    return stored;
}

// A line of `text` in its archive form, after `adjust` set its members.
inline std::string StoredLine(const char* text, const std::function<void(DTLine&)>& adjust = {})
{
    DTLine line(text);
    if (adjust)
        adjust(line);
    return StoredForm(line);
}

} // namespace tooltest
