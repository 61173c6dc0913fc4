// The fixed parts of the Perl CGI scripts, with "\n" line ends: the caller turns them into CRLF.
#pragma once

#include <initializer_list>
#include <string>

namespace jvcgi32::perl {

// A comment banner: a line of `width` "#", one line per title between "#" signs, another line.
std::string Banner(std::initializer_list<const char*> titles, int width, const char* indent = "");
// Every "\n" as CRLF.
std::string Crlf(const std::string& text);

// From the empty line after the prefix to the statement with the visitor's values put in.
std::string StandardRemainder(bool changes);
// Sections 11 to 14 of a SELECT: connection, heading, range.
std::string SelectHead();
std::string TableRows();
std::string ListRows();
// Sections 17 and 18: Next and Previous, the way back and the page's end.
std::string PagingForms();
std::string ResultSubroutines();
// The change commands' block; `command` is INSERT, UPDATE or DELETE.
std::string ChangeBlock(const std::string& command);
std::string CommonSubroutines();
std::string ErrorSubroutines();

} // namespace jvcgi32::perl
