// How author and schema text is written into generated scripts, one function per target, so
// that text always arrives as typed and never as code. The script generators share them; text
// in a page goes through `jvcgi32::HtmlEscape`.
#pragma once

#include <string>
#include <string_view>

namespace jvcgi32::escape {

// Inside "...": backslash, double quote, "$" and "@" escaped; CR, LF and tab as \r, \n, \t;
// other control characters as \x{..}.
std::string PerlDoubleQuoted(std::string_view text);
// Inside '...': backslash and single quote escaped.
std::string PerlSingleQuoted(std::string_view text);
// Inside a VBScript "..." literal on a server page: double quotes doubled, control characters
// as "&Chr(n)&" and "%>" split as %"&"> so that no literal can end the script block.
std::string VbsLiteral(std::string_view text);
// The content of an SQL text literal: single quotes doubled.
std::string SqlLiteral(std::string_view text);
// A name as SQL takes it: as it is when it is a plain identifier other than Yes or No (truth
// values when bare), else in brackets. False (and
// nothing written) for a name SQL cannot hold: empty, or holding "]", a line break or NUL.
bool SqlIdentifier(std::string_view name, std::string& out);

} // namespace jvcgi32::escape
