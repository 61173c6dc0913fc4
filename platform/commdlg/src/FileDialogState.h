// What the Open and Save dialog keeps while it runs, hung on the dialog window, and the pieces
// its files share: the folder view (FileDialogView.cpp) and the hook's child dialog with the
// requests a hook may send (FileDialogHook.cpp).
#pragma once

#include "FileFilters.h"

#include <win32/CommCtrl.h>
#include <win32/CommDlg.h>
#include <windows.h>

#include <string>
#include <vector>

namespace commdlg {

struct FileDialogState {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::string folder; // the drive-letter path of the folder shown
    std::vector<FileFilter> filters;
    size_t filterIndex = 0;
    std::vector<std::string> typedPatterns; // a pattern typed as the name shows in its place
    std::vector<std::string> lookIn; // the folders the look-in box lists, the root first
    std::string defaultExtension;
    HWND child = nullptr; // the hook's child dialog
    HIMAGELIST icons = nullptr; // folder and file, owned here
    bool fillingName = false; // the dialog itself is writing the name field
};

FileDialogState* FileStateOf(HWND dialog);

// True when the path names an existing folder, or an existing file that is not one.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

// The folder view: the look-in box, the list of folders and files the current type lets through.
void ShowFolder(HWND dialog, FileDialogState& state, const std::string& folder);
void FillList(HWND dialog, FileDialogState& state);
// The whole text of the name field, however many names it holds.
std::string NameFieldText(HWND dialog);
// The names selected in the list; folders or files.
std::vector<std::string> SelectedNames(HWND dialog, bool folders);
// The name field follows the files selected in the list.
void NameFieldFromSelection(HWND dialog, FileDialogState& state);
HIMAGELIST MakeFileIcons();
void DrawFolderUpButton(const DRAWITEMSTRUCT& item);

// The hook's child dialog: created from the caller's template (or an empty one) under or around
// the standard controls. False, with the extended error set, when its template is missing.
bool CreateHookChild(HWND dialog, FileDialogState& state);
// Tells the hook `code` through WM_NOTIFY; answers the child's DWLP_MSGRESULT (0 without a hook).
LRESULT NotifyHook(HWND dialog, FileDialogState& state, UINT code);
// Answers a CDM_ request into `result`; false for other messages.
bool AnswerHookRequest(
    HWND dialog, FileDialogState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace commdlg
