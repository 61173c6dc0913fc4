#################################################################
#11.Section of script body                                      #
#responsible  for making connection to DBASE and                #
#getting count of rows                                          #
#################################################################
$db = new Win32::ODBC($dbname);
if (!$db) {
    &print_db_error;
    exit;
}
$lor = $db->Sql($stmt);
if ($lor) {
    &print_sql_error;
    $db->Close();
    exit;
}
$rowtotal = &get_total_rows;
#################################################################
#12.Section of script body                                      #
#responsible  for output "Query results" line                   #
#along with total count of rows                                 #
#################################################################
if ($test) {
    print "<P>", &get_converted_string($stmt), "</P>\n";
}
print "<TABLE WIDTH=\"100%\" BORDER=0 CELLSPACING=0 CELLPADDING=0>\n";
print "<TR><TD ALIGN=CENTER BGCOLOR=\"#aaaacc\"><H1>", &get_converted_string($head1), "</H1></TD></TR>\n";
print "<TR><TD ALIGN=CENTER BGCOLOR=\"#aaaacc\"><H1>", &get_converted_string($head2), "</H1></TD></TR>\n";
print "</TABLE>\n";
print "<CENTER><B><U>QUERY RESULTS - $rowtotal matches</U></B></CENTER>\n";
print "<BR><BR>\n";
#################################################################
#13.Section of script body                                      #
#responsible  for calculation range of                          #
#query portion for feedback page                                #
#################################################################
if ($cursor >= $rowtotal) {
    $cursor = $rowtotal > 0 ? int(($rowtotal - 1) / $quota) * $quota : 0;
}
$start = $cursor;
$end = $cursor + $quota;
if ($end >= $rowtotal) {
    $end = $rowtotal;
    $cursornext = 0;
} else {
    $cursornext = $cursor + $quota;
}
$cursorprev = $cursor - $quota;
#################################################################
#14.Section of script body                                      #
#responsible  for calculation range of                          #
#query portion                                                  #
#output them in outgoing stream                                 #
#################################################################
&print_range_line($rowtotal, $start, $end);
