#################################################################
#16A.Section of script body                                     #
#responsible  for fetching rows from DBASE                      #
#and placing values in the cells of list                        #
#################################################################
print "<TABLE WIDTH=\"100%\" BORDER=$border ALIGN=$align>\n";
$db->Sql($stmt);
$record = 0;
while ($record < $end && $db->FetchRow()) {
    if ($record >= $start) {
        %hash = $db->DataHash();
        print "<TR><TD COLSPAN=2 BGCOLOR=\"#aaaacc\"><FONT COLOR=\"#ffffff\"><B><U>";
        if ($enum) {
            print "Record ", $record + 1;
        } else {
            print "&#09;";
        }
        print "</U></B></FONT></TD></TR>\n";
        for ($i = 0; $i <= $#columns; $i++) {
            $bgcolor = $colors[$i % 2];
            $caption = $captions[$i];
            $caption = $columns[$i] if $caption eq '';
            print "<TR BGCOLOR=\"#$bgcolor\">";
            &print_cell($caption);
            &print_value($hash{$columns[$i]}, $columntype[$i]);
            print "</TR>\n";
        }
    }
    $record++;
}
print "</TABLE>\n<BR><BR>\n";
$db->Close();
