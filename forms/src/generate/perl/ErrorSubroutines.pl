
sub print_db_error {
    # The page names the data source; the server's log gets why it could not be opened too.
    my $why = Win32::ODBC::Error();
    my $line = "$cginame: DATASOURCE OPEN ERROR: $dbname: "
        . (defined $why && $why ne '' ? $why : 'the data source could not be opened');
    $line =~ s/[\r\n]+/ /g;
    print STDERR $line, "\n";
    print h1("DATASOURCE OPEN ERROR:");
    print "No such DSN: <U>", &get_converted_string($dbname), "</U>\n";
    print end_html;
}

sub print_sql_error {
    print h1("QUERY EXECUTION ERROR:");
    if ($valueerror ne '') {
        print "<P>", &get_converted_string($valueerror), "</P>\n";
    } else {
        print "<P>The database could not carry out the query.</P>\n";
    }
    if ($test) {
        print "QUERY STATEMENT: <U>", &get_converted_string($stmt), "</U><BR>\n";
        print "DIAGNOSTICS: <U>", &get_converted_string($db ? $db->Error() : ''), "</U>\n";
    }
    print end_html;
}
