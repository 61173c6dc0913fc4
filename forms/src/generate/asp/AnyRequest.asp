    For i = 0 To controlsnumber - 1
        value = Request(controls(i)) & ""
        ' A check box reads the query string's values, else the form's, as Request does.
        If Request.QueryString(controls(i)).Count > 0 Then
            ticked = AnyTicked(Request.QueryString(controls(i)))
        Else
            ticked = AnyTicked(Request.Form(controls(i)))
        End If
