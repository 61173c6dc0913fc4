// Reads of single blocks for the readers whose blocks are each optional: a missing or damaged
// block leaves its member as it was and does not stop the blocks after it.
#pragma once

#include "FieldBlocks.h"

namespace jvcgi32 {

inline void ReadSingleInt(DRIFF& riff, const char* name, int& value)
{
    int32_t number = value;
    BlockReader(riff).I32(name, number);
    value = number;
}

inline void ReadSingleText(DRIFF& riff, const char* name, CString& text)
{
    BlockReader(riff).Text(name, text);
}

} // namespace jvcgi32
