if ((request_method() || '') ne 'POST') {
    $valueerror = "This form changes the database: it has to be posted.";
    &print_sql_error;
    exit;
}
$db = new Win32::ODBC($dbname);
if (!$db) {
    &print_db_error;
    exit;
}
