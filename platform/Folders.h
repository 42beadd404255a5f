// Folders and paths: the Linux stand-ins for the Windows program, System and Windows folders, and
// the mapping of the Windows-style path texts kept in settings to real paths.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Folder of the running program (the folder of /proc/self/exe), or $SARVO_HOST_DIR when set.
// Always ends with '/'. Library and manager use this one routine, so they share one SARVO.INI.
std::string HostProgramFolder();

// Folder of the running program's file (/proc/self/exe), whatever $SARVO_HOST_DIR says. Ends
// with '/'.
std::string ExecutableFolder();

// Stand-in for the Windows System folder: /etc/sarvo, or $SARVO_SYSTEM_DIR. No trailing '/'.
std::string SystemFolder();

// Stand-in for the Windows folder: /etc, or $SARVO_WINDOWS_DIR. No trailing '/'.
std::string WindowsFolder();

// Folder of the COMn links that stand for the serial ports: /dev/sarvo, or $SARVO_DEV_DIR.
// No trailing '/'.
std::string DeviceFolder();

// The process's current directory, ending with '/'.
std::string CurrentDirectory();

// Turns a path text as written in settings or built by the library ("C:\", "C:\DADOS\RETORNO.TXT",
// "RETORNO.TXT", "/tmp/x/") into a path on this system:
//  - '\' and '/' both separate names;
//  - a leading drive ("C:", any letter) stands for the host program folder;
//  - a relative text is taken from the current directory;
//  - the text is cp1252 (settings and the library's callers speak it), file-system names UTF-8:
//    each name is converted, and one that exists in its folder under another case is replaced
//    by the name on disk ("Cheques.ini" finds "CHEQUES.INI", "Gest\xE3o" finds "Gestão"); a name
//    the folder holds byte for byte is kept as it is, so a native path (the program folder)
//    passes unchanged, as ASCII texts do.
// A text ending in a separator gives a path ending in '/'. An empty text gives the current
// directory.
std::string NativePath(std::string_view text);

// True when the path names an existing regular file / folder (after NativePath).
bool FileExists(std::string_view text);
bool FolderExists(std::string_view text);

// Opens the file at path (a path on this system) as std::fopen does with mode ("wb", "ab",
// "r+b", "w+b", "rb"), but never through a link: a link as the last name fails (errno ELOOP), so
// a write meant for a working folder never reaches a file elsewhere. nullptr on failure.
std::FILE* OpenWithoutLink(const std::string& path, const char* mode);

// Joins a folder (with or without a trailing separator) and a name with one '/'.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace platform
