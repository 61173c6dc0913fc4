// Resource ids of the SANE source.
#pragma once

#define IDD_SANESCAN 200
#define IDC_SANE_DEVICE 201
#define IDC_SANE_MODE 202
#define IDC_SANE_RESOLUTION 203
