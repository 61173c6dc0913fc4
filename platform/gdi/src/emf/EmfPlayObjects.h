// Playing the enhanced metafile records that create, select and delete objects, clip and paint
// regions, and draw pictures.
#pragma once

#include "EmfFields.h"

namespace gdi::emf {

bool IsObjectRecord(uint32_t type);
// Whether the record makes an object, at the table index its first field names.
bool MakesAnObject(uint32_t type);
// False when the record's parameters are damaged (reported).
bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, EmfFields& f, uint32_t type);
// The parallelogram blit (EmfPlgBlt.cpp), whose record type no call of the layer writes.
constexpr uint32_t kPlgBltRecord = 79;
bool PlayPlgBlt(HDC hdc, EmfFields& f);

} // namespace gdi::emf
