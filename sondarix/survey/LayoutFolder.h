#pragma once
// The layout-folder panel of the main window's status bar.
#include <string>

// The folder shown for the last layout or drawing file: the parent of the
// file's folder, with its trailing separator, so a layout in
// <root>/2024-05-06/VXN/ shows the session folder <root>/2024-05-06/. A file
// whose folder has no parent shows its own folder; a bare name shows nothing.
std::string LayoutFolderText(const std::string& path);
