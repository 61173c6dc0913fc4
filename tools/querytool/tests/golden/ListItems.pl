$cginame = "ListItems";
$cgifolder = "";
$pageURL = "http://example.com/form.html";
$cgiurl = "\""."$cgifolder"."$cginame".".pl"."\"";
$template = "Template1";
###############################################################
#                 1.Environmental prefix                      #
###############################################################
#                  *-OS platform -*                           #
$osplat = "Win32";
#             *-DB connectivity platform-*                    #
$dbplat = "ODBC";
###############################################################
#            2.Section of datasource properies                #
###############################################################
$dbname = "Catalog";
###############################################################
#                 3.Section of columns                        #
###############################################################
$command = "SELECT";
@columns = ( 'Name','Qty','Weight','Added','Shipped','Opens');
@captions = ( 'Item name','','','','','');
@columntype = ( 'NONE','NONE','NONE','DATE_1','DATE_2','TIME');
###############################################################
#                 4.Section of controls                       #
###############################################################
@controls = ();
@controlvalues = ();
@controlkinds = ();
&get_control_values(@controls);
###############################################################
#5.Section of script body where    generated SQL              #
#statement template is to be placed with appropriate          #
#insertions                                                   #
###############################################################
$stmt0 = "SELECT Items.Name,Items.Qty,Items.Weight,Items.Added,Items.Shipped,Items.Opens\n
 FROM Items";
   ###############################################################
   #            6.Section of feedback properies                  #
   ###############################################################
@colors = ("d3d3d3","ffffff");
$quota = 10;
$style = 0;#0-List,1-Table
$border = 0;
$enum = 1;
$fcaption = 0;
$link = 0;
$head1 = "All items";  #first line
$head2 = "";  #second line
$align = "left";
##################### End of prefix ###########################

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
if ($valueerror ne '') {
    &print_sql_error;
    exit;
}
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

sub print_value {
    my ($value, $type) = @_;
    if ($type eq "URL") {
        &print_url_cell($value);
    } elsif ($type eq "MAIL") {
        &print_mail_cell($value);
    } elsif ($type eq "IMAGE") {
        &print_image_cell($value);
    } elsif ($type eq "BOOL") {
        &print_bool_cell($value);
    } elsif ($type =~ /^DATE_([0-9]+)$/) {
        &print_date_cell($value, $1);
    } elsif ($type eq "TIME") {
        &print_time_cell($value);
    } else {
        &print_cell($value);
    }
}

sub print_image_cell {
    my ($name) = @_;
    $name = '' unless defined $name;
    my $address = &get_attribute_text($name);
    print "<TD COLSPAN=1><P ALIGN=$align>";
    if (!&is_safe_url($name)) {
        print &get_converted_string($name);
    } elsif ($link == 0) {
        print "<IMG  SRC=\"$address\"  BORDER=0  ALT=\"$address\">";
    } else {
        print "<A HREF=\"$address\"><FONT SIZE=-1 FACE=\"arial\">", &get_converted_string($name), "</FONT></A>";
    }
    print "</P></TD>";
}

sub print_date_cell {
    my ($datetime, $format) = @_;
    $datetime = '' unless defined $datetime;
    my ($date) = split(/ /, $datetime);
    $date = '' unless defined $date;
    &print_cell(&format_date($date, $format));
}

sub print_time_cell {
    my ($datetime) = @_;
    $datetime = '' unless defined $datetime;
    my ($date, $time) = split(/ /, $datetime, 2);
    $time = $datetime unless defined $time;
    &print_cell($time);
}

sub print_mail_cell {
    my ($name) = @_;
    $name = '' unless defined $name;
    print "<TD COLSPAN=1><P ALIGN=$align><A HREF=\"mailto:", &get_attribute_text($name), "\">";
    print "<FONT SIZE=-1 FACE=\"arial\">", &get_converted_string($name), "</FONT></A></P></TD>";
}

sub print_url_cell {
    my ($name) = @_;
    $name = '' unless defined $name;
    if (!&is_safe_url($name)) {
        &print_cell($name);
        return;
    }
    print "<TD COLSPAN=1><P ALIGN=$align><A HREF=\"", &get_attribute_text($name), "\">";
    print "<FONT SIZE=-1 FACE=\"arial\">", &get_converted_string($name), "</FONT></A></P></TD>";
}

sub print_cell {
    my ($name) = @_;
    print "<TD COLSPAN=1><P ALIGN=$align><FONT SIZE=-1 FACE=\"arial\">", &get_converted_string($name), "</FONT></P></TD>";
}

sub print_header_cell {
    my ($name) = @_;
    print "<TD COLSPAN=1><P ALIGN=$align><FONT SIZE=+1 FACE=\"arial\"><B>", &get_converted_string($name), "</B></FONT></P></TD>";
}

sub print_range_line {
    my ($rowtotal, $start, $end) = @_;
    if ($rowtotal != 0) {
        print "<CENTER>From ", $start + 1, " to $end</CENTER><BR>\n";
    }
}

sub format_date {
    my ($date, $format) = @_;
    my @months = ("January", "February", "March", "April", "May", "June", "July", "August", "September",
        "October", "November", "December");
    my @short = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec");
    my ($year, $month, $day) = split(/-/, $date);
    return $date unless defined $day && $month =~ /^[0-9]{1,2}$/ && $month >= 1 && $month <= 12;
    return "$day $months[$month - 1],$year" if $format == 0;
    return "$day-$short[$month - 1]-$year" if $format == 1;
    return "$month/$day/$year" if $format == 2;
    return "$months[$month - 1] $day,$year";
}

sub print_bool_cell {
    my ($name) = @_;
    if (!defined $name || $name =~ /^\s*[+-]?0*(\.0*)?\s*$/) {
        &print_cell("NO");
    } else {
        &print_cell("YES");
    }
}

sub get_total_rows {
    my $count = 0;
    while ($db->FetchRow()) {
        $count++;
    }
    return $count;
}

sub print_field {
    my ($type, $name, $value) = @_;
    print "<INPUT TYPE=\"", &get_attribute_text($type), "\" NAME=\"", &get_attribute_text($name),
        "\" VALUE=\"", &get_attribute_text($value), "\">\n";
}

sub print_form_start {
    my $action = $cgiurl;
    $action =~ s/^"|"$//g;
    print "<FORM METHOD=POST ACTION=\"", &get_attribute_text($action), "\">\n";
}

sub print_back_link {
    if ($pageURL ne '' && &is_safe_url($pageURL)) {
        print "<BR><A HREF=\"", &get_attribute_text($pageURL), "\" TARGET=\"_top\">Go Back</A>\n";
    }
}

sub is_safe_url {
    my ($url) = @_;
    return 0 unless defined $url;
    return 1 if $url =~ /^(https?|mailto):/i;
    return 0 if $url =~ /^[^\/?#]*:/;
    return 1;
}

sub get_converted_string {
    my ($name) = @_;
    $name = '' unless defined $name;
    $name =~ s/&/&amp;/g;
    $name =~ s/</&lt;/g;
    $name =~ s/>/&gt;/g;
    $name =~ s/\xA9/&copy;/g;
    $name =~ s/\xAE/&reg;/g;
    $name =~ s/"/&quot;/g;
    $name =~ s/'/&#39;/g;
    $name =~ s/\r?\n/<BR>/g;
    return $name;
}

sub get_attribute_text {
    my ($name) = @_;
    $name = '' unless defined $name;
    $name =~ s/&/&amp;/g;
    $name =~ s/</&lt;/g;
    $name =~ s/>/&gt;/g;
    $name =~ s/"/&quot;/g;
    $name =~ s/'/&#39;/g;
    $name =~ s/\r/&#13;/g;
    $name =~ s/\n/&#10;/g;
    return $name;
}

# Whether a visitor's value makes a date or time literal the database takes: a date month first
# (m/d/y, m-d-y, m.d.y, a year of two or four digits) or from a four-digit year (y-m-d), a time
# h:mm or h:mm:ss in 24 hours or with AM or PM (then h alone too), or a date and a time; each
# month, day, hour, minute and second one that exists.
sub is_date_or_time {
    my ($text) = @_;
    return 0 unless $text =~ /\A[ \t]*
        (?: (?: (\d{4})([-\/.])(\d{1,2})\2(\d{1,2}) | (\d{1,2})([-\/.])(\d{1,2})\6(\d{4}|\d{2}) ) (?![\d:]) [ \t]* )?
        (?: (\d{1,2}) (?: :(\d{1,2}) (?: :(\d{1,2}) )? )? (?: [ \t]*([AaPp])[Mm] )? )?
        [ \t]*\z/x;
    my ($year, $month, $day) = defined $1 ? ($1, $3, $4) : ($8, $5, $7);
    my ($hour, $minute, $second, $half) = ($9, $10 // 0, $11 // 0, $12);
    return 0 unless defined $year || defined $hour;
    if (defined $hour) {
        return 0 unless defined $10 || defined $half;
        return 0 if defined $half && ($hour < 1 || $hour > 12);
        return 0 if $hour > 23 || $minute > 59 || $second > 59;
    }
    return 1 unless defined $year;
    $year += $year < 30 ? 2000 : 1900 if length($year) == 2;
    return 0 if $month < 1 || $month > 12 || $day < 1;
    my $leap = $year % 4 == 0 && ($year % 100 != 0 || $year % 400 == 0);
    return $day <= (31, $leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)[$month - 1];
}

sub get_control_values {
    my @names = @_;
    $valueerror = '';
    # CGI.pm dies on a body it cannot read (a multipart form without its closing boundary): the
    # form is then taken as empty and answered as one too large is, with the script's own page.
    unless (eval { param(); 1 }) {
        $CGI::Q = CGI->new({});
        cgi_error('400 Bad request (malformed multipart POST)');
    }
    if (cgi_error()) {
        $valueerror = "The form could not be read: " . cgi_error() . ".";
        return;
    }
    for (my $i = 0; $i <= $#names; $i++) {
        my $value = param($names[$i]);
        my $kind = $controlkinds[$i];
        if ($kind =~ /^check/) {
            # Ticked when any value posted for the name is other than NO ("0" is one), as the page
            # reads it: a name may be posted more than once, by boxes that share it.
            local $CGI::LIST_CONTEXT_WARN = 0;
            my @posted = param($names[$i]);
            $controlvalues[$i] = (grep { defined $_ && $_ ne '' && uc($_) ne 'NO' } @posted) ? 'YES' : 'NO';
        } elsif (defined $value) {
            $controlvalues[$i] = $value;
        }
        my $quoted = $controlvalues[$i];
        $quoted =~ s/\|//g;
        if ($kind =~ / where/ && $quoted eq '') {
            $valueerror = "The value of $names[$i] is needed to choose the records.";
        } elsif ($kind =~ /^number/ && $quoted !~ /^[+-]?[0-9]+(\.[0-9]+)?$/) {
            $valueerror = "The value of $names[$i] is not a number.";
        } elsif ($kind =~ /^date/ && !&is_date_or_time($quoted)) {
            $valueerror = "The value of $names[$i] is not a date or time.";
        } elsif ($kind =~ / like/ && $quoted =~ /[%_\[]/) {
            $valueerror = "The value of $names[$i] may not hold %, _ or [.";
        }
        $quoted =~ s/'/''/g;
        $controlquoted[$i] = $quoted;
    }
}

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
