// Ids of the common dialogs' own templates and of the colour dialog's labels.
#pragma once

#define IDD_CHOOSECOLOR 10

#define COLOR_LUMSCROLL 702
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_RAINBOW 710
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721
#define COLOR_HUELABEL 723
#define COLOR_SATLABEL 724
#define COLOR_LUMLABEL 725
#define COLOR_REDLABEL 726
#define COLOR_GREENLABEL 727
#define COLOR_BLUELABEL 728
