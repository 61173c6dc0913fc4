// String ids of the database and query objects.
#pragma once

#define IDS_DDB_NO_SOURCE 61252
#define IDS_DDB_QUERY_REPLACED 61253
#define IDS_SQL_NO_SOURCE 61260
#define IDS_SQL_QUERY_REPLACED 61261
#define IDS_SQL_UNDO 61270
