# Runs CGI requests as a web server would, many in one go: the modules the scripts use are
# loaded once, and each request runs in a child process of its own. Each argument is a folder
# holding "script" (the script's path), "env" (NAME=VALUE entries separated by NUL) and "body"
# (standard input); the child's standard output goes to "out", its standard error to "err",
# and its exit status to "status".
use strict;
use warnings;

use CGI ();
use DBI ();
use DBD::SQLite ();
use Win32::ODBC ();

sub slurp {
    my ($path) = @_;
    open(my $in, '<:raw', $path) or die "$path: $!";
    local $/;
    my $text = <$in>;
    return defined $text ? $text : '';
}

for my $folder (@ARGV) {
    my $script = slurp("$folder/script");
    my %env = map { split(/=/, $_, 2) } grep { length } split(/\0/, slurp("$folder/env"));
    my $pid = fork();
    die "fork: $!" unless defined $pid;
    if ($pid == 0) {
        %ENV = %env;
        open(STDIN, '<:raw', "$folder/body") or die $!;
        open(STDOUT, '>:raw', "$folder/out") or die $!;
        open(STDERR, '>:raw', "$folder/err") or die $!;
        package main;
        no strict;
        no warnings;
        do $script;
        print STDERR $@ if $@;
        exit 0;
    }
    waitpid($pid, 0);
    open(my $status, '>', "$folder/status") or die $!;
    print $status $? >> 8;
    close $status;
}
