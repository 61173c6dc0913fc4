if ($db->Sql($stmt)) {
    &print_sql_error;
    $db->Close();
    exit;
}
#################################################################
#11.Section of script body                                      #
#responsible  for output "Query results" line                   #
#along with total count of rows                                 #
#################################################################
if ($test) {
    print "<HR>", &get_converted_string($stmt), "<HR>\n";
}
print "<BR><BR>\n";
print "<CENTER><B><U>QUERY RESULTS - $command command</U></B></CENTER>\n";
print "<BR><BR>\n";
#################################################################
#14.Section of script body                                      #
#responsible  for output of table captions                      #
#for query columns on feedback page                             #
#################################################################
