// Playing the Windows metafile records that create, select and delete objects, paint regions
// and draw pictures.
#pragma once

#include "WmfParams.h"

#include <span>

namespace gdi::wmf {

bool IsObjectRecord(uint16_t function);
// Plays one such record onto `hdc` with the object table `table`. False when its parameters
// are damaged (reported).
bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, Params& p, uint16_t function);

} // namespace gdi::wmf
