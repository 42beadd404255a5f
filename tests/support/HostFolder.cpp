/*
 * Builds a throwaway folder tree for a test and points the process at it through environment
 * variables and the current directory. Relative paths given to the file methods are resolved
 * against its root by Full. These settings belong to the whole process, so a later instance
 * replaces those of an earlier one.
 */
#include "support/HostFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

HostFolder::HostFolder() {
  // mkdtemp replaces the six X in place, so the pattern then holds the real path.
  std::string pattern = (fs::temp_directory_path() / "sarvo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  for (auto folder : {Host(), System(), Windows(), Devices(), Cwd()}) fs::create_directories(folder);
  setenv("SARVO_HOST_DIR", Host().c_str(), 1);
  setenv("SARVO_SYSTEM_DIR", System().c_str(), 1);
  setenv("SARVO_WINDOWS_DIR", Windows().c_str(), 1);
  setenv("SARVO_DEV_DIR", Devices().c_str(), 1);
  previousCwd_ = fs::current_path().string();
  fs::current_path(Cwd());
}

HostFolder::~HostFolder() {
  // Errors are swallowed because an exception must not leave a destructor. The old directory is
  // restored before the tree holding the current one is deleted.
  std::error_code ignored;
  fs::current_path(previousCwd_, ignored);
  fs::remove_all(root_, ignored);
}

std::string HostFolder::Full(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return std::string(path);
  return root_ + "/" + std::string(path);
}

void HostFolder::Write(std::string_view path, std::string_view content) const {
  fs::path full = Full(path);
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string HostFolder::Read(std::string_view path) const {
  std::ifstream in(Full(path), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool HostFolder::Exists(std::string_view path) const { return fs::exists(Full(path)); }

void HostFolder::LinkPort(std::string_view comName, std::string_view device) const {
  fs::path link = fs::path(Devices()) / std::string(comName);
  std::error_code ignored;
  // create_symlink fails on an existing name, so the old link must go before a port can be linked
  // again.
  fs::remove(link, ignored);
  fs::create_symlink(std::string(device), link);
}

}  // namespace testing_support
