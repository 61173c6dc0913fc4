// Ids of the test resources, shared by the script and the tests.
#pragma once

#define IDS_PROGRAM_TITLE 7
#define IDS_QUOTED 8
#define IDS_ACCENTED 17
#define IDS_LONG 40
#define IDS_SECOND_BLOCK 33
