// Folders and the mapping of Windows-style path texts to paths on this system.
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/HostFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HostFolder;

// Checks where the platform layer finds its folders, first from the environment and then from
// built-in defaults, and how it turns Windows-style texts into paths of this system. The
// HostFolder object supplies temporary folders and the environment naming them, so it must exist
// before the functions are called. Expected paths are written with marks that Expand replaces by
// those folders.
TEST(FoldersTest, EnvironmentNamesTheFolders) {
  HostFolder host;
  EXPECT_EQ(platform::HostProgramFolder(), host.Host() + "/");
  EXPECT_EQ(platform::SystemFolder(), host.System());
  EXPECT_EQ(platform::WindowsFolder(), host.Windows());
  EXPECT_EQ(platform::DeviceFolder(), host.Devices());
  EXPECT_EQ(platform::CurrentDirectory(), host.Cwd() + "/");

  // The changed values count at once, so the folders are not remembered from the calls above. The
  // program folder gains a final slash, while the system folder loses the one it was given.
  setenv("SARVO_HOST_DIR", "/opt/pdv", 1);
  setenv("SARVO_SYSTEM_DIR", "/srv/system/", 1);
  EXPECT_EQ(platform::HostProgramFolder(), "/opt/pdv/");
  EXPECT_EQ(platform::SystemFolder(), "/srv/system");
}

TEST(FoldersTest, WithoutEnvironmentTheProgramAndFixedFoldersAreUsed) {
  for (const char* name :
       {"SARVO_HOST_DIR", "SARVO_SYSTEM_DIR", "SARVO_WINDOWS_DIR", "SARVO_DEV_DIR"}) {
    unsetenv(name);
  }
  // The program folder comes back with its links resolved, hence the canonical form of the
  // expected path.
  EXPECT_EQ(platform::HostProgramFolder(), fs::canonical(SARVO_BIN_DIR).string() + "/");
  EXPECT_EQ(platform::SystemFolder(), "/etc/sarvo");
  EXPECT_EQ(platform::WindowsFolder(), "/etc");
  EXPECT_EQ(platform::DeviceFolder(), "/dev/sarvo");
}

struct PathCase {
  const char* text;      // "<root>" stands for the test's root folder
  const char* expected;  // "<host>", "<cwd>" and "<root>" stand for those folders
};

// A mark counts only at the very start: "<cwd>/Sub/" becomes the current folder followed by
// "/Sub/", and a text without a mark comes back unchanged.
std::string Expand(std::string text, const HostFolder& host) {
  for (auto [mark, folder] : {std::pair{"<host>", host.Host()}, std::pair{"<cwd>", host.Cwd()},
                              std::pair{"<root>", host.Root()}}) {
    if (text.rfind(mark, 0) == 0) return folder + text.substr(std::string(mark).size());
  }
  return text;
}

TEST(FoldersTest, NativePathMapsWindowsTexts) {
  HostFolder host;
  host.Write("host/DADOS/RETORNO.TXT", "x");
  host.Write("cwd/Sub/File.txt", "x");
  host.Write("cwd/CHEQUES.INI", "x");
  // The drive letter is dropped, and rooted texts start at the host folder, relative ones at the
  // current folder. Names are matched without case one by one while they exist; from the first
  // missing one on they stay as given, so "C:\dados\novo.txt" would become DADOS/novo.txt.
  const PathCase cases[] = {
      {"C:\\", "<host>/"},
      {"C:", "<host>/"},
      {"c:\\DADOS\\RETORNO.TXT", "<host>/DADOS/RETORNO.TXT"},
      {"D:\\dados\\retorno.txt", "<host>/DADOS/RETORNO.TXT"},
      {"C:\\dados\\", "<host>/DADOS/"},
      {"C:/Dados/NOVO.TXT", "<host>/DADOS/NOVO.TXT"},
      {"C:\\DADOS\\novo.txt", "<host>/DADOS/novo.txt"},
      {"C:\\NOVA\\dados\\x.txt", "<host>/NOVA/dados/x.txt"},
      {"C:\\\\DADOS\\\\RETORNO.TXT", "<host>/DADOS/RETORNO.TXT"},
      {"\\DADOS\\RETORNO.TXT", "<host>/DADOS/RETORNO.TXT"},
      {"RETORNO.TXT", "<cwd>/RETORNO.TXT"},
      {"Cheques.ini", "<cwd>/CHEQUES.INI"},
      {"sub\\file.TXT", "<cwd>/Sub/File.txt"},
      {"SUB/", "<cwd>/Sub/"},
      {"", "<cwd>/"},
      {"<root>/cwd/sub/FILE.TXT", "<cwd>/Sub/File.txt"},
      {"<root>/cwd/sub\\", "<cwd>/Sub/"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(platform::NativePath(Expand(c.text, host)), Expand(c.expected, host))
        << "text '" << c.text << "'";
  }
}

TEST(FoldersTest, NativePathTakesCp1252TextsToTheFileSystemsUtf8Names) {
  HostFolder host;
  host.Write("host/Gestão/RETORNO.TXT", "x");
  host.Write("cwd/Relat\xF3rio.txt", "x");  // a name on disk that is not UTF-8 is found as it is
  // Names are found whether they are stored in UTF-8 or in the text's own bytes. One that does not
  // exist yet, such as "Sa\xED" "da.txt", is converted, so a file made under it gets a UTF-8 name.
  const PathCase cases[] = {
      {"C:\\Gest\xE3o\\RETORNO.TXT", "<host>/Gestão/RETORNO.TXT"},
      {"C:\\GEST\xC3O\\", "<host>/Gestão/"},
      {"C:\\Gest\xE3o\\Sa\xED"
       "da.txt",
       "<host>/Gestão/Saída.txt"},
      {"C:\\A\xE7\xE3o\\", "<host>/Ação/"},
      {"<root>/host/Gestão/RETORNO.TXT", "<host>/Gestão/RETORNO.TXT"},  // already native
      {"Relat\xF3rio.txt", "<cwd>/Relat\xF3rio.txt"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(platform::NativePath(Expand(c.text, host)), Expand(c.expected, host))
        << "text '" << c.text << "'";
  }
  EXPECT_TRUE(platform::FileExists("C:\\gest\xE3o\\retorno.txt"));
}

TEST(FoldersTest, ExistenceChecksGoThroughTheMapping) {
  HostFolder host;
  host.Write("host/DADOS/RETORNO.TXT", "x");
  EXPECT_TRUE(platform::FileExists("C:\\dados\\retorno.txt"));
  // Existing is not enough: a file is no folder, and below a folder is no file.
  EXPECT_FALSE(platform::FolderExists("C:\\dados\\retorno.txt"));
  EXPECT_TRUE(platform::FolderExists("C:\\Dados"));
  EXPECT_FALSE(platform::FileExists("C:\\Dados"));
  EXPECT_FALSE(platform::FileExists("C:\\DADOS\\STATUS.TXT"));
  EXPECT_FALSE(platform::FolderExists("C:\\RFD"));
}

TEST(FoldersTest, JoinPathPutsOneSeparator) {
  // Separators at the joint are reduced to one, however many either side brings. An empty folder
  // adds none, so that a relative name does not become a rooted one.
  const struct {
    const char *folder, *name, *expected;
  } cases[] = {
      {"/a", "b", "/a/b"},           {"/a/", "b", "/a/b"},
      {"/a//", "/b", "/a/b"},        {"/", "SARVO.INI", "/SARVO.INI"},
      {"C:\\", "X.TXT", "C:/X.TXT"}, {"", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
  }
}

}  // namespace
