// Ids of the common dialogs' own templates and of their private controls (the shared control
// ids are in <win32/Dlgs.h>).
#pragma once

#define IDD_CHOOSECOLOR 10
#define IDD_OPENFILE 11
#define IDD_FILECHILD 12
#define IDD_FINDTEXT 13
#define IDD_REPLACETEXT 14

#define IDC_FOLDERUP 0x0500
