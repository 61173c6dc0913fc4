$stmtcount = $stmtcount0;
$stmtcount =~ s/\$controlvalues\[([0-9]+)\]/$controlquoted[$1]/g;
