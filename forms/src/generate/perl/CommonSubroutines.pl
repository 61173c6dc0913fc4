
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
        } elsif ($kind =~ /^date/ && $quoted !~ /\A[ \t]*[0-9][0-9\/:. \t-]*(?:[AaPp][Mm][ \t]*)?\z/) {
            $valueerror = "The value of $names[$i] is not a date or time.";
        } elsif ($kind =~ / like/ && $quoted =~ /[%_\[]/) {
            $valueerror = "The value of $names[$i] may not hold %, _ or [.";
        }
        $quoted =~ s/'/''/g;
        $controlquoted[$i] = $quoted;
    }
}
