// Ids of the common dialogs' own templates (their controls are in <win32/CommDlg.h>).
#pragma once

#define IDD_CHOOSECOLOR 10
