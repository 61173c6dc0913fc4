        If Left(controlkinds(i), 5) = "check" Then
            If value <> "" And UCase(value) <> "NO" Then
                value = "YES"
            Else
                value = "NO"
            End If
        End If
        value = Replace(value, "|", "")
        If InStr(controlkinds(i), " where") > 0 And value = "" Then
            message = "The value of " & controls(i) & " is needed to choose the records."
        ElseIf Left(controlkinds(i), 6) = "number" And Not IsPlainNumber(value) Then
            message = "The value of " & controls(i) & " is not a number."
        ElseIf Left(controlkinds(i), 4) = "date" And Not IsDateOrTime(value) Then
            message = "The value of " & controls(i) & " is not a date or time."
        ElseIf InStr(controlkinds(i), " like") > 0 And (InStr(value, "%") > 0 Or InStr(value, "_") > 0 Or InStr(value, "[") > 0) Then
            message = "The value of " & controls(i) & " may not hold %, _ or [."
        End If
        controlvalues(i) = Replace(value, "'", "''")
    Next
End Sub

Function IsPlainNumber(text)
    Dim pattern
    Set pattern = New RegExp
    pattern.Pattern = "^[+-]?[0-9]+(\.[0-9]+)?$"
    IsPlainNumber = pattern.Test(text)
End Function

Function IsDateOrTime(text)
    Dim pattern
    Set pattern = New RegExp
    pattern.Pattern = "^[ \t]*[0-9][0-9/:. \t-]*([AaPp][Mm][ \t]*)?$"
    IsDateOrTime = pattern.Test(text)
End Function
'----------SQL statement section------------
%>
