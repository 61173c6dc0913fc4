// Playing the Windows metafile records that create, select and delete objects, paint regions
// and draw pictures.
#pragma once

#include <pravane/gdi/MetafileRecords.h>
#include <pravane/kernel/Corruption.h>

#include <span>

namespace gdi::wmf {

// A record whose parameters are not all there: reported at the caller's line.
inline bool CutShort(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return kernel::Corrupt("metafile record parameters cut short", file, line);
}

bool IsObjectRecord(uint16_t function);
// Whether the record makes an object, which takes the lowest free slot of the table.
bool MakesAnObject(uint16_t function);
// Plays one such record onto `hdc` with the object table `table`. False when its parameters
// are damaged (reported).
bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, WmfParams& p, uint16_t function);

} // namespace gdi::wmf
