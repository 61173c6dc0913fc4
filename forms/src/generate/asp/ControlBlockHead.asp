<%
'----------section for getting Control Values------------
Sub GetControls
    Dim i, value, ticked
