&print_back_link;
print end_html;
$db->Close();
