// Resource and control identifiers of the size scanner.  The control
// identifiers are part of the library's interface: PackList_DlgProc works on
// any dialog template that carries them.
#ifndef PELUN32_RESOURCE_H
#define PELUN32_RESOURCE_H

#define IDD_SIZE_SCANNER 104
#define IDB_CHOOSER_LOGO 107

#define IDC_SCAN_DIRECTORY 1000
#define IDC_BROWSE 1004
#define IDC_APPEND_TO_LIST 1011
#define IDC_SCAN_LIST 1013
#define IDC_FILE_COUNT 1014
#define IDC_NEW_LIST 1015
#define IDC_RECURSE 1016
#define IDC_TOTAL_SIZE 1017
#define IDC_SIZE_UNIT 1018
#define IDC_ADD_FILES 1019
#define IDC_ADD_DIRECTORIES 1020
#define IDC_EXIT 2

// The labels and the group box carry identifiers of their own, so that a
// tool looking for a message box's text (the static 0xFFFF) never takes this
// dialog for one.
#define IDC_DIRECTORY_LABEL 1021
#define IDC_FILES_LABEL 1022
#define IDC_SIZE_LABEL 1023
#define IDC_OPTIONS_GROUP 1024

// The menu command that closes the dialog, like "E&xit".
#define IDM_EXIT 40003

#endif
