#################################################################
#17.Section of script body   (NEXT)                             #
#responsible  for generation and placing in                     #
#output stream the form tags as invisible                       #
#fields for getting query information from feedback page        #
#################################################################
if ($cursornext > 0) {
    &print_form_start;
    for ($i = 0; $i <= $#controls; $i++) {
        &print_field("hidden", $controls[$i], $controlvalues[$i]);
    }
    &print_field("hidden", "Cursor", $cursornext);
    &print_field("Submit","","Next");
    print "</FORM>\n";
}
#################################################################
#18.Section of script body   (PREVIOUS)                         #
#responsible  for generation and placing in                     #
#output stream the form tags as invisible                       #
#fields for getting query information from feedback page        #
#################################################################
if ($cursorprev >= 0) {
    &print_form_start;
    for ($i = 0; $i <= $#controls; $i++) {
        &print_field("hidden", $controls[$i], $controlvalues[$i]);
    }
    &print_field("hidden", "Cursor", $cursorprev);
    &print_field("Submit","Submit","Previous");
    print "</FORM>\n";
}
&print_back_link;
print end_html;
