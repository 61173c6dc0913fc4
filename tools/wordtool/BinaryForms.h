// Files of a known binary form that the engine would otherwise import as text: another program's
// compound file, a picture or metafile the tools read, a spelling dictionary, or one of our own
// stored forms. Block files are told apart elsewhere, as they may be the tool's documents.
#pragma once

#include <string>

namespace wordtool {

// The form the file's first bytes show, in words ("a BMP picture"); empty for any other file.
std::string BinaryFormOf(const std::string& path);

} // namespace wordtool
