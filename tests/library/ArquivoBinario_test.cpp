// TQVNDlls and the seven binary-path exports, with libsarvo.so copied into a folder of its own and
// recording builds of libLeitura.so and libATO17.so beside it (or none, or builds without the
// entry points): how the libraries are found, what each export passes and returns, its log lines,
// the status copy and the PAF-RJ conversion.
#include "files/ArquivoBinario.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/HostFolder.h"

namespace {

namespace fs = std::filesystem;
using emulator::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using LeMemorias = int32_t(const char*, const char*, int32_t);
using GeraArquivo = int32_t(const char*, const char*, const char*, const char*, int32_t,
                            const char*, const char*);
using LeStatus = int32_t(int32_t*, int32_t*, int32_t*, int32_t*, char*);
using Cancela = int32_t();
using GeraRFD = int32_t(const char*, const char*, int32_t, int32_t, char*);
using Converte = int32_t(const char*);
using GeraRFDRJ = int32_t(const char*, const char*, int32_t);

// The bytes are single-byte Latin letters, not UTF-8. A test compares this with the whole of
// stderr, final newline included, so a second message after it would fail that test.
constexpr char kErroLeitura[] =
    "Erro: A Dll Leitura.dll n\xE3o foi encontrada. Verifique se a dll est\xE1 no mesmo "
    "diret\xF3rio da Sarvo.dll ou no diret\xF3rio System32 do Windows\n";

// Each test gets its own host folder, emulated printer and copy of libsarvo.so. The library is
// opened by the first Export call, not by SetUp, so a test can first choose which outside
// libraries lie beside it, write an ini or set a printer fault. What the outside libraries were
// asked comes back through calls.txt, what libsarvo logged through LOG.DAT.
class ArquivoBinarioTest : public testing::Test {
 protected:
  void SetUp() override {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni(
        "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\n"
        "TimeOutComandos=2\r\nChecaCTS=0\r\nHomologar=1\r\n");
    // The recording builds write to this file and take their answers from the environment of the
    // test process, so a test steers them with setenv even after they are loaded.
    setenv("SARVO_OUTSIDE_RECORD", (host.Root() + "/calls.txt").c_str(), 1);
    // Several tests set these and leave them set. Without clearing them, a result such as "5"
    // would leak into the next test run by the same process.
    unsetenv("SARVO_OUTSIDE_RESULT");
    unsetenv("SARVO_OUTSIDE_STATUS");
    fs::create_directories(Lib());
    // The copy makes the library's own folder hold just what the test places there, so libraries
    // beside the built original cannot be picked up by chance.
    fs::copy_file(SARVO_LIBRARY_PATH, Lib() + "/libsarvo.so");
    // The lock is held until SetUp ends, covering the change to the model that the emulator
    // shares.
    auto lock = printer.Lock();
    // These 17 characters come back in the GeraRFD test, both as the serial passed to the reading
    // and as the base of the file name.
    printer.Model().SetText("NumeroSerieECF", "SV0123456789ABCDE");
  }
  // Runs before the members are destroyed, so the library goes while the printer and the host
  // folder still exist. Function pointers obtained from Export must not be used after this. The
  // handle is null when a test never called Export.
  void TearDown() override {
    if (library_) dlclose(library_);
  }

  std::string Lib() const { return host.Root() + "/lib"; }
  // Places a build of the stand-in under the name the library loads.
  void Place(const char* build, const char* name) const {
    // The name is simply appended to the library folder, so "../cwd/libLeitura.so" reaches the
    // current folder instead. An existing file of that name is replaced.
    fs::copy_file(build, Lib() + "/" + name, fs::copy_options::overwrite_existing);
  }
  void PlaceRecording() const {
    Place(SARVO_LEITURA_RECORDING_PATH, "libLeitura.so");
    Place(SARVO_ATO17_RECORDING_PATH, "libATO17.so");
  }

  // F is a plain function type such as Cancela, and the result is a pointer to it. Nothing checks
  // F against the real export, so the aliases above must match its signature exactly. A library
  // that does not open or a name that is not found throws, which fails the test with that text.
  template <class F>
  F* Export(const char* name) {
    // The handle is kept for the whole test, so state inside the library, such as outside
    // libraries already loaded or the last error, carries from one call to the next. RTLD_LOCAL
    // keeps its symbols out of the lookups of libraries loaded later.
    if (!library_) library_ = dlopen((Lib() + "/libsarvo.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) throw std::runtime_error(dlerror());
    void* symbol = dlsym(library_, name);
    if (!symbol) throw std::runtime_error(name);
    return reinterpret_cast<F*>(symbol);
  }

  // The outside calls made so far, one per line.
  std::vector<std::string> Calls() const {
    std::istringstream text(host.Read("calls.txt"));
    std::vector<std::string> calls;
    // A final newline adds no empty entry, so the lists compared in the tests hold calls only.
    for (std::string line; std::getline(text, line);) calls.push_back(line);
    return calls;
  }
  std::string Log() const { return host.Read("cwd/LOG.DAT"); }

  // The numbers start at -1 so that a value the export never wrote cannot pass for the 0 some
  // tests expect.
  struct Status {
    int32_t status = -1, result = -1, total = -1, position = -1;
    std::string message;
    int32_t returned = -1;
  };
  Status ReadStatus() {
    Status s;
    char message[200];
    // Filling with 'z' exposes a missing terminator: the text would then run on into the filler
    // and differ from the expected one.
    std::memset(message, 'z', sizeof message);
    s.returned = Export<LeStatus>("Sarvo_LeStatusGeraBinario")(&s.status, &s.result, &s.total,
                                                               &s.position, message);
    // strnlen stops at the 200 bytes of the array, so an unterminated message gives a wrong string
    // rather than a read past the end.
    s.message = std::string(message, strnlen(message, sizeof message));
    return s;
  }

  // Members are destroyed in reverse order, so the printer ends before the folder in which its
  // port was linked.
  testing_support::HostFolder host;
  emulator::Emulator printer;

 private:
  void* library_ = nullptr;
};

// One loaded libsarvo goes through three states: no outside library, libLeitura alone, then both.
// Success in the last state shows that the earlier failures were not remembered.
TEST_F(ArquivoBinarioTest, MissingLibrariesAreNamedAndTheNextCallTriesAgain) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kErroLeitura);
  // The log has no blank after "Erro:", while the text on stderr has one, so the two cannot share
  // one constant.
  EXPECT_THAT(Log(), HasSubstr("=>Erro:A Dll Leitura.dll n\xE3o foi encontrada. Verifique"));
  EXPECT_THAT(Log(), HasSubstr("=>Retorno da fun\xE7\xE3o DLLReadCancelaLeitura:0"));

  Place(SARVO_LEITURA_RECORDING_PATH, "libLeitura.so");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadStatus().returned, 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("Erro: A Dll ATO17.dll n\xE3o foi encontrada."));
  // libLeitura is present by now, yet not even the speed was set: nothing is called outside until
  // both libraries are found.
  EXPECT_THAT(Calls(), IsEmpty());

  Place(SARVO_ATO17_RECORDING_PATH, "libATO17.so");
  EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 1);
  // The second call adds only its own line to the record, because the speed is set once, when the
  // libraries are first in place.
  EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 1);
  EXPECT_THAT(Calls(), ElementsAre("DLLReadDefineBaudRate(0)", "DLLReadCancelaLeitura()",
                                   "DLLReadCancelaLeitura()"));
}

// libsarvo.so found through a relative path ("./lib/libsarvo.so") keeps the folder it was found
// in: after the program changes folder, libraries planted where that relative path now leads are
// not loaded, its own are.
TEST_F(ArquivoBinarioTest, TheOutsideLibrariesComeFromTheFolderLibsarvoWasLoadedFrom) {
  PlaceRecording();
  const std::string plantada = host.Root() + "/outra";
  fs::create_directories(plantada + "/lib");
  // The planted builds have no entry points. With them the cancel export would still return 1, as
  // MissingEntryPointsGiveZerosAndFailuresButNoCall shows, so the check that tells the folders
  // apart is the one on the recorded calls.
  fs::copy_file(SARVO_LEITURA_EMPTY_PATH, plantada + "/lib/libLeitura.so");
  fs::copy_file(SARVO_ATO17_EMPTY_PATH, plantada + "/lib/libATO17.so");
  fs::current_path(host.Root());
  // Opened directly because Export uses an absolute path, which would not exercise the relative
  // one.
  void* biblioteca = dlopen("./lib/libsarvo.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(biblioteca, nullptr) << dlerror();
  // The folder must change before the first export call, since that call is what loads the outside
  // libraries.
  fs::current_path(plantada);
  auto cancela = reinterpret_cast<Cancela*>(dlsym(biblioteca, "Sarvo_CancelaLeituraBinario"));
  EXPECT_EQ(cancela(), 1);
  // The current folder belongs to the whole process, so it is put back before the test goes on.
  fs::current_path(host.Cwd());
  dlclose(biblioteca);
  EXPECT_THAT(Calls(), ElementsAre("DLLReadDefineBaudRate(0)", "DLLReadCancelaLeitura()"));
}

// An empty entry of LD_LIBRARY_PATH (the loader reads it when the program starts, so a child
// process runs the case) would make the search by bare name look in the current folder: the
// libraries planted there are never loaded; without them beside libsarvo.so the call fails.
TEST_F(ArquivoBinarioTest, AnEmptySearchEntryNeverReachesTheCurrentFolder) {
  // The same test body serves parent and child. The parent starts this program again with the
  // variable set, and the child then takes this branch and makes the real checks.
  if (std::getenv("SARVO_FILHO_BUSCA")) {
    Place(SARVO_LEITURA_RECORDING_PATH, "../cwd/libLeitura.so");
    Place(SARVO_ATO17_RECORDING_PATH, "../cwd/libATO17.so");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 0);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Leitura.dll"));
    EXPECT_THAT(Calls(), IsEmpty());
    return;
  }
  const char* anterior = std::getenv("LD_LIBRARY_PATH");
  // The leading colon creates the empty entry. The previous value follows it, so the child still
  // finds whatever the parent needed; with none, the value is just ":".
  const std::string busca = std::string("LD_LIBRARY_PATH=:") + (anterior ? anterior : "");
  std::vector<std::string> ambiente = {busca, "SARVO_FILHO_BUSCA=1"};
  for (char** e = environ; *e; ++e) {
    // The inherited entry is left out so that the child sees a single LD_LIBRARY_PATH, the one
    // built above.
    if (!std::string_view(*e).starts_with("LD_LIBRARY_PATH=")) ambiente.emplace_back(*e);
  }
  std::vector<char*> envp;
  // The pointers are taken only once the vector is complete, because a growing vector moves its
  // strings and would leave them dangling. The list must end in a null pointer.
  for (std::string& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filtro =
      "--gtest_filter=ArquivoBinarioTest.AnEmptySearchEntryNeverReachesTheCurrentFolder";
  std::string programa = fs::read_symlink("/proc/self/exe").string();
  char* argv[] = {programa.data(), filtro.data(), nullptr};
  pid_t filho = 0;
  // posix_spawn returns an error number rather than setting errno, so 0 means the child was
  // started. Its filter names this test alone.
  ASSERT_EQ(posix_spawn(&filho, programa.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int estado = 0;
  ASSERT_EQ(waitpid(filho, &estado, 0), filho);
  // A failed expectation in the child reaches the parent only through the exit status. The raw
  // status is printed to tell an exit code from a signal.
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
}

// A failure code of libATO17 comes with libATO17's own message as the last error, never the
// error of the call before.
TEST_F(ArquivoBinarioTest, AnOutsideFailureCodeCarriesThatLibrarysMessage) {
  PlaceRecording();
  auto gera = Export<GeraArquivo>("Sarvo_GeraArquivoATO17Binario");
  auto retorno = Export<int32_t(int32_t*, char*)>("Sarvo_RetornoImpressora");
  struct Caso {
    const char* resultado;
    const char* mensagem;  // nullptr: libATO17 gives none
    int32_t esperado;
    std::string texto;
  };
  // Code 10 comes with a text, which is passed on unchanged. Code 3 comes without one, so the
  // message is built from the function name and the code, "DLLATO17GeraArquivo: 3". An outside 0
  // means success and becomes the export's 1, with an empty message.
  const Caso casos[] = {
      {"10", "Reducao Z 3 ilegivel (COO 000123)", 10, "Reducao Z 3 ilegivel (COO 000123)"},
      {"3", nullptr, 3, "DLLATO17GeraArquivo: 3"},
      {"0", nullptr, 1, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.resultado);
    setenv("SARVO_OUTSIDE_RESULT", caso.resultado, 1);
    if (caso.mensagem) {
      setenv("SARVO_OUTSIDE_MESSAGE", caso.mensagem, 1);
    } else {
      unsetenv("SARVO_OUTSIDE_MESSAGE");
    }
    // An earlier failure of another export, left standing.
    EXPECT_EQ(Export<Converte>("Sarvo_ConverteATO17ParaPAFRJ")("nao-existe.txt"), 0);
    EXPECT_EQ(gera("M.tdm", "a.txt", "1", "3", 'C', "01", "TDM"), caso.esperado);
    // -99 is none of the expected codes, so an export that left the variable untouched would be
    // noticed.
    int32_t codigo = -99;
    char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
    EXPECT_EQ(retorno(&codigo, mensagem), 1);
    // Success is 1 as the export's return value but 0 as the last error; failure codes are the
    // same in both.
    EXPECT_EQ(codigo, caso.esperado == 1 ? 0 : caso.esperado);
    EXPECT_EQ(std::string(mensagem), caso.texto);
  }
  // SetUp does not clear this variable, so a test that sets it has to remove it.
  unsetenv("SARVO_OUTSIDE_MESSAGE");
}

TEST_F(ArquivoBinarioTest, AReadingFailureCarriesTheReadingsOwnMessage) {
  PlaceRecording();
  auto le = Export<LeMemorias>("Sarvo_LeMemoriasBinario");
  auto retorno = Export<int32_t(int32_t*, char*)>("Sarvo_RetornoImpressora");
  struct Caso {
    const char* resultado;
    const char* status;  // nullptr: the status says nothing of this reading
    int32_t esperado;
    std::string texto;
  };
  // The status text is status;result;total;position;message. In the first case its result, 7,
  // equals the code the reading returned, so its message is used. In the second it is 6 against a
  // returned 7, so that message belongs to something else and "DLLReadLeMemorias: 7" is built
  // instead. With no status at all the built text is used too.
  const Caso casos[] = {
      {"7", "512;7;0;0;Erro 8000 do ECF: Falha de leitura", 7,
       "Erro 8000 do ECF: Falha de leitura"},
      {"7", "512;6;0;0;O ECF nao respondeu", 7, "DLLReadLeMemorias: 7"},
      {"2", nullptr, 2, "DLLReadLeMemorias: 2"},
      {"0", nullptr, 1, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.resultado) + " " + (caso.status ? caso.status : ""));
    setenv("SARVO_OUTSIDE_RESULT", caso.resultado, 1);
    if (caso.status) {
      setenv("SARVO_OUTSIDE_STATUS", caso.status, 1);
    } else {
      unsetenv("SARVO_OUTSIDE_STATUS");
    }
    // An earlier failure of another export, left standing.
    EXPECT_EQ(Export<Converte>("Sarvo_ConverteATO17ParaPAFRJ")("nao-existe.txt"), 0);
    EXPECT_EQ(le("M.tdm", "SV0123456789ABCDE", 1), caso.esperado);
    int32_t codigo = -99;
    char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
    EXPECT_EQ(retorno(&codigo, mensagem), 1);
    EXPECT_EQ(codigo, caso.esperado == 1 ? 0 : caso.esperado);
    EXPECT_EQ(std::string(mensagem), caso.texto);
  }
  unsetenv("SARVO_OUTSIDE_STATUS");
}

TEST_F(ArquivoBinarioTest, MissingEntryPointsGiveZerosAndFailuresButNoCall) {
  Place(SARVO_LEITURA_EMPTY_PATH, "libLeitura.so");
  Place(SARVO_ATO17_EMPTY_PATH, "libATO17.so");
  // The libraries load, so the status export succeeds, and its zeros replace the -1 and the 'z'
  // filler of ReadStatus. Cancelling also reports 1, whereas reading and generating report 0.
  Status s = ReadStatus();
  EXPECT_EQ(s.returned, 1);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.total, 0);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.message, "");
  EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 1);
  EXPECT_EQ(Export<LeMemorias>("Sarvo_LeMemoriasBinario")("M.tdm", "X", 1), 0);
  EXPECT_EQ(Export<GeraArquivo>("Sarvo_GeraArquivoATO17Binario")("M.tdm", "a.txt", "1", "2", 'C',
                                                                 "01", "TDM"),
            0);
}

struct IniCase {
  const char* name;
  const char* file;  // relative to the host root; nullptr: none
  const char* content;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name on failure instead of
// a dump of the struct.
void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class ArquivoBinarioIniTest : public ArquivoBinarioTest,
                              public testing::WithParamInterface<IniCase> {};

TEST_P(ArquivoBinarioIniTest, PortAndSpeedComeFromTheFirstSarvoIniFound) {
  const IniCase& c = GetParam();
  // Written before the first export call, because the speed is passed on only once, when the
  // outside libraries are loaded.
  if (c.file) host.Write(c.file, c.content);
  PlaceRecording();
  EXPECT_EQ(Export<LeMemorias>("Sarvo_LeMemoriasBinario")("M.tdm", "ABC", 0), 1);
  // The whole list is compared, so the speed must also be set before the reading starts.
  EXPECT_EQ(Calls(), c.calls);
}

// With no Sarvo.ini the speed is 0 and the port empty, although the ini from SetUp names COM1, so
// that file is not the one consulted here. Once a Sarvo.ini is found, a missing port becomes COM1
// and a missing or non-numeric speed 115200: "Baud=x" gives 115200 while its COM2 is kept. The
// first case also shows that the case of section and key names does not matter. Tests are named by
// index because GoogleTest does not allow the blanks and commas of the case names.
INSTANTIATE_TEST_SUITE_P(
    Lugares, ArquivoBinarioIniTest,
    testing::Values(
        IniCase{
            "none", nullptr, "", {"DLLReadDefineBaudRate(0)", "DLLReadLeMemorias(,M.tdm,ABC,0)"}},
        IniCase{"current folder, name in capitals",
                "cwd/SARVO.INI",
                "[sistema]\r\nporta=COM7\r\nbaud=9600\r\n",
                {"DLLReadDefineBaudRate(9600)", "DLLReadLeMemorias(COM7,M.tdm,ABC,0)"}},
        IniCase{"system folder, keys missing",
                "system/Sarvo.ini",
                "[Sistema]\r\n",
                {"DLLReadDefineBaudRate(115200)", "DLLReadLeMemorias(COM1,M.tdm,ABC,0)"}},
        IniCase{"windows folder",
                "windows/sarvo.ini",
                "[Sistema]\r\nPorta=COM2\r\nBaud=x\r\n",
                {"DLLReadDefineBaudRate(115200)", "DLLReadLeMemorias(COM2,M.tdm,ABC,0)"}}),
    [](const testing::TestParamInfo<IniCase>& info) { return std::to_string(info.index); });

TEST_F(ArquivoBinarioTest, ExportsPassTheirArgumentsAndMapResults) {
  host.Write("cwd/Sarvo.ini", "[Sistema]\r\nPorta=COM3\r\nBaud=57600\r\n");
  PlaceRecording();
  auto le = Export<LeMemorias>("Sarvo_LeMemoriasBinario");
  auto gera = Export<GeraArquivo>("Sarvo_GeraArquivoATO17Binario");
  // Any non-zero flag should arrive as 1: the 7 here is recorded as 1 below.
  EXPECT_EQ(le("M.tdm", "ABC", 7), 1);
  // Only the low byte of the kind counts: 0x100 + 'D' is 0x144, whose low byte 0x44 is 'D' again.
  EXPECT_EQ(gera("M.tdm", "a.txt", "20240301", "20240331", 0x100 + 'D', "01", "MFD"), 1);
  setenv("SARVO_OUTSIDE_RESULT", "5", 1);
  // Null strings arrive outside as empty ones, recorded as "COM3,,,0".
  EXPECT_EQ(le(nullptr, nullptr, 0), 5);
  EXPECT_EQ(gera("M.tdm", "a.txt", "1", "3", 'C', "01", "TDM"), 5);
  EXPECT_THAT(Calls(),
              ElementsAre("DLLReadDefineBaudRate(57600)", "DLLReadLeMemorias(COM3,M.tdm,ABC,1)",
                          "DLLATO17GeraArquivo(M.tdm,a.txt,20240301,20240331,D,01,MFD)",
                          // Once loaded, a reading first asks whether another one still runs.
                          "DLLReadStatus(148)", "DLLReadLeMemorias(COM3,,,0)",
                          // A failed reading's message comes from its status.
                          "DLLReadStatus(148)", "DLLATO17GeraArquivo(M.tdm,a.txt,1,3,C,01,TDM)"));

  std::string log = Log();
  std::vector<std::string> expected = {"=>---------------[1.0.0.7]------------",
                                       "=>Testando comunica\xE7\xE3o com o ECF",
                                       "=>Chamando a fun\xE7\xE3o DLLReadLeMemorias da Leitura.dll",
                                       "=>Retorno da fun\xE7\xE3o DLLReadLeMemorias:1",
                                       "=>Retorno da fun\xE7\xE3o DLLATO17GeraArquivo:1",
                                       "=>Retorno da fun\xE7\xE3o DLLReadLeMemorias:5"};
  // Each search starts where the previous line was found, which checks the order while allowing
  // other lines between. A line not found leaves the position alone, so the rest are still
  // checked.
  std::size_t at = 0;
  for (const std::string& line : expected) {
    std::size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(printer.ReceivedFrames().size(), 2u);  // one link test per reading
}

TEST_F(ArquivoBinarioTest, FailingLinkTestCallsNothingOutside) {
  PlaceRecording();
  printer.AddFault("LeData", 1, Fault::Error("8003"));
  EXPECT_EQ(Export<LeMemorias>("Sarvo_LeMemoriasBinario")("M.tdm", "ABC", 1), 0);
  // Even the speed call is absent, so the link test comes before any use of the outside libraries.
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_THAT(Log(), Not(HasSubstr("DLLReadLeMemorias")));
}

TEST_F(ArquivoBinarioTest, GeraRFDBinarioMapsKindAndSourceAndNamesTheFileAfterTheSerial) {
  host.Write("cwd/Sarvo.ini", "[Sistema]\r\nPorta=COM1\r\n");
  PlaceRecording();
  struct Case {
    int32_t tipo, fonte;
    const char* call;
  };
  // Kinds 0, 1 and 2 become D, M and C; sources 0, 1 and 2 become TDM, MF and MFD. Source 7 is
  // outside that range and falls back to TDM.
  const Case cases[] = {
      {0, 0, "D,01,TDM"}, {2, 1, "C,01,MF"}, {1, 2, "M,01,MFD"}, {1, 7, "M,01,TDM"}};
  auto gera = Export<GeraRFD>("Sarvo_GeraRFDBinario");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Emptied for each case, otherwise a call recorded by an earlier case could satisfy the checks
    // of this one.
    host.Write("calls.txt", "");
    char nome[40];
    std::memset(nome, 'z', sizeof nome);
    EXPECT_EQ(gera("20240301", "20240331", c.tipo, c.fonte, nome), 1);
    EXPECT_STREQ(nome, "SV0123456789ABCDE.txt");
    // Contains is used because the surrounding calls differ: the first case also sets the speed,
    // while later ones ask for the status first.
    EXPECT_THAT(Calls(),
                testing::Contains("DLLReadLeMemorias(COM1,Memorias.tdm,SV0123456789ABCDE,1)"));
    EXPECT_THAT(Calls(), testing::Contains(std::string("DLLATO17GeraArquivo(Memorias.tdm,"
                                                       "SV0123456789ABCDE.txt,20240301,20240331,") +
                                           c.call + ")"));
  }
  EXPECT_THAT(Log(), HasSubstr("=>Lendo as mem\xF3rias do ECF"));
  EXPECT_THAT(Log(), HasSubstr("=>Gerando arquivo do ATO COTEPE 1704"));
  EXPECT_THAT(Log(), HasSubstr("=>Retorno da fun\xE7\xE3o:1"));

  // A failed reading is returned; the name is written all the same.
  setenv("SARVO_OUTSIDE_RESULT", "6", 1);
  host.Write("calls.txt", "");
  char nome[40] = {};
  EXPECT_EQ(gera("20240301", "20240331", 0, 0, nome), 6);
  EXPECT_STREQ(nome, "SV0123456789ABCDE.txt");
  // No DLLATO17GeraArquivo follows: a failed reading ends the export before the file is generated.
  EXPECT_THAT(Calls(), ElementsAre("DLLReadStatus(148)",
                                   "DLLReadLeMemorias(COM1,Memorias.tdm,SV0123456789ABCDE,1)",
                                   "DLLReadStatus(148)"));
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
  Export<int32_t(int32_t*, char*)>("Sarvo_RetornoImpressora")(&codigo, mensagem);
  EXPECT_EQ(codigo, 6);
  EXPECT_STRNE(mensagem, "");
}

TEST_F(ArquivoBinarioTest, StatusMessageLosesItsTrailingBlanksOnly) {
  PlaceRecording();
  struct Case {
    std::string message, expected;
  };
  // Each message fills 128 characters: the last one is 15 of text and 113 blanks. The all-'x' case
  // has nothing to trim and must come back whole, and the last one keeps its two leading blanks.
  const Case cases[] = {{std::string(128, ' '), ""},
                        {std::string(128, 'x'), std::string(128, 'x')},
                        {"  Lendo bloco 3" + std::string(113, ' '), "  Lendo bloco 3"}};
  for (const Case& c : cases) {
    setenv("SARVO_OUTSIDE_STATUS", ("112;4;10;3;" + c.message).c_str(), 1);
    Status s = ReadStatus();
    EXPECT_EQ(s.returned, 1);
    EXPECT_EQ(s.status, 112);
    EXPECT_EQ(s.result, 4);
    EXPECT_EQ(s.total, 10);
    EXPECT_EQ(s.position, 3);
    EXPECT_EQ(s.message, c.expected);
  }
  EXPECT_THAT(Calls(), testing::Contains("DLLReadStatus(148)"));
  // Of the three blanks after the dash, one belongs to the log format and two to the message, so
  // the log keeps leading blanks as well.
  EXPECT_THAT(Log(), HasSubstr("=>Retorno da fun\xE7\xE3o DLLReadStatus: 4 -   Lendo bloco 3"));
}

TEST_F(ArquivoBinarioTest, TwoThreadsCallingFirstShareOneInstance) {
  PlaceRecording();
  // Resolved before the threads start, since Export fills library_ without a lock. The threads
  // then race only inside libsarvo.
  auto cancela = Export<Cancela>("Sarvo_CancelaLeituraBinario");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { EXPECT_EQ(cancela(), 1); });
  for (std::thread& t : threads) t.join();
  std::vector<std::string> calls = Calls();
  // The speed is set when the outside libraries are loaded, so one such line for four calls means
  // that one thread did the loading and the others used its result.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DLLReadDefineBaudRate(0)"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DLLReadCancelaLeitura()"), 4);
}

TEST_F(ArquivoBinarioTest, PafRjConversionKeepsTheRightLinesAndFixesTheTypeField) {
  // E01 with the file type at characters 113-115; a serial that holds "TDM" itself.
  auto e01 = [](const std::string& serial, const std::string& type) {
    std::string line = "E01" + serial;
    // Padding to 112 characters puts the type at offsets 112 to 114, that is characters 113 to
    // 115.
    line.resize(112, ' ');
    return line + type + std::string(51, '0');
  };
  // The serial starts right after "E01" and holds "TDM" twice, so a conversion that replaced the
  // text wherever it occurs, or its first occurrence, would damage the serial.
  const std::string serial = "TDM12345TDM         ";
  struct Case {
    const char* name;
    std::string content;  // nullopt-like: "<none>" for a missing file
    int32_t result;
    std::string converted;
  };
  // E03 to E13 are dropped, and an E01 left on its own counts as failure with no converted
  // content. With E02 present the conversion succeeds. The type "tdm" becomes "MFD" whatever its
  // case, while "MF " stays. In the last case E12 and EAD go, and E14 and E21 remain.
  const std::vector<Case> cases = {
      {"missing", "<none>", 0, ""},
      {"empty", "", 0, ""},
      {"E01 and E03 to E13",
       e01(serial, "TDM") + "\r\nE03x\r\nE04x\r\nE05x\r\nE06x\r\nE07x\r\n"
                            "E08x\r\nE09x\r\nE10x\r\nE11x\r\nE12x\r\nE13x\r\n",
       0, ""},
      {"E01 and E02", e01(serial, "tdm") + "\r\nE02x\r\n", 1, e01(serial, "MFD") + "\r\nE02x\r\n"},
      {"other types stay, EAD dropped",
       e01(serial, "MF ") + "\r\nE02x\r\nE12x\r\nE14x\r\nE21x\r\nEADFFFF\r\n", 1,
       e01(serial, "MF ") + "\r\nE02x\r\nE14x\r\nE21x\r\n"},
  };
  auto converte = Export<Converte>("Sarvo_ConverteATO17ParaPAFRJ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go before each case, so that neither a stale result nor the previous input can
    // stand in for the current one. Removing a file that does not exist is no error.
    fs::remove(host.Cwd() + "/sub/PAF-RJ_a.txt");
    fs::remove(host.Cwd() + "/sub/a.txt");
    if (c.content != "<none>") host.Write("cwd/sub/a.txt", c.content);
    EXPECT_EQ(converte("sub/a.txt"), c.result);
    EXPECT_EQ(host.Read("cwd/sub/PAF-RJ_a.txt"), c.converted);
  }
  EXPECT_THAT(Log(), HasSubstr("=>Convertendo arquivo para o PAF-RJ"));
  EXPECT_THAT(Log(), HasSubstr("=>N\xE3o foi poss\xEDvel realizar a convers\xE3o do arquivo"));
  // The log puts the prefix before the whole path as given, whereas the file itself is
  // sub/PAF-RJ_a.txt, with the prefix on the name alone.
  EXPECT_THAT(Log(), HasSubstr("=>Convers\xE3o efetuada com sucesso - PAF-RJ_sub/a.txt"));
}

TEST(NomeArquivoRFDBinario, SerialFromThePrinterCannotLeaveTheFolder) {
  struct Case {
    std::string serial, name;
  };
  // Trailing blanks, dots, slashes, backslashes, colons and control characters are removed, and
  // the 26 letters are cut to 20. "....//x" is there because deleting "../" once would leave
  // "../x". The literal with control characters is split because a \x escape swallows every hex
  // digit after it, so "\x1FD" would be read as one character.
  const Case cases[] = {
      {"SV0123456789ABCDE   ", "SV0123456789ABCDE.txt"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST.txt"},
      {"../../etc/passwd", "etcpasswd.txt"},
      {"A\\B:C\x01\x1F"
       "D\x7F"
       "E",
       "ABCDE.txt"},
      {"....//x", "x.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(sarvo::NomeArquivoRFDBinario(c.serial), c.name) << c.serial;
}

}  // namespace
