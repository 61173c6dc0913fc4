// The embedding library's string ids.
#pragma once

#define IDS_INSERT_OBJECT_CAPTION 2
