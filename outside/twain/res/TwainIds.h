// Resource ids of the source manager.
#pragma once

#define IDD_SELECTSOURCE 100
#define IDC_SOURCE_LIST 101
