// What an import of an Access file will not keep as the file has it, found before the import
// writes anything: names cut to the descriptor's length, fields left out, types without a data
// type, and names kept as given that a listing hides (empty, or with a blank at an edge); and
// what it refuses: two names that the cut, or the database's comparison without regard to case,
// makes one, and names with control characters.
#pragma once

#include <string>
#include <vector>

namespace dbtool {

struct ImportNotes {
    std::vector<std::string> notes; // each a line for the user, in the engine's code page
    std::string refusal; // why the import must not go on; empty when it may
};

// Reads the file's schema through the DAO classes, as the import does. Throws the DAO's
// exception when it cannot be read.
ImportNotes SurveyAccessFile(const std::string& path);

} // namespace dbtool
