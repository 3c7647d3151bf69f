// Files and paths. Names are Windows-1252 bytes and may use "\" or "/" as separators; they
// become UTF-8 paths with "/" only when they reach the file system.
#pragma once

#include "platform/base/ansi_string.h"

bool FileExists(const AnsiString& file_name);
bool DirectoryExists(const AnsiString& dir_name);
bool DeleteFile(const AnsiString& file_name);
// Replaces an existing target.
bool RenameFile(const AnsiString& old_name, const AnsiString& new_name);

// The extension is the part from the last "." on, when that "." comes after the last
// separator ("\", "/" or ":"); otherwise the name has none and ChangeFileExt appends.
AnsiString ChangeFileExt(const AnsiString& file_name, const AnsiString& extension);
AnsiString ExtractFileExt(const AnsiString& file_name);
// Everything up to and including the last separator.
AnsiString ExtractFilePath(const AnsiString& file_name);
AnsiString ExtractFileName(const AnsiString& file_name);

namespace plat {

// The path handed to the operating system: UTF-8, "\" turned into "/".
std::string SystemPath(const AnsiString& file_name);
// The running program's full path, as Windows-1252 with "/" separators.
AnsiString ProgramFileName();

}  // namespace plat
