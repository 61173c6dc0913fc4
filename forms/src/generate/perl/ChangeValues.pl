for ($i = 0; $i <= $#columnvalues; $i++) {
    print "<B>", &get_converted_string($valuecaptions[$i]), " = ", &get_converted_string($columnvalues[$i]), "</B><BR>\n";
}
