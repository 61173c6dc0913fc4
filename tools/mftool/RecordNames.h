// The names of metafile records by function or type, for people reading a metafile.
#pragma once

#include <string>

namespace mftool {

// "RECTANGLE" for META_RECTANGLE, a hexadecimal number for a function without a name.
std::string WindowsRecordName(unsigned function);
// "EXTTEXTOUTW" for EMR_EXTTEXTOUTW, a hexadecimal number for a type without a name.
std::string EnhancedRecordName(unsigned type);

} // namespace mftool
