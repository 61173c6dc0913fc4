    For i = 0 To controlsnumber - 1
        value = Request(controls(i)) & ""
