<%
ScriptPath = ""
message = ""
PageSize =  7
'----------Columns section------------
Dim columns(6)
columnsnumber = 7
Dim columntype(6)
Dim columnswithtables(6)
Dim captions(6)
Dim controls(2)
controlsnumber = 3
Dim controlvalues(3)
Dim controlkinds(3)
columns(0) = "Name"
columns(1) = "Code"
columns(2) = "Price"
columns(3) = "InStock"
columns(4) = "Site"
columns(5) = "Contact"
columns(6) = "Picture"
columnswithtables(0) = "Items.Name"
columnswithtables(1) = "Items.Code"
columnswithtables(2) = "Items.Price"
columnswithtables(3) = "Items.InStock"
columnswithtables(4) = "Items.Site"
columnswithtables(5) = "Items.Contact"
columnswithtables(6) = "Items.Picture"
captions(0) = "Item name"
captions(1) = ""
captions(2) = "Price"
captions(3) = "In stock"
captions(4) = ""
captions(5) = ""
captions(6) = ""
columntype(0) = "NONE"
columntype(1) = "NONE"
columntype(2) = "NONE"
columntype(3) = "BOOL"
columntype(4) = "URL"
columntype(5) = "MAIL"
columntype(6) = "IMAGE"
controls(0) = "NameBox"
controls(1) = "MinPrice"
controls(2) = "MaxPrice"
controlvalues(0) = ""
controlvalues(1) = ""
controlvalues(2) = ""
controlkinds(0) = "text"
controlkinds(1) = "number"
controlkinds(2) = "number"
%>
<%
'----------section for getting Control Values------------
Sub GetControls
    Dim i, value, ticked
    For i = 0 To controlsnumber - 1
        value = Request(controls(i)) & ""
        ' A check box reads the query string's values, else the form's, as Request does.
        If Request.QueryString(controls(i)).Count > 0 Then
            ticked = AnyTicked(Request.QueryString(controls(i)))
        Else
            ticked = AnyTicked(Request.Form(controls(i)))
        End If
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
    DataSource = "Driver={Microsoft Access Driver (*.mdb)}; DBQ=" & Application("DataFolder") & "/Catalog.mdb;"
End If
Dim columnvalues(6)
call GetControls
GeneratedSQL = ""
If message = "" Then
GeneratedSQL= "SELECT Items.Name,Items.Code,Items.Price,Items.InStock,Items.Site,Items.Contact,Items.Picture"_
&" FROM Items"_
&" WHERE (Items.Name LIKE '"&controlvalues(0)&"%') AND (Items.Price BETWEEN "&controlvalues(1)&" AND "&controlvalues(2)&")"_
&" ORDER BY Qty ASC,Name DESC"
End If
%>
<!--#include virtual="Results.inc"-->
