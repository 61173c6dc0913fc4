// Whether the ANSI code page has lead bytes: under a single-byte page every byte is a character.
#pragma once

namespace richtext {

// Asked of the page once per page number, so that counting and stepping characters looks the
// page up once and not per character.
bool AnsiPageHasLeadBytes();

} // namespace richtext
