
sub get_updated_records {
    my $count = 0;
    if ($db->Sql($stmtcount) == 0 && $db->FetchRow()) {
        my %counted = $db->DataHash();
        $count = $counted{RowCount} || 0;
    }
    return $count;
}
