// Playing the enhanced metafile records that create, select and delete objects, clip and paint
// regions, and draw pictures.
#pragma once

#include "EmfFields.h"

namespace gdi::emf {

bool IsObjectRecord(uint32_t type);
// False when the record's parameters are damaged (reported).
bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, Fields& f, uint32_t type);
// The parallelogram blit (EmfPlgBlt.cpp), whose record type no call of the layer writes.
constexpr uint32_t kPlgBltRecord = 79;
bool PlayPlgBlt(HDC hdc, Fields& f);

} // namespace gdi::emf
