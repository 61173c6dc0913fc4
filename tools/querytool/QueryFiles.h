// querytool's document files: the forms sample's block document written to and read from a file.
#pragma once

#include <QueryDocument.h>

#include <string>
#include <vector>

namespace querytool {

// Writes the document to `path`; an empty result on success, else what failed and why, naming
// `shownPath` (the user's file, when `path` is the temporary that replaces it) or else `path`.
std::string SaveQueries(
    formsample::QueryDocument& document, const std::string& path, const std::string& shownPath = {});
// Reads a document; an empty result on success, else why not: a field or query that cannot be
// read whole, or a list that cannot be read to its end, is named. `notes` (when given) gets the
// blocks passed over unread.
std::string LoadQueries(
    formsample::QueryDocument& document, const std::string& path, std::vector<std::string>* notes = nullptr);

} // namespace querytool
