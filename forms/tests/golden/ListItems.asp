<%
ScriptPath = ""
message = ""
PageSize =  7
'----------Columns section------------
Dim columns(5)
columnsnumber = 6
Dim columntype(5)
Dim columnswithtables(5)
Dim captions(5)
Dim controls(0)
controlsnumber = 0
Dim controlvalues(0)
Dim controlkinds(0)
columns(0) = "Name"
columns(1) = "Qty"
columns(2) = "Weight"
columns(3) = "Added"
columns(4) = "Shipped"
columns(5) = "Opens"
columnswithtables(0) = "Items.Name"
columnswithtables(1) = "Items.Qty"
columnswithtables(2) = "Items.Weight"
columnswithtables(3) = "Items.Added"
columnswithtables(4) = "Items.Shipped"
columnswithtables(5) = "Items.Opens"
captions(0) = "Item name"
captions(1) = ""
captions(2) = ""
captions(3) = ""
captions(4) = ""
captions(5) = ""
columntype(0) = "NONE"
columntype(1) = "NONE"
columntype(2) = "NONE"
columntype(3) = "DATE_1"
columntype(4) = "DATE_2"
columntype(5) = "TIME"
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
DataSource = "Catalog"
Dim columnvalues(5)
call GetControls
GeneratedSQL = ""
If message = "" Then
GeneratedSQL= "SELECT Items.Name,Items.Qty,Items.Weight,Items.Added,Items.Shipped,Items.Opens"_
&" FROM Items"
End If
%>
<!--#include virtual="Results.inc"-->
