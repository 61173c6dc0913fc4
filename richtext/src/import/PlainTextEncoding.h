// Plain text files in UTF-16, in UTF-8 or in the code page, taken into the ANSI code page the
// flow holds.
#pragma once

#include <string>

struct ImportReport;

namespace richtext {

// The text of a plain text file in the ANSI code page, its byte-order mark left out. Text that
// starts with a UTF-16 mark (either order) is UTF-16; text kernel::IsUtf8Text takes is UTF-8;
// any other text is the page's already and comes back as it is. A character the page lacks
// becomes "?" and is counted in `report`; so does each bad byte of UTF-8 and each unit of UTF-16
// that is no character (a surrogate without its other half, or a last byte without its pair),
// named in `report`'s damage with its offset: runs of them together, the first few runs each,
// the rest as one count from where they start. Text read in the page that holds well-formed UTF-8
// characters too (outweighed by its bad bytes) has those named the same way.
std::string TextInAnsi(std::string bytes, ImportReport& report);

} // namespace richtext
