// INI profile files: Windows profile semantics, edits that keep the rest of the file, and writers
// in several processes that never lose each other's keys.
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/HostFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::HeldIniFile;
using platform::IniFile;

// Checks reading, editing and counting in an INI file by writing its bytes, working through
// IniFile or HeldIniFile, and comparing the bytes left on disk. Edits must change only what they
// are asked to, keep encoding, permissions and links, and hold against another process writing at
// the same time. HeldIniFile is the narrower way to write a counter: it answers none when the file
// is not there exactly as named with its lock file, and the caller then falls back on IniFile.
// Tables of cases carry most of the tests, and their first text names the mistake that a failure
// would show.
class IniFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return host.Host() + "/SARVO.INI"; }
  testing_support::HostFolder host;
};

struct ReadCase {
  const char* fault;  // what a wrong engine would do
  const char* content;
  const char* section;
  const char* key;
  const char* expected;
};

TEST_F(IniFileTest, ReadStringFollowsProfileRules) {
  // Names are compared without case, accented cp1252 letters included, and blanks and tabs around
  // key and value are dropped. The first '=' splits the line, so "Senha=a=b" gives "a=b", and the
  // first of two equal keys or sections wins. An empty value is a value: only a missing key gives
  // the default.
  const ReadCase cases[] = {
      {"plain key not found", "[Sistema]\r\nPorta=COM3\r\n", "Sistema", "Porta", "COM3"},
      {"section matched with case", "[SISTEMA]\r\nPorta=COM3\r\n", "sistema", "Porta", "COM3"},
      {"key matched with case", "[Sistema]\r\nporta=COM3\r\n", "Sistema", "PORTA", "COM3"},
      {"value case changed", "[Sistema]\r\nModeloImp=sarvo_kyt\r\n", "Sistema", "ModeloImp",
       "sarvo_kyt"},
      {"blanks kept around '='", "[Sistema]\r\n  Porta =  COM3  \r\n", "Sistema", "Porta", "COM3"},
      {"tabs kept around value", "[Sistema]\r\nPorta=\tCOM3\t\r\n", "Sistema", "Porta", "COM3"},
      {"inner blanks lost", "[Opcional]\r\nCidade=Rio  de Janeiro\r\n", "Opcional", "Cidade",
       "Rio  de Janeiro"},
      {"value cut at second '='", "[Banco]\r\nSenha=a=b\r\n", "Banco", "Senha", "a=b"},
      {"empty value taken as missing", "[Sistema]\r\nHomologar=\r\n", "Sistema", "Homologar", ""},
      {"key of another section read", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", "default"},
      {"key before any section read", "k=1\r\n[B]\r\nj=2\r\n", "B", "k", "default"},
      {"comment read as key", "[Sistema]\r\n;Porta=COM2\r\n", "Sistema", "Porta", "default"},
      {"later duplicate won", "[S]\r\nk=first\r\nk=second\r\n", "S", "k", "first"},
      {"later section won", "[S]\r\nk=first\r\n[S]\r\nk=second\r\n", "S", "k", "first"},
      {"LF-only file misread", "[S]\nk=lf\n", "S", "k", "lf"},
      {"last line without line end lost", "[S]\r\nk=end", "S", "k", "end"},
      {"stray CR before CR LF kept in the value", "[Sistema]\r\nConfigRede=1\r\r\n", "Sistema",
       "ConfigRede", "1"},
      {"lone CR not taken as a line end", "[S]\rk=cr\rj=2\r", "S", "k", "cr"},
      {"missing section", "[S]\r\nk=1\r\n", "T", "k", "default"},
      {"byte-order mark hid the first section", "\xEF\xBB\xBF[Sistema]\r\nPorta=COM3\r\n",
       "Sistema", "Porta", "COM3"},
      {"accented names compared by bytes", "[Op\xE7\xE3o]\r\nCidade=S\xE3o Paulo\r\n",
       "OP\xC7\xC3O", "CIDADE", "S\xE3o Paulo"},
  };
  for (const ReadCase& c : cases) {
    // The file is written anew for each case and opened by a new object, so nothing carries over
    // from the case before.
    host.WriteIni(c.content);
    EXPECT_EQ(IniFile(Path()).ReadString(c.section, c.key, "default"), c.expected) << c.fault;
  }
}

TEST_F(IniFileTest, ReadIntegerTakesDecimalTextElseDefault) {
  // The whole value must be a decimal number that fits an int, with at most one sign and blanks
  // around it. 2147483647 is taken, but 2147483648 is one too many and gives the default, neither
  // wrapped nor clamped.
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {" 42 ", 42},
      {"007", 7},
      {"12a", -1},
      {"", -1},
      {"0x10", -1},
      {"$10", -1},
      {"1.5", -1},
      {"-", -1},
      {"+-5", -1},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -1},
      {"99999999999", -1},
  };
  for (const auto& c : cases) {
    host.WriteIni(std::string("[S]\r\nk=") + c.value + "\r\n");
    EXPECT_EQ(IniFile(Path()).ReadInteger("S", "k", -1), c.expected) << "value '" << c.value << "'";
  }
  EXPECT_EQ(IniFile(Path()).ReadInteger("S", "missing", 40), 40);
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Sistema", "Porta", "COM1"), "COM1");
  EXPECT_EQ(ini.ReadInteger("Sistema", "BAUD", 115200), 115200);
  EXPECT_FALSE(ini.ValueExists("Sistema", "Porta"));
  EXPECT_FALSE(ini.SectionExists("Sistema"));
  EXPECT_TRUE(ini.ReadSections().empty());
  // Looking at the folder, and not just for the file, shows that reading leaves no lock file
  // either.
  EXPECT_TRUE(fs::is_empty(host.Host())) << "a read created a file";
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder) {
  // The second section, [sistema], has the same name without case, so it is not listed again and
  // its key Outra is not added to the first one's. The comment line and the line without '=' are
  // not keys.
  host.WriteIni(
      "[Sistema]\r\nPorta=COM1\r\n;BAUD=9600\r\nsem sinal de igual\r\nPath=C:\\\r\n"
      "[ECF]\r\nUF=RJ\r\n[sistema]\r\nPORTA=COM2\r\nOutra=1\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Sistema", "ECF"}));
  EXPECT_EQ(ini.ReadSection("SISTEMA"), (std::vector<std::string>{"Porta", "Path"}));
  EXPECT_TRUE(ini.ReadSection("Flags").empty());
  EXPECT_TRUE(ini.ValueExists("ecf", "uf"));
  EXPECT_FALSE(ini.ValueExists("Sistema", "BAUD"));
  EXPECT_TRUE(ini.SectionExists("ECF"));
}

// The edit runs on a file holding exactly the text before and must report success; the file is
// then compared with the text after, line ends included.
struct EditCase {
  const char* fault;
  const char* before;
  std::function<bool(IniFile&)> edit;
  const char* after;
};

TEST_F(IniFileTest, EditsKeepOrderCommentsAndOtherLines) {
  // Has comments before and inside a section, blanks around an '=' and an empty line between
  // sections, the things an edit could easily disturb.
  const char* file =
      "; settings\r\n[Sistema]\r\nPorta = COM1\r\n; the speed\r\nBAUD=9600\r\n\r\n"
      "[ECF]\r\nUF=SP\r\n";
  // A replaced line keeps the key as the file spells it but loses the blanks around '='. A new key
  // goes after the last line of its section, before the empty line that parts it from the next.
  // Line ends follow the file's own, CR LF in an empty one. A value is cut at its first line
  // break, so "a\r\n[X]\r\nY=1" is stored as "a".
  const EditCase cases[] = {
      {"key not replaced in place", file,
       [](IniFile& ini) { return ini.WriteString("SISTEMA", "porta", "COM3"); },
       "; settings\r\n[Sistema]\r\nPorta=COM3\r\n; the speed\r\nBAUD=9600\r\n\r\n"
       "[ECF]\r\nUF=SP\r\n"},
      {"new key not at the end of its section", file,
       [](IniFile& ini) { return ini.WriteInteger("Sistema", "TimeOutRedZ", 40); },
       "; settings\r\n[Sistema]\r\nPorta = COM1\r\n; the speed\r\nBAUD=9600\r\nTimeOutRedZ=40\r\n"
       "\r\n[ECF]\r\nUF=SP\r\n"},
      {"new section not at the end", file,
       [](IniFile& ini) { return ini.WriteString("Flags", "NumPkt", "7"); },
       "; settings\r\n[Sistema]\r\nPorta = COM1\r\n; the speed\r\nBAUD=9600\r\n\r\n"
       "[ECF]\r\nUF=SP\r\n[Flags]\r\nNumPkt=7\r\n"},
      {"LF file given CR LF lines", "[S]\na=1\n",
       [](IniFile& ini) { return ini.WriteString("S", "b", "2"); }, "[S]\na=1\nb=2\n"},
      {"file without final line end merged", "[S]\r\na=1",
       [](IniFile& ini) { return ini.WriteString("T", "b", "2"); }, "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
      {"byte-order mark gave a second [Sistema]", "\xEF\xBB\xBF[Sistema]\r\nPorta=COM1\r\n",
       [](IniFile& ini) { return ini.WriteString("Sistema", "Porta", "COM3"); },
       "\xEF\xBB\xBF[Sistema]\r\nPorta=COM3\r\n"},
      {"value blanks changed", "", [](IniFile& ini) { return ini.WriteString("S", "k", "a  b"); },
       "[S]\r\nk=a  b\r\n"},
      {"line break in a value let it add keys", "",
       [](IniFile& ini) { return ini.WriteString("S", "k", "a\r\n[X]\r\nY=1"); }, "[S]\r\nk=a\r\n"},
  };
  for (const EditCase& c : cases) {
    host.WriteIni(c.before);
    IniFile ini(Path());
    EXPECT_TRUE(c.edit(ini)) << c.fault;
    EXPECT_EQ(host.ReadIni(), c.after) << c.fault;
  }
}

TEST_F(IniFileTest, WriteCreatesTheFileButNotItsFolder) {
  IniFile ini(Path());
  ASSERT_TRUE(ini.WriteString("Sistema", "ModeloImp", "SARVO_KYT"));
  EXPECT_EQ(host.ReadIni(), "[Sistema]\r\nModeloImp=SARVO_KYT\r\n");
  // The object that wrote the value reads it back, so it does not go on answering from the time
  // when the file was missing.
  EXPECT_EQ(ini.ReadString("sistema", "modeloimp", ""), "SARVO_KYT");

  // A missing folder makes the write fail with false, and the folder is not made on the way.
  IniFile nowhere(host.Root() + "/missing/SARVO.INI");
  EXPECT_FALSE(nowhere.WriteString("Sistema", "Porta", "COM1"));
  EXPECT_FALSE(host.Exists("missing"));
}

TEST_F(IniFileTest, NameIsLookedUpWithoutCase) {
  host.Write("cwd/CHEQUES.INI", "[Layout]\r\nValor=10\r\n");
  IniFile ini("Cheques.ini");
  EXPECT_EQ(ini.ReadInteger("Layout", "Valor", 0), 10);
  // The write goes to the name found on disk, CHEQUES.INI. Making a file under the name as given
  // would leave two files that differ only in case, and readers could get either.
  ASSERT_TRUE(ini.WriteInteger("Layout", "Valor", 11));
  EXPECT_EQ(host.Read("cwd/CHEQUES.INI"), "[Layout]\r\nValor=11\r\n");
  EXPECT_FALSE(host.Exists("cwd/Cheques.ini"));
}

TEST_F(IniFileTest, WriteInAnotherFolderLeavesOnlyTheFileAndItsLock) {
  std::string path = host.Windows() + "/SARVO.INI";
  host.Write(path, "[Sistema]\r\nPorta=COM1\r\n");
  // Gives the file a mode that a newly made file would not normally have, so that a rewrite that
  // does not carry the permissions over shows.
  chmod(path.c_str(), 0640);
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("Sistema", "Porta", "COM2"));
  EXPECT_EQ(IniFile(path).ReadString("Sistema", "Porta", ""), "COM2");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(host.Windows())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SARVO.INI", "SARVO.INI.lock"}));
  // The temporary of a rewrite must not go through the current folder, which may be on another
  // file system, where a rename cannot reach the target.
  EXPECT_TRUE(fs::is_empty(host.Cwd()));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file-type bits that st_mode also holds and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the rewrite lost the file's permissions";
}

TEST_F(IniFileTest, WriteKeepsTheLinesOfAFileWithStrayCarriageReturns) {
  // Mixes a doubled CR before LF with lone CRs. The edit touches only the last key, but the
  // rewritten file has plain CR LF throughout, with no line lost and no empty line gained.
  host.WriteIni("[Sistema]\r\nConfigRede=1\r\r\nPorta=COM9\r\r\n[Flags]\rNumPkt=7\r");
  IniFile ini(Path());
  ASSERT_TRUE(ini.WriteString("Flags", "NumPkt", "8"));
  EXPECT_EQ(host.Read("host/SARVO.INI"),
            "[Sistema]\r\nConfigRede=1\r\nPorta=COM9\r\n[Flags]\r\nNumPkt=8\r\n");
}

// A file an editor saved as "Unicode" (UTF-16 with its byte-order mark, either order) is read
// with its sections and written back in UTF-16, not taken for an empty file and appended to in
// cp1252; its texts reach the caller as cp1252.
TEST_F(IniFileTest, AUtf16FileIsReadAndWrittenInItsEncoding) {
  // Puts the byte-order mark first and then the two bytes of each unit in the order asked for:
  // 'S', 0x0053, becomes 53 00 in little-endian and 00 53 in big-endian.
  auto utf16 = [](const std::u16string& text, bool little) {
    std::string raw = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      raw += little ? low : high;
      raw += little ? high : low;
    }
    return raw;
  };
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    host.Write("host/SARVO.INI",
               utf16(u"[Sistema]\r\nPorta=COM7\r\nCidade=S\u00E3o Paulo\r\n", little));
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Sistema", "Porta", "COM1"), "COM7");
    // The two-byte unit 0x00E3 reaches the caller as the single cp1252 byte E3.
    EXPECT_EQ(ini.ReadString("sistema", "cidade", ""), "S\xE3o Paulo");
    ASSERT_TRUE(ini.WriteString("Sistema", "Porta", "COM8"));
    // The three edits replace a value, add a section and key, and then change 12 to 13 at equal
    // length. The comparison below shows that all of them wrote two-byte units and that no second
    // byte-order mark got in.
    ASSERT_TRUE(ini.WriteString("Flags", "NumPkt", "12"));
    ASSERT_TRUE(ini.UpdateString("Flags", "NumPkt", [](const auto&) { return "13"; }));
    EXPECT_EQ(host.Read("host/SARVO.INI"),
              utf16(u"[Sistema]\r\nPorta=COM8\r\nCidade=S\u00E3o Paulo\r\n[Flags]\r\n"
                    u"NumPkt=13\r\n",
                    little));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Sistema", "Flags"}));
  }
}

TEST_F(IniFileTest, TemporariesOfAKilledWriterGoAtTheNextCleanUp) {
  host.WriteIni("[Sistema]\r\nPorta=COM1\r\n");
  // Only this file's name followed by ".tmp", digits, a hyphen and digits is taken for a leftover.
  // The kept names each miss part of that form, and one belongs to another INI file.
  const char* stale[] = {"SARVO.INI.tmp4242-0", "SARVO.INI.tmp17-3"};
  const char* kept[] = {"SARVO.INI.lock", "SARVO.INI.tmp", "SARVO.INI.tmpx-1", "OUTRO.INI.tmp1-0",
                        "SARVO.INI.bak"};
  for (const char* name : stale) host.Write(std::string("host/") + name, "[Sistema]\r\nPor");
  for (const char* name : kept) host.Write(std::string("host/") + name, "x");
  // The returned number counts the files removed. The INI file itself is not touched, as the read
  // at the end shows.
  EXPECT_EQ(IniFile(Path()).RemoveStaleTemporaries(), 2);
  for (const char* name : stale) EXPECT_FALSE(host.Exists(std::string("host/") + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(host.Exists(std::string("host/") + name)) << name;
  EXPECT_EQ(IniFile(Path()).ReadString("Sistema", "Porta", ""), "COM1");
}

TEST_F(IniFileTest, WriteThroughALinkKeepsTheLink) {
  host.Write("shared/SARVO.INI", "[Sistema]\r\nPorta=COM1\r\n");
  // A rewrite that renamed its new file over this name would turn the link into a plain file and
  // leave the shared file with the old value, so the replacement has to happen at the link's
  // target.
  fs::create_symlink(host.Root() + "/shared/SARVO.INI", Path());
  ASSERT_TRUE(IniFile(Path()).WriteString("Sistema", "Porta", "COM4"));
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(host.Read("shared/SARVO.INI"), "[Sistema]\r\nPorta=COM4\r\n");
}

struct CounterCase {
  const char* fault;  // what a wrong in-place write would do
  std::string content;
  const char* value;
  std::string expected;
};

// A counter written with UpdateString: same-length values are overwritten where they stand, any
// other change rewrites the file; both must leave exactly the text a rewrite gives.
TEST_F(IniFileTest, CounterUpdatesLeaveTheRestOfTheFileAsItWas) {
  const std::string comment = "; " + std::string(4090, 'x') + "\r\n";  // ends at byte 4094
  // Each case puts a value of the same, greater or smaller length over the old one, or adds the
  // key. From 255 to 1, for example, the line must shrink and not keep the digits 55. A last line
  // without a line end gets one when the value is replaced.
  const CounterCase cases[] = {
      {"same-length value written at the wrong place", "[Flags]\r\nNumPkt=12\r\nGerencial=0\r\n",
       "13", "[Flags]\r\nNumPkt=13\r\nGerencial=0\r\n"},
      {"longer value overwrote the next line", "[Flags]\r\nNumPkt=9\r\nGerencial=0\r\n", "10",
       "[Flags]\r\nNumPkt=10\r\nGerencial=0\r\n"},
      {"shorter value left a stale digit", "[Flags]\r\nNumPkt=255\r\n[Z]\r\nA=1\r\n", "1",
       "[Flags]\r\nNumPkt=1\r\n[Z]\r\nA=1\r\n"},
      {"missing key not added", "[Flags]\r\nGerencial=0\r\n", "2",
       "[Flags]\r\nGerencial=0\r\nNumPkt=2\r\n"},
      {"last line without line break cut", "[Flags]\r\nNumPkt=41", "42",
       "[Flags]\r\nNumPkt=42\r\n"},
      {"value across a page boundary torn", comment + "[Flags]\r\nNumPkt=0123456\r\n", "0123457",
       comment + "[Flags]\r\nNumPkt=0123457\r\n"},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.fault);
    host.WriteIni(c.content);
    // The function ignores the old value and returns the case's own, so the expected text does not
    // depend on how the old one was read.
    ASSERT_TRUE(IniFile(Path()).UpdateString("Flags", "NumPkt",
                                             [&](const auto&) { return std::string(c.value); }));
    EXPECT_EQ(host.Read("host/SARVO.INI"), c.expected);
  }
}

// The counter written through the file as named: used only when that very file is there with its
// lock, else nothing is read, made or written and the caller looks the file up again.
struct AsNamedCase {
  const char* fault;  // what a wrong write as named would do
  std::function<void(testing_support::HostFolder&)> prepare;
  std::string name;            // the name given, in the host folder
  std::optional<bool> result;  // none: not there as named
  const char* file;            // a file (from the root) ...
  const char* expected;        // ... and its text after the call; none: not there
};

// The names are sorted because a directory has no fixed order. symlink_status looks at the link
// itself and not its target, so a link replaced by a plain file of the same name changes the list.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string() +
                    (fs::is_symlink(entry.symlink_status()) ? " (link)" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(IniFileTest, CounterWrittenAsNamedOnlyWhileThatFileIsThere) {
  const char* counter = "[Flags]\r\nNumPkt=12\r\n";
  // Builds a preparation step that leaves the INI file and an empty lock file beside it, the state
  // in which a write as named is allowed.
  auto withLock = [](const char* text) {
    return [text](testing_support::HostFolder& h) {
      h.WriteIni(text);
      h.Write("host/SARVO.INI.lock", "");
    };
  };
  const AsNamedCase cases[] = {
      {"same-length value not written in place", withLock(counter), "SARVO.INI", true,
       "host/SARVO.INI", "[Flags]\r\nNumPkt=13\r\n"},
      {"longer value not rewritten whole", withLock("[Flags]\r\nNumPkt=99\r\nA=1\r\n"), "SARVO.INI",
       true, "host/SARVO.INI", "[Flags]\r\nNumPkt=100\r\nA=1\r\n"},
      {"deleted file made again",
       [](testing_support::HostFolder& h) { h.Write("host/SARVO.INI.lock", ""); }, "SARVO.INI",
       std::nullopt, "host/SARVO.INI", nullptr},
      {"file without its lock file written unlocked",
       [counter](testing_support::HostFolder& h) { h.WriteIni(counter); }, "SARVO.INI",
       std::nullopt, "host/SARVO.INI", counter},
      {"name found in another case", withLock(counter), "sarvo.ini", std::nullopt, "host/SARVO.INI",
       counter},
      {"link replaced by a file",
       [counter](testing_support::HostFolder& h) {
         h.Write("shared/SARVO.INI", counter);
         h.Write("host/SARVO.INI.lock", "");
         fs::create_symlink(h.Root() + "/shared/SARVO.INI", h.Host() + "/SARVO.INI");
       },
       "SARVO.INI", std::nullopt, "shared/SARVO.INI", counter},
  };
  for (const AsNamedCase& c : cases) {
    SCOPED_TRACE(c.fault);
    // A folder of its own for each case, since files left by one case, a lock file above all,
    // would change the answer of the next.
    testing_support::HostFolder h;
    c.prepare(h);
    // Taken after the preparation, so that it holds exactly what the update itself must leave
    // alone.
    const std::vector<std::string> before = NamesIn(h.Host());
    // Tells whether the update asked for a next value. When the file is not there as named it must
    // not ask: the caller will run the same function again through the looked-up file, and one
    // with side effects would count twice.
    bool called = false;
    HeldIniFile file;
    file.Use(h.Host() + "/" + c.name);
    std::optional<bool> result =
        file.UpdateStringAsNamed("Flags", "NumPkt", [&](const std::optional<std::string>& v) {
          called = true;
          // Counts from the value found, so 99 becomes 100 and no longer fits in its place; a
          // missing key counts from 0.
          return std::to_string(std::stoi(v.value_or("0")) + 1);
        });
    file.Close();
    // None and false are different answers: none sends the caller to look the file up, while false
    // would mean that a write was tried and failed.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(called, c.result.has_value());
    if (c.expected) {
      EXPECT_EQ(h.Read(c.file), c.expected);
    } else {
      EXPECT_FALSE(h.Exists(c.file));
    }
    EXPECT_EQ(NamesIn(h.Host()), before) << "a file was made, removed or replaced";
  }
}

// An update through a HeldIniFile made for it alone, or through one kept across updates as the
// packet number is.
struct UpdateWay {
  const char* name;
  bool held;
};
constexpr UpdateWay kUpdateWays[] = {{"one-off", false}, {"held", true}};

// Hides the two ways behind one call, so the same steps can run with either. Held, one HeldIniFile
// serves all the updates and must notice by itself that the file has changed; otherwise a new one
// is made for the call and goes away with it, and nothing can be left over from the update before.
class Updater {
 public:
  Updater(const std::string& path, bool held) : path_(path), held_(held) { file_.Use(path); }
  std::optional<bool> AsNamed(const IniFile::Next& next) {
    if (held_) return file_.UpdateStringAsNamed("Flags", "NumPkt", next);
    HeldIniFile once;
    once.Use(path_);
    return once.UpdateStringAsNamed("Flags", "NumPkt", next);
  }

 private:
  std::string path_;
  HeldIniFile file_;
  bool held_;
};

// Another writer replaces the file (a rewrite of another key renames a new file over it) or a
// counter changes length between two updates: the next update reads the file now on disk; once
// the name is gone (deleted, or renamed to another case) nothing is written as named.
TEST_F(IniFileTest, CounterWrittenAsNamedFollowsAFileReplacedBetweenWrites) {
  // Goes on from the text the update hands over, so a value remembered from an earlier update
  // would show at once as a wrong number.
  auto increment = [](const std::optional<std::string>& v) {
    return std::to_string(std::stoi(v.value_or("0")) + 1);
  };
  for (const UpdateWay& way : kUpdateWays) {
    SCOPED_TRACE(way.name);
    host.WriteIni("[Flags]\r\nNumPkt=8\r\n");
    Updater updater(Path(), way.held);
    // Without a lock file the updates below would answer none, so a normal write has to come
    // first.
    ASSERT_TRUE(IniFile(Path()).WriteString("Sistema", "Porta", "COM1"));  // makes the lock file
    // 8 becomes 9 at the same length, which can be written in place; the next step needs a longer
    // line.
    ASSERT_EQ(updater.AsNamed(increment), true);
    ASSERT_EQ(updater.AsNamed(increment), true);  // 9 -> 10: renamed
    ASSERT_TRUE(IniFile(Path()).WriteString("Sistema", "Porta", "COM2"));
    EXPECT_EQ(host.ReadIni(), "[Flags]\r\nNumPkt=10\r\n[Sistema]\r\nPorta=COM2\r\n");
    host.Write("host/novo.ini", "[Flags]\r\nNumPkt=40\r\n[Sistema]\r\nPorta=COM3\r\n");
    // The rename puts another file under the name. An update still working on the old one would
    // give 11 and leave the new file at 40, so 41 proves that the file now there was read.
    fs::rename(host.Host() + "/novo.ini", Path());
    ASSERT_EQ(updater.AsNamed(increment), true);
    EXPECT_EQ(host.ReadIni(), "[Flags]\r\nNumPkt=41\r\n[Sistema]\r\nPorta=COM3\r\n");
    // Only the case of the name changes, which a normal lookup would still find. The update as
    // named must answer none and leave the renamed file at 41.
    fs::rename(Path(), host.Host() + "/sarvo.ini");
    EXPECT_EQ(updater.AsNamed(increment), std::nullopt) << "written to a file renamed away";
    EXPECT_EQ(host.Read("host/sarvo.ini"), "[Flags]\r\nNumPkt=41\r\n[Sistema]\r\nPorta=COM3\r\n");
    fs::remove(host.Host() + "/sarvo.ini");
    EXPECT_EQ(updater.AsNamed(increment), std::nullopt) << "written to a deleted file";
  }
}

// Writes keys numbered from 0, with the number as the value, so a reader can check both that a key
// is there and that its value belongs to it. Stops with false at the first write that fails.
bool WriteKeys(const std::string& path, const std::string& section, const std::string& prefix,
               int count) {
  IniFile ini(path);
  for (int i = 0; i < count; ++i) {
    if (!ini.WriteInteger(section, prefix + std::to_string(i), i)) return false;
  }
  return true;
}

TEST_F(IniFileTest, ConcurrentWritersInTwoProcessesLoseNoKey) {
  constexpr int kKeys = 300;
  host.WriteIni("; shared by library and manager\r\n");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so no destructor runs in it; the fixture's would remove the
  // folder while the parent is still writing there.
  if (child == 0) _exit(WriteKeys(Path(), "Flags", "Child", kKeys) ? 0 : 1);
  // The parent first writes to a section of its own and then to the child's, so the two meet both
  // in different parts of the file and within one section.
  bool parentWrote = WriteKeys(Path(), "Sistema", "Parent", kKeys) &&
                     WriteKeys(Path(), "Flags", "Both", kKeys / 3);
  int status = 0;
  // The child is waited for before the results are judged, so the file is no longer changing when
  // it is read and no child is left behind.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child's writes failed";
  ASSERT_TRUE(parentWrote);

  IniFile ini(Path());
  for (int i = 0; i < kKeys; ++i) {
    EXPECT_EQ(ini.ReadInteger("Flags", "Child" + std::to_string(i), -1), i);
    EXPECT_EQ(ini.ReadInteger("Sistema", "Parent" + std::to_string(i), -1), i);
  }
  // [Flags] must hold the child's 300 keys and the parent's 100. The count also finds a key
  // written twice, which reading by name would not, since the first one wins.
  EXPECT_EQ(ini.ReadSection("Flags").size(), static_cast<std::size_t>(kKeys + kKeys / 3));
  std::vector<std::string> sections = ini.ReadSections();
  // Which process adds its section first is left to chance, so the order in the file is not
  // compared.
  std::sort(sections.begin(), sections.end());
  EXPECT_EQ(sections, (std::vector<std::string>{"Flags", "Sistema"}))
      << "a section was added twice or lost";
}

// Adds one to [Flags] NumPkt count times, as the library counts its packets: through the file as
// named, else through the looked-up file; false when a write failed.
bool Increment(const std::string& path, int count, bool held) {
  IniFile ini(path);
  Updater updater(path, held);
  auto next = [](const std::optional<std::string>& v) {
    return std::to_string(std::stoi(v.value_or("0")) + 1);
  };
  for (int i = 0; i < count; ++i) {
    std::optional<bool> written = updater.AsNamed(next);
    // None means that the file is not there as named with its lock, as on the very first step,
    // before any write has made the lock file. The same step is then done through the looked-up
    // file, so it counts once. After this line the result holds a value and can be read.
    if (!written) written = ini.UpdateString("Flags", "NumPkt", next);
    if (!*written) return false;
  }
  return true;
}

TEST_F(IniFileTest, CounterIncrementedFromTwoProcessesLosesNoStep) {
  constexpr int kSteps = 300;  // crosses 9 -> 10 and 99 -> 100 while the other writes too
  // The file starts again from 0 for each way, so the second total does not build on the first.
  for (const UpdateWay& way : kUpdateWays) {
    SCOPED_TRACE(way.name);
    host.WriteIni("[Flags]\r\nNumPkt=0\r\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // After counting, the child adds 50 keys under the way's name. These are rewrites of the
      // whole file, and they may fall between the parent's updates, so a held file that missed a
      // replacement would lose steps or keys.
      _exit(Increment(Path(), kSteps, way.held) && WriteKeys(Path(), way.name, "K", 50) ? 0 : 1);
    }
    bool parentWrote = Increment(Path(), kSteps, way.held);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child's writes failed";
    ASSERT_TRUE(parentWrote);
    IniFile ini(Path());
    // Two processes of 300 steps must end at 600. Had both read the same number before writing,
    // say 41, both would have written 42, and the total would come out too low.
    EXPECT_EQ(ini.ReadInteger("Flags", "NumPkt", -1), 2 * kSteps);
    EXPECT_EQ(ini.ReadSection(way.name).size(), 50u);
  }
}

}  // namespace
