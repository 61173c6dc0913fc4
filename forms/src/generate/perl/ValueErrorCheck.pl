if ($valueerror ne '') {
    &print_sql_error;
    exit;
}
