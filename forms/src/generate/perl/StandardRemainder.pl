
#$test = FALSE;
#####################Standard remainder of the script##########
use Win32::ODBC;
use CGI ':standard';
BEGIN {
    $CGI::POST_MAX = 1048576;
    $CGI::DISABLE_UPLOADS = 1;
}
$header = "Header";
#################################################################
#7.Section of script body responsible                           #
#for input from stdio                                           #
#and output to stdio footer's lines                             #
#################################################################
print header(-charset => 'windows-1252', cgi_error() ? (-status => cgi_error()) : ());
print "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";
print "<HTML><HEAD><TITLE>Query results</TITLE>\n";
print "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\n";
print "</HEAD><BODY>\n";
#print h1('Test');
if (param()) {
}
#################################################################
#8.Section of script body responsible                           #
#for placing controls' values                                   #
#in appropriate places in "controlvalues" array                 #
#and placing received cursor in $cursor variable                #
#################################################################
$cursor = param('Cursor');
$cursor = 0 unless defined $cursor && $cursor =~ /^[0-9]{1,9}$/;
#################################################################
#9.Section of script body responsible                           #
#for placing controls' values                                   #
#in appropriate places in "controlvalues" array                 #
#and placing received cursor in $cursor variable                #
#################################################################
if ($test) {
    &print_form_start;
    for ($i = 0; $i <= $#controls; $i++) {
        print &get_converted_string($controls[$i]), " ";
        &print_field("text", $controls[$i], $controlvalues[$i]);
        print "<BR>\n";
    }
    &print_field("Submit", "", "Submit");
    print "</FORM>\n";
}
#################################################################
#10.Section of script body where    generated SQL               #
#statement template is to be placed with appropriate insertions #
#and   responsible  for getting  final sight  of SQL            #
#################################################################
$stmt = $stmt0;
$stmt =~ s/\$controlvalues\[([0-9]+)\]/$controlquoted[$1]/g;
