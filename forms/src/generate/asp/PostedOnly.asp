    If Request.ServerVariables("REQUEST_METHOD") <> "POST" Then
        message = "This form changes the database: it has to be posted."
        Exit Sub
    End If
    For i = 0 To controlsnumber - 1
        value = Request.Form(controls(i)) & ""
        ticked = AnyTicked(Request.Form(controls(i)))
