#################################################################
#15.Section of script body                                      #
#responsible  for output of table captions                      #
#for query columns on feedback page                             #
#################################################################
print "<TABLE WIDTH=\"100%\" BORDER=$border ALIGN=$align BGCOLOR=\"#aaaacc\">\n<TR>";
@names = $db->FieldNames();
for ($i = 0; $i <= $#columns; $i++) {
    $caption = $captions[$i];
    $caption = $names[$i] if $caption eq '' && defined $names[$i];
    &print_header_cell($caption);
}
print "</TR>\n";
#################################################################
#16.Section of script body                                      #
#responsible  for fetching rows from DBASE                      #
#and placing values in the cells of table                       #
#################################################################
$db->Sql($stmt);
$record = 0;
while ($record < $end && $db->FetchRow()) {
    if ($record >= $start) {
        %hash = $db->DataHash();
        $bgcolor = $colors[$record % 2];
        print "<TR BGCOLOR=\"#$bgcolor\">";
        for ($i = 0; $i <= $#columns; $i++) {
            &print_value($hash{$columns[$i]}, $columntype[$i]);
        }
        print "</TR>\n";
    }
    $record++;
}
print "</TABLE>\n<BR><BR>\n";
$db->Close();
