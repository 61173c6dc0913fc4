// The fixed texts of the Perl CGI scripts. Everything a script prints passes through
// get_converted_string (page text) or get_attribute_text (attribute values); links are made
// only to http, https, mailto or relative addresses; the statement and the database's
// diagnostics are shown only under $test, which stays off.
#include "PerlScriptTexts.h"

#include <PerlTexts.h>

namespace jvcgi32::perl {

std::string Banner(std::initializer_list<const char*> titles, int width, const char* indent)
{
    const std::string rule = std::string(indent) + std::string(static_cast<size_t>(width), '#') + "\n";
    std::string text = rule;
    for (const char* title : titles) {
        std::string line = std::string("#") + title;
        if (line.size() < static_cast<size_t>(width - 1))
            line.append(static_cast<size_t>(width - 1) - line.size(), ' ');
        text += std::string(indent) + line + "#\n";
    }
    return text + rule;
}

std::string Crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Every fixed text below is a file beside this one, compiled in byte for byte. The remainder sets
// CGI.pm's body limit at compile time, before the prefix reads the form: a body past the limit is
// left unread, and a file in a form is never stored. The page's head is a fixed text: CGI.pm's
// start_html would load HTML::Entities on every request only to escape a title that never changes.
std::string StandardRemainder(bool changes)
{
    std::string text(texts::kStandardRemainder);
    if (changes)
        text += texts::kStatementCount;
    return text += texts::kValueErrorCheck;
}

// A cursor past the rows (an old page, a hand-made request) shows the last page.
std::string SelectHead()
{
    return std::string(texts::kSelectHead);
}

std::string TableRows()
{
    return std::string(texts::kTableRows);
}

std::string ListRows()
{
    return std::string(texts::kListRows);
}

std::string PagingForms()
{
    return std::string(texts::kPagingForms);
}

std::string ResultSubroutines()
{
    return std::string(texts::kResultSubroutines);
}

std::string ChangeBlock(const std::string& command)
{
    std::string text(texts::kChangeConnect);
    if (command != "INSERT")
        text += "$rowtotal = &get_updated_records;\n";
    text += texts::kChangeRun;
    if (command != "DELETE")
        text += texts::kChangeValues;
    if (command == "UPDATE")
        text += "print \"Updated $rowtotal records<BR>\\n\";\n";
    else if (command == "DELETE")
        text += "print \"Deleted $rowtotal records<BR>\\n\";\n";
    text += texts::kChangeClose;
    if (command != "INSERT")
        text += texts::kUpdatedRecordsSub;
    return text;
}

std::string CommonSubroutines()
{
    return std::string(texts::kCommonSubroutines);
}

std::string ErrorSubroutines()
{
    return std::string(texts::kErrorSubroutines);
}

} // namespace jvcgi32::perl
