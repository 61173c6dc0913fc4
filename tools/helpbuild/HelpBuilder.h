// Building a help folder's data files from its pages: a page-title file beside every page,
// the index Help.idx and the word list Help.wls.
#pragma once

#include <iosfwd>
#include <string>

namespace helpbuild {

// Reads every .htm and .html page under `folder` (in sorted order of their relative paths)
// and writes the files. Index entries: a page's keywords in order, or its title when it has
// none; a word lists the entries of every page whose text holds it (at most the first
// WordIndex::kMaxEntriesPerPage of a page). Pages and subfolders that cannot be read are left
// out with a warning, as are see-also links that leave the folder; pages without a title and
// see-also links to pages that are not there are warned about. Messages go to `log`. False,
// with nothing written, when the folder cannot be read or a file cannot be written.
bool BuildHelpFolder(const std::string& folder, std::ostream& log);

} // namespace helpbuild
