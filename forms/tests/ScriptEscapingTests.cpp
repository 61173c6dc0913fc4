// The escaping of text written into generated scripts, checked by the programs that read it:
// each hostile value, escaped and put in a Perl literal or an SQL statement run by Perl's DBI
// over SQLite, must come back exactly as it was and run nothing.
#include "database/ScriptEscaping.h"

#include <testkit/CommandOutput.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace jvcgi32::escape;

// The bytes of `text` as lowercase hexadecimal, as Perl's unpack("H*") gives them.
std::string Hex(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

class ScriptEscapingTest : public testkit::TempFolderTest {
protected:
    // What `program` prints, run by perl with warnings on; any warning or error fails the test.
    // The program's lines end in CRLF, as the generated scripts' do: Perl reads a CR before a
    // line's LF as part of the line end, also inside a literal.
    std::string RunPerl(const std::string& program)
    {
        std::string crlf;
        for (const char c : "use strict;\nuse warnings;\nbinmode STDOUT;\n" + program)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteText("check.pl", crlf);
        const std::string out = testkit::CommandOutput("perl check.pl 2>errors.txt");
        std::ifstream errors(Posix("errors.txt"));
        std::stringstream text;
        text << errors.rdbuf();
        EXPECT_EQ(text.str(), "");
        return out;
    }
};

// Values aimed at each way out of a literal: interpolation, the closing quote, a trailing
// backslash, escapes typed as text, control characters and bytes past ASCII.
const std::string kHostile[] = {
    "plain text",
    "",
    "$ENV{PATH} $0 $$",
    "@ARGV @{[ 6 * 7 ]}",
    "@{[ system('touch pwned') ]}",
    "${\\ `touch pwned`}",
    "\"; system('touch pwned'); \"",
    "'; system('touch pwned'); '",
    "'); DROP TABLE kept; --",
    "C:\\data\\",
    "\\x41\\n\\t\\' \\\\",
    "line\r\nbreak\ttab",
    std::string("\x01\x1b\x7f", 3),
    "\xe9t\xe9 \x80 \xff",
};

// An SQLite database in memory, $db, with a table no statement may drop.
const char kOpenDatabase[]
    = "use DBI;\n"
      "my $db = DBI->connect('dbi:SQLite:dbname=:memory:', '', '', { RaiseError => 1 });\n"
      "$db->do('CREATE TABLE kept (n INTEGER)');\n";

TEST_F(ScriptEscapingTest, PerlAndSqlLiteralsGiveBackTheValueAndRunNothing)
{
    std::string program = kOpenDatabase;
    std::string expected;
    for (const std::string& value : kHostile) {
        const std::string select = "SELECT '" + SqlLiteral(value) + "'";
        program += "print unpack('H*', \"" + PerlDoubleQuoted(value) + "\"), ' ', unpack('H*', '"
            + PerlSingleQuoted(value) + "'), ' ', unpack('H*', $db->selectrow_array('"
            + PerlSingleQuoted(select) + "')), \"\\n\";\n";
        expected += Hex(value) + " " + Hex(value) + " " + Hex(value) + "\n";
    }
    program += "print $db->selectrow_array('SELECT count(*) FROM kept'), \"\\n\";\n";
    EXPECT_EQ(RunPerl(program), expected + "0\n");
    EXPECT_FALSE(std::filesystem::exists(Posix("pwned")));
}

TEST_F(ScriptEscapingTest, NamesReachSqlAsTypedOrAreRefused)
{
    struct Case {
        std::string name;
        bool written;
    };
    const Case cases[] = {
        { "Price", true },
        { "Unit Price", true },
        { "Yes", true },
        { "No", true },
        { "1st", true },
        { "a);DROP TABLE kept;--", true },
        { "it's", true },
        { "say \"hi\"", true },
        { "", false },
        { "a]b", false },
        { "a\nb", false },
        { "a\rb", false },
        { std::string("a\0b", 3), false },
    };
    std::string program = kOpenDatabase;
    std::string expected;
    int table = 0;
    for (const Case& c : cases) {
        std::string sql;
        EXPECT_EQ(SqlIdentifier(c.name, sql), c.written) << Hex(c.name);
        if (!c.written) {
            EXPECT_EQ(sql, "") << Hex(c.name);
            continue;
        }
        const std::string create = "CREATE TABLE t" + std::to_string(++table) + " (" + sql + " INTEGER)";
        program += "$db->do('" + PerlSingleQuoted(create) + "');\n";
        program += "print unpack('H*', ($db->selectrow_array('PRAGMA table_info(t" + std::to_string(table)
            + ")'))[1]), \"\\n\";\n";
        expected += Hex(c.name) + "\n";
    }
    program += "print $db->selectrow_array('SELECT count(*) FROM kept'), \"\\n\";\n";
    EXPECT_EQ(RunPerl(program), expected + "0\n");
}

} // namespace
