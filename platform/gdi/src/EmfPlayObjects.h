// Playing the enhanced metafile records that create, select and delete objects, clip and paint
// regions, and draw pictures.
#pragma once

#include "EmfFields.h"

namespace gdi::emf {

bool IsObjectRecord(uint32_t type);
// False when the record's parameters are damaged (reported).
bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, Fields& f, uint32_t type);

} // namespace gdi::emf
