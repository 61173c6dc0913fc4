# Win32::ODBC for Linux web servers: the calls the published query scripts make, over DBI and
# SQLite. A data source name DSN stands for the file DIR/DSN.sqlite, DIR being the folder the
# server names in PRAVANE_DSN_DIR; that folder must lie outside the server's DOCUMENT_ROOT.
package Win32::ODBC;

use strict;
use warnings;

use DBI;

our $VERSION = '1.00';

# A folder's absolute path with every symbolic link resolved, or undef. Linux names an open
# folder's path in /proc/self/fd, which spares each request loading Cwd; where that path cannot
# be read (no /proc, a folder we may search but not list), Cwd's realpath answers.
sub _real_folder {
    my ($dir) = @_;
    if (opendir(my $handle, $dir)) {
        my $real = readlink('/proc/self/fd/' . fileno($handle));
        closedir($handle);
        return $real if defined $real && $real =~ m{^/} && -d $real;
    }
    require Cwd;
    my $real = Cwd::realpath($dir);
    return defined $real && -d $real ? $real : undef;
}

# The folder of the data files; or undef and why, when it is unset, missing or inside the web root.
sub _data_folder {
    my $dir = $ENV{PRAVANE_DSN_DIR};
    return (undef, 'PRAVANE_DSN_DIR is not set') unless defined $dir && length $dir;
    my $real = _real_folder($dir);
    return (undef, "PRAVANE_DSN_DIR names no folder: $dir") unless defined $real;
    my $root = $ENV{DOCUMENT_ROOT};
    if (defined $root && length $root) {
        my $realroot = _real_folder($root);
        $realroot = $root unless defined $realroot;
        $realroot =~ s{/+$}{};
        return (undef, "PRAVANE_DSN_DIR lies inside DOCUMENT_ROOT: $real")
            if $real eq $realroot || index("$real/", "$realroot/") == 0;
    }
    return ($real);
}

# Why the last new gave no connection, which Error answers when called on the class, as
# Win32::ODBC::Error().
our $LastError = '';

sub _refuse {
    ($LastError) = @_;
    return undef;
}

sub new {
    my ($class, $dsn) = @_;
    return _refuse('no data source name') unless defined $dsn && length $dsn;
    return _refuse("the data source name holds /, \\, .. or NUL")
        if $dsn =~ m{[/\\\0]} || index($dsn, '..') >= 0;
    my ($dir, $why) = _data_folder();
    return _refuse($why) unless defined $dir;
    my $file = "$dir/$dsn.sqlite";
    return _refuse("no data file $file") unless -f $file;
    my $dbh = DBI->connect("dbi:SQLite:dbname=$file", '', '',
        { RaiseError => 0, PrintError => 0, AutoCommit => 1 });
    return _refuse("cannot open $file: " . ($DBI::errstr // 'unknown error')) unless $dbh;
    $dbh->sqlite_create_collation('JETDATE', \&_compare_dates);
    $LastError = '';
    return bless { dbh => $dbh, dsn => $dsn, sth => undef, rows => undef, row => [], names => [], error => '' },
        $class;
}

# Stored dates and date literals compared as instants, as Jet compares them: a date alone is that
# day at midnight, so '2002-12-31' and '2002-12-31 00:00:00' are one instant. Other texts compare
# as they are.
sub _instant {
    my ($text) = @_;
    return $text =~ /\A\d{4}-\d{2}-\d{2}\z/ ? "$text 00:00:00" : $text;
}

sub _compare_dates {
    return _instant($_[0]) cmp _instant($_[1]);
}

# Jet forms outside quoted texts: #date# literals become SQLite date texts, YES and NO 1 and 0.
# A date literal carries the JETDATE collation, which SQLite then uses for the comparison it
# stands in, so a stored date meets a literal of the same instant in whichever form each holds.
# Undef when a "#" opens no well-formed date or time literal: such a statement is refused
# rather than run with the "#" and what follows it standing as SQL of their own.
sub _to_sqlite {
    my ($sql) = @_;
    my $out = '';
    while (length $sql) {
        if ($sql =~ s/^('[^']*(?:''[^']*)*'?)//) {     # a text literal stays as it is
            $out .= $1;
        } elsif ($sql =~ s/^(\[[^\]]*\]?|"[^"]*(?:""[^"]*)*"?)//) {   # a quoted name
            $out .= $1;
        } elsif (substr($sql, 0, 1) eq '#') {
            return undef unless $sql =~ s/^#([^#]*)#//;
            my $value = _date_text($1);
            return undef unless defined $value;
            $out .= "$value COLLATE JETDATE";
        } elsif ($sql =~ s/^([A-Za-z_][A-Za-z0-9_\$]*)//) {
            my $word = $1;
            $out .= uc($word) eq 'YES' ? '1' : uc($word) eq 'NO' ? '0' : $word;
        } else {
            $sql =~ s/^(.)//s;
            $out .= $1;
        }
    }
    return $out;
}

sub _days_in_month {
    my ($year, $month) = @_;
    return 29 if $month == 2 && $year % 4 == 0 && ($year % 100 != 0 || $year % 400 == 0);
    return (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)[$month - 1];
}

# A Jet date or time literal's inside as the SQLite text the stores keep, in quotes: a date as
# 'YYYY-MM-DD', a date and time as 'YYYY-MM-DD HH:MM:SS', a time alone on the base day
# 1899-12-30, as the engine counts it. A date is month first (m/d/y,
# m-d-y, m.d.y) unless it begins with a four-digit year (y-m-d); two-digit years fall in 1930 to
# 2029. A time is h:mm or h:mm:ss in 24 hours, or with AM or PM also h alone. Undef for
# anything else, or for a day or hour that does not exist.
sub _date_text {
    my ($text) = @_;
    my ($year, $month, $day);
    my ($hour, $minute, $second) = (0, 0, 0);
    my $timed = 0;
    $text =~ s/^\s+//;
    if ($text =~ s{^(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?!\d)}{}) {
        ($year, $month, $day) = ($1, $3, $4);
    } elsif ($text =~ s{^(\d{1,2})([-/.])(\d{1,2})\2(\d{4}|\d{2})(?![\d:])}{}) {
        ($month, $day, $year) = ($1, $3, $4);
        $year += $year < 30 ? 2000 : 1900 if length($year) == 2;
    }
    $text =~ s/^\s+//;
    if ($text =~ s{^(\d{1,2})(?::(\d{1,2})(?::(\d{1,2}))?)?(?:\s*([AaPp])[Mm])?}{}) {
        my $half = $4;
        return undef unless defined $2 || defined $half;
        ($hour, $minute, $second, $timed) = ($1, $2 // 0, $3 // 0, 1);
        if (defined $half) {
            return undef if $hour < 1 || $hour > 12;
            $hour = $hour % 12 + (lc($half) eq 'p' ? 12 : 0);
        }
    }
    $text =~ s/\s+$//;
    return undef if length $text || (!defined $year && !$timed);
    return undef if $hour > 23 || $minute > 59 || $second > 59;
    my $value = '1899-12-30';
    if (defined $year) {
        return undef if $month < 1 || $month > 12 || $day < 1 || $day > _days_in_month($year, $month);
        $value = sprintf('%04d-%02d-%02d', $year, $month, $day);
    }
    $value .= sprintf(' %02d:%02d:%02d', $hour, $minute, $second) if $timed;
    return "'$value'";
}

sub _finish {
    my ($self) = @_;
    $self->{sth}->finish if $self->{sth};
    $self->{sth} = undef;
    $self->{rows} = undef;
    $self->{row} = [];
    $self->{names} = [];
}

# Keeps why the database failed a statement for Error, and writes it as one line on standard
# error, the web server's log: the page the script shows gives the visitor no reason.
sub _failed {
    my ($self, $why) = @_;
    $self->{error} = $why;
    # A published script names itself in $cginame, as its own error lines do.
    my $script = do { no warnings 'once'; $main::cginame } // ($0 =~ m{([^/\\]+)$})[0] // 'script';
    my $line = "$script: QUERY EXECUTION ERROR: $self->{dsn}: $why";
    $line =~ s/[\r\n]+/ /g;
    print STDERR $line, "\n";
    return 1;
}

# Runs a statement: 0 when it ran, non-zero on an error that Error then describes.
sub Sql {
    my ($self, $sql) = @_;
    $self->_finish;
    my $sqlite = _to_sqlite($sql);
    # A date literal that is no date comes from the visitor's value: the page says so, the log
    # is for the database's failures.
    unless (defined $sqlite) {
        $self->{error} = 'a "#" that opens no date or time literal';
        return 1;
    }
    my $sth = $self->{dbh}->prepare($sqlite);
    return $self->_failed($self->{dbh}->errstr // 'unknown error') unless $sth && $sth->execute;
    $self->{error} = '';
    $self->{sth} = $sth;
    if (my $count = $sth->{NUM_OF_FIELDS}) {
        $self->{names} = [ @{ $sth->{NAME} || [] } ];
        # Each fetch stores the row in these variables, where DataHash reads it.
        my @row = (undef) x $count;
        $sth->bind_columns(\(@row));
        $self->{row} = \@row;
        $self->{rows} = $sth;
    }
    return 0;
}

# Steps to the next row of the results: 1, or 0 past the last row or without results. Scripts
# call it for every row they count, so it only fetches, in one expression: each further
# statement or local would cost on every row. The row arrives in the variables Sql bound.
sub FetchRow {
    ($_[0]{rows} || return 0)->fetch ? 1 : $_[0]->_end_of_rows;
}

sub _end_of_rows {
    my ($self) = @_;
    my $why = $self->{rows}->errstr;
    $self->{error} = '';
    $self->_failed($why) if defined $why && $why ne '';
    return 0;
}

# The current row by field name: all fields, or those named.
sub DataHash {
    my ($self, @fields) = @_;
    my %row;
    my @names = @{ $self->{names} };
    for my $i (0 .. $#names) {
        $row{ $names[$i] } = $self->{row}[$i];
    }
    return %row unless @fields;
    return map { ($_ => $row{$_}) } @fields;
}

sub FieldNames { return @{ $_[0]{names} }; }

sub Error { return ref $_[0] ? $_[0]{error} : $LastError; }

sub Close {
    my ($self) = @_;
    $self->_finish;
    $self->{dbh}->disconnect if $self->{dbh};
    $self->{dbh} = undef;
}

1;
