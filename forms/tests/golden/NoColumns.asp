<HTML>
<HEAD>
<TITLE>Database Connectivity Test by ASP</TITLE>
</HEAD>
<BODY BGCOLOR=#FFFFFF>
<H1>Database Connectivity Test by ASP- Results</H1>
<P>No table/fields/values in Command</P>
</body>
</html>
