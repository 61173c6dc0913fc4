<%
ScriptPath = ""
message = ""
PageSize =  7
'----------Columns section------------
Dim columns(3)
columnsnumber = 4
Dim columntype(3)
Dim columnswithtables(3)
Dim captions(3)
Dim controls(2)
controlsnumber = 3
Dim controlvalues(3)
Dim controlkinds(3)
columns(0) = "Name"
columns(1) = "Price"
columns(2) = "Qty"
columns(3) = "InStock"
columnswithtables(0) = "Items.Name"
columnswithtables(1) = "Items.Price"
columnswithtables(2) = "Items.Qty"
columnswithtables(3) = "Items.InStock"
captions(0) = "Say ""hi"" %"&"> now"
captions(1) = "Price"
captions(2) = ""
captions(3) = "In stock"
columntype(0) = "NONE"
columntype(1) = "NONE"
columntype(2) = "NONE"
columntype(3) = "BOOL"
controls(0) = "NameBox"
controls(1) = "MinPrice"
controls(2) = "InStockBox"
controlvalues(0) = ""
controlvalues(1) = ""
controlvalues(2) = ""
controlkinds(0) = "text"
controlkinds(1) = "number"
controlkinds(2) = "check"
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
If Application("DataFolder") = "" Then
    DataSource = ""
    message = "The site's data folder (the application setting DataFolder) is not set."
Else
    DataSource = "Driver={Paradox Driver (*.db)}; DBQ=" & Application("DataFolder") & "/Catalog.db;"
End If
Dim columnvalues(3)
call GetControls
columnvalues(0) = controlvalues(0)
columnvalues(1) = controlvalues(1)
columnvalues(2) = "1"
columnvalues(3) = controlvalues(2)
GeneratedSQL = ""
If message = "" Then
GeneratedSQL= "INSERT INTO Items(Name,Price,Qty,InStock)"_
&" VALUES ('"&controlvalues(0)&"',"&controlvalues(1)&",1,"&controlvalues(2)&")"
End If
%>
<!--#include virtual="InsertCommand.inc"-->
