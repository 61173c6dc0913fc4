<%
ScriptPath = ""
message = ""
PageSize =  7
'----------Columns section------------
Dim columns(0)
columnsnumber = 1
Dim columntype(0)
Dim columnswithtables(0)
Dim captions(0)
Dim controls(1)
controlsnumber = 2
Dim controlvalues(2)
Dim controlkinds(2)
columns(0) = "Price"
columnswithtables(0) = "Items.Price"
captions(0) = "Price"
columntype(0) = "NONE"
controls(0) = "MaxPrice"
controls(1) = "QtyBox"
controlvalues(0) = ""
controlvalues(1) = ""
controlkinds(0) = "number"
controlkinds(1) = "number where"
%>
<%
'----------section for getting Control Values------------
Sub GetControls
    Dim i, value, ticked
    If Request.ServerVariables("REQUEST_METHOD") <> "POST" Then
        message = "This form changes the database: it has to be posted."
        Exit Sub
    End If
    For i = 0 To controlsnumber - 1
        value = Request.Form(controls(i)) & ""
        ticked = AnyTicked(Request.Form(controls(i)))
        If Left(controlkinds(i), 5) = "check" Then
            If ticked Then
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

' Whether any value posted for a name ticks a check box: one other than empty and NO. A name may
' be posted more than once, by boxes that share it.
Function AnyTicked(posted)
    Dim k
    AnyTicked = False
    For k = 1 To posted.Count
        If posted(k) <> "" And UCase(posted(k)) <> "NO" Then AnyTicked = True
    Next
End Function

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
<%
DataSource = "Catalog"
Dim columnvalues(0)
call GetControls
columnvalues(0) = controlvalues(0)
GeneratedSQL = ""
If message = "" Then
GeneratedSQL= "UPDATE Items"_
&" SET Price="&controlvalues(0)&""_
&" WHERE Items.Qty = "&controlvalues(1)&""
End If
%>
<!--#include virtual="UpdateCommand.inc"-->
