# The floor for the generated SELECT script: the same query run the same way with DBI alone.
# Counts every row, runs the query again, fetches up to the page's end and prints its rows.
use strict;
use warnings;
use DBI;

my ($cursor) = ($ENV{QUERY_STRING} // '') =~ /Cursor=([0-9]+)/;
$cursor //= 0;
my $dbh = DBI->connect("dbi:SQLite:dbname=$ENV{PRAVANE_DSN_DIR}/Catalog.sqlite", '', '', { RaiseError => 1 });
my $sql = "SELECT Items.Name,Items.Price FROM Items";
my $sth = $dbh->prepare($sql);
$sth->execute;
my $total = 0;
$total++ while $sth->fetchrow_arrayref;
print "Content-Type: text/html\r\n\r\n<html><body>\n<p>$total matches</p>\n<table>\n";
$sth = $dbh->prepare($sql);
$sth->execute;
my $end = $cursor + 10;
for (my $record = 0; $record < $end && (my $row = $sth->fetchrow_hashref); $record++) {
    next if $record < $cursor;
    print "<tr><td>$row->{Name}</td><td>$row->{Price}</td></tr>\n";
}
print "</table>\n</body></html>\n";
