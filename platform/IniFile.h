// INI profile files with the Windows profile semantics the system relies on.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One profile file on disk. Nothing is cached: every read looks at the file as it is now, every
// write reaches the disk before it returns.
//  - Sections and keys are matched without regard to case; values are returned exactly as written
//    (blanks around '=' and at the ends of the value trimmed, as Windows does).
//  - A missing file, section or key gives the default.
//  - A write keeps the order, comments and other lines of the file; a new key goes at the end of
//    its section, a new section at the end of the file. The file is created when missing (its
//    folder must exist).
//  - Writes are atomic (temporary file in the same folder, then rename; UpdateString overwrites a
//    same-length value in place) and serialised across processes with flock on "<file>.lock"
//    beside it, so concurrent writers never lose each other's keys and a crash never leaves a torn
//    file.
// Texts are bytes (cp1252), passed through untouched; a value is one line, so a written value is
// cut at its first line break. The path goes through NativePath at each use, so "Cheques.ini"
// finds "CHEQUES.INI"; a file reached through a symbolic link is rewritten where the link points.
class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Integer value of the key (decimal digits with an optional sign, the whole value);
  // defaultValue when missing, not an integer or out of range.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  // Key names of the section in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Names of all sections in file order.
  std::vector<std::string> ReadSections() const;

  // Each returns false when the file could not be written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Writes next(the key's value, none when missing) under one lock, so that no other writer
  // comes in between the read and the write (a counter kept in the file never loses a step).
  // A value of the same length as the old one is overwritten in place (a counter written before
  // every exchange: "12" -> "13"); any other change rewrites the file whole, as every write does.
  using Next = std::function<std::string(const std::optional<std::string>&)>;
  bool UpdateString(std::string_view section, std::string_view key, const Next& next);
  bool WriteInteger(std::string_view section, std::string_view key, int value);

  // Removes the temporary files of this file that writers killed in the middle of a write left
  // beside it (made before this call took the lock); the number removed.
  int RemoveStaleTemporaries();

 private:
  std::string path_;
};

// A file whose counter is updated on every exchange: the file and its lock file stay open
// between updates. Each update, under the lock, checks that the name still leads to the file held
// (same device and inode), and opens both again when not (the file rewritten whole, deleted or
// renamed), so it sees the file as it is now as a one-off update does. The lock file is made once
// and no writer replaces it.
class HeldIniFile {
 public:
  HeldIniFile() = default;
  ~HeldIniFile();
  HeldIniFile(const HeldIniFile&) = delete;
  HeldIniFile& operator=(const HeldIniFile&) = delete;

  // The file as named on disk (absolute); a new name closes the one held.
  void Use(const std::string& path);
  const std::string& Path() const { return path_; }
  // IniFile::UpdateString on the file exactly as Path() names it: no look-up of the names' case,
  // one descriptor reads the file and overwrites the value in place. None, with nothing read or
  // written and next not called, when the file or its lock file is not there under that name, the
  // file is a symbolic link or cannot be opened for reading and writing: the caller looks the file
  // up again and uses UpdateString.
  std::optional<bool> UpdateStringAsNamed(std::string_view section, std::string_view key,
                                          const IniFile::Next& next);
  void Close();

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
  };
  // Opens the lock file and the file by name and takes the lock; false, with both closed, when
  // either is missing or cannot be opened.
  bool OpenAndLock();
  bool StillNamed() const;

  std::string path_;
  int lockFd_ = -1, fd_ = -1;
  Identity file_;
};

}  // namespace platform
