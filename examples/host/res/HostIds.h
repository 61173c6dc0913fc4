// Ids of the sample host's resources and commands, shared by its resource script and its code.
#pragma once

#define IDR_MAINMENU 100 // the main window's menu bar
#define IDM_ABOUT 101 // the About command, sent to the main window
#define IDM_EXIT 102
#define IDM_PALETTE 103 // the colour palette window
#define IDM_CHOOSECOLOR 104 // the choose-colour dialog
#define IDM_COLORLIBS 105 // the colour-library editor
#define IDM_GALLERY 106 // the controls gallery
#define IDM_FORM_ACTION 107 // the sample form's Remote CGI properties
#define IDM_FORM_FIELD 300 // the Forms menu: one command per field of the sample form, upwards
#define IDM_IMAGEFILTERS 108 // the image filters window
#define IDM_EMBEDDED_OBJECTS 109 // the embedded objects window
#define IDM_OBJ_INSERT 110 // its Object menu: Insert Object
#define IDM_PUBLISH_QUERY 111 // the Forms menu: the sample query's script, written and shown
#define IDM_ACQUIRE 112 // scans a picture through the acquisition dialog
#define IDM_LIBRARY_EDITOR 120 // the media library editor
#define IDM_FORM_QUERY 113 // the Forms menu: the Query Wizard on the sample query
#define IDM_EDIT_DATABASES 140 // the Forms menu: the page's database definitions in the Database Wizard
#define IDM_DINGBATS 150 // the dingbat picker with the chosen icon
#define IDD_ABOUT 200
#define IDC_ABOUT_HELP 9 // the Help button every dialog of the suite carries
#define IDD_GALLERY 201
#define IDC_GALLERY_LIST 1001
#define IDC_GALLERY_TREE 1002
#define IDC_GALLERY_CHECKS 1003
#define IDC_GALLERY_DATE 1004
#define IDC_GALLERY_TIME 1005
#define IDD_SHEET_GENERAL 210 // the pages of the sample property sheet
#define IDD_SHEET_LAYOUT 211
#define IDD_SHEET_COLOURS 212
#define IDC_SHEET_TITLE 220
#define IDC_SHEET_MARGINS 221
