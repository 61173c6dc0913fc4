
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
