// The binary path end to end: the real libsarvo.so with the real libLeitura.so and libATO17.so
// beside it, the emulated printer on COM1. Status and cancel from a second thread while a reading
// runs under the exchange lock, and the ATO COTEPE file of a scenario month against the model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/MemoryScenario.h"
#include "support/WaitFor.h"

namespace {

using emulator::Fault;
using testing::ElementsAre;
using namespace std::chrono_literals;

using LeMemorias = int32_t(const char*, const char*, int32_t);
using GeraArquivo = int32_t(const char*, const char*, const char*, const char*, int32_t,
                            const char*, const char*);
using LeStatus = int32_t(int32_t*, int32_t*, int32_t*, int32_t*, char*);
using Cancela = int32_t();
using GeraRFD = int32_t(const char*, const char*, int32_t, int32_t, char*);
using GeraRFDRJ = int32_t(const char*, const char*, int32_t);

// Drives the exported binary functions against an emulated printer that already holds a month of
// sales, then checks return codes, the polled status and the files left in the working folder.
// Delayed block replies keep a reading running long enough for a second call or thread to meet it.
// Files are judged by their Z numbers and record codes, taken from the printer model or from
// documents the test itself put on the tape.
const std::string kArquivo = std::string(testing_support::kScenarioSerial) + ".txt";

// The sales month and the INI file must be in place before Load, so that the library starts with
// its port set and a printer that has something to read.
class ArquivoBinarioEmuladorTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  void SetUp() override {
    Model([](emulator::PrinterModel& m) { testing_support::SellScenarioMonth(m); });
    host.Write("cwd/Sarvo.ini", "[Sistema]\r\nPorta=COM1\r\n");
    Load();
  }

  // The states these tests meet are 112 while blocks are read, then 256 for finished, 512 for
  // failed and 1024 for cancelled. A status of 256 or more therefore means the reading has ended.
  struct Status {
    int32_t status = 0, result = 0, total = 0, position = 0;
  };
  // The export returns 1 even after a failed or cancelled reading; how the reading went is told by
  // status and result. The message buffer has one byte more than the longest text, for the
  // terminator.
  Status ReadStatus() {
    Status s;
    char message[SARVO_MAX_MENSAGEM_LEITURA + 1];
    EXPECT_EQ(Export<LeStatus>("Sarvo_LeStatusGeraBinario")(&s.status, &s.result, &s.total,
                                                            &s.position, message),
              1);
    return s;
  }

  // Holds the printer's lock during the whole check, as the lines are compared with the live
  // model. Gives the Z numbers found, in file order.
  std::vector<int> ReductionsIn(const std::string& file) {
    auto lock = printer.Lock();
    return testing_support::CheckReductionLines(
        testing_support::SplitCrLf(host.Read("cwd/" + file)), printer.Model());
  }
};

TEST_F(ArquivoBinarioEmuladorTest, BackgroundReadingPolledFromAnotherThreadThenTheFile) {
  // The delay applies to every block reply, which stretches the reading so that polling can catch
  // it at 112.
  printer.AddFault("LeMemoriaBinaria", 0, Fault::Delayed(30ms));
  // A last argument of 0 starts the reading and returns at once; with 1 the call waits for its
  // end.
  ASSERT_EQ(Export<LeMemorias>("Sarvo_LeMemoriasBinario")("Memorias.tdm",
                                                          testing_support::kScenarioSerial, 0),
            1);
  std::set<int32_t> seen;
  Status end;
  // The poller alone touches seen and end while it runs; the test reads them after join, so they
  // need no lock.
  std::thread poller([&] {
    testing_support::WaitFor([&] {
      end = ReadStatus();
      seen.insert(end.status);
      return end.status >= 256;
    });
  });
  poller.join();
  EXPECT_EQ(end.status, 256);
  EXPECT_EQ(end.position, end.total);
  EXPECT_TRUE(seen.count(112));

  EXPECT_EQ(Export<GeraArquivo>("Sarvo_GeraArquivoATO17Binario")(
                "Memorias.tdm", "ato.txt", "20240301", "20240331", 'M', "01", "TDM"),
            1);
  EXPECT_THAT(ReductionsIn("ato.txt"), ElementsAre(1, 2, 3));
}

// While a background reading runs (from its start, while its worker opens the port), a second
// one is refused with the reading's busy code before the printer is asked anything: the first
// reading's frames, file and status stay its own.
TEST_F(ArquivoBinarioEmuladorTest, ASecondReadingIsRefusedWhileTheFirstRuns) {
  printer.AddFault("LeMemoriaBinaria", 0, Fault::Delayed(30ms));
  auto le = Export<LeMemorias>("Sarvo_LeMemoriasBinario");
  ASSERT_EQ(le("Memorias.tdm", testing_support::kScenarioSerial, 0), 1);
  // Marks where the first reading's commands stand, so that only what arrives after the refused
  // calls is searched for LeData.
  const std::size_t linkTests = printer.ReceivedCommands().size();
  EXPECT_EQ(le("Outra.tdm", testing_support::kScenarioSerial, 0), 3);
  // The waiting form is refused like the background one, and so is GeraRFD below, which would need
  // a reading of its own.
  EXPECT_EQ(le("Outra.tdm", testing_support::kScenarioSerial, 1), 3);
  char nome[SARVO_MAX_NOME_ARQUIVO_RFD + 1] = {};
  EXPECT_EQ(Export<GeraRFD>("Sarvo_GeraRFDBinario")("20240301", "20240331", 0, 0, nome), 3);
  Status end;
  testing_support::WaitFor([&] {
    end = ReadStatus();
    return end.status >= 256;
  });
  EXPECT_EQ(end.status, 256);
  EXPECT_EQ(end.result, 0);
  const std::vector<std::string> commands = printer.ReceivedCommands();
  EXPECT_EQ(std::count(commands.begin() + linkTests, commands.end(), "LeData"), 0);
  EXPECT_TRUE(host.Exists("cwd/Memorias.tdm"));
  EXPECT_FALSE(host.Exists("cwd/Outra.tdm"));
  EXPECT_FALSE(host.Exists("cwd/" + kArquivo));
}

TEST_F(ArquivoBinarioEmuladorTest, GeraRFDBinarioIsPolledAndCancelledFromAnotherThread) {
  // A longer delay than in the other tests, so the cancel arrives while blocks are still to come.
  printer.AddFault("LeMemoriaBinaria", 0, Fault::Delayed(200ms));
  std::atomic<bool> sawReading{false};
  std::thread other([&] {
    testing_support::WaitFor([&] {
      Status s = ReadStatus();
      // Assigns the whole condition and returns it. Position 2 or more shows that blocks have
      // really been read before the cancel.
      return sawReading = s.status == 112 && s.position >= 2;
    });
    EXPECT_EQ(Export<Cancela>("Sarvo_CancelaLeituraBinario")(), 1);
  });
  char nome[SARVO_MAX_NOME_ARQUIVO_RFD + 1] = {};
  // This call blocks until the reading ends, which is why polling and cancelling need the other
  // thread.
  int32_t resultado = Export<GeraRFD>("Sarvo_GeraRFDBinario")("20240301", "20240331", 0, 0, nome);
  other.join();
  EXPECT_TRUE(sawReading);
  EXPECT_EQ(resultado, 9);  // the reading's own code for a cancelled reading
  // The name is filled in even though the cancelled call leaves no such file.
  EXPECT_STREQ(nome, kArquivo.c_str());
  EXPECT_EQ(ReadStatus().status, 1024);
  EXPECT_FALSE(host.Exists("cwd/Memorias.tdm"));
  EXPECT_FALSE(host.Exists("cwd/" + kArquivo));
}

TEST_F(ArquivoBinarioEmuladorTest, GeraRFDBinarioWritesTheMonthAndTheRjVariant) {
  char nome[SARVO_MAX_NOME_ARQUIVO_RFD + 1] = {};
  ASSERT_EQ(Export<GeraRFD>("Sarvo_GeraRFDBinario")("20240301", "20240331", 0, 2, nome), 1);
  EXPECT_STREQ(nome, kArquivo.c_str());
  EXPECT_THAT(ReductionsIn(kArquivo), ElementsAre(1, 2, 3));
  std::string mfd = host.Read("cwd/" + kArquivo);
  // The line feed in front limits the search to the start of a record, so E11 inside a field does
  // not count.
  EXPECT_EQ(mfd.find("\nE11"), std::string::npos);

  ASSERT_EQ(Export<GeraRFDRJ>("Sarvo_GeraRFDBinarioRJ")("2", "4", 2), 1);
  std::vector<std::string> rj = testing_support::SplitCrLf(host.Read("cwd/PAF-RJ_" + kArquivo));
  // E01, E02 and the documents of Zs 2 to 4: a coupon of two items and one payment each.
  std::vector<std::string> codes;
  for (const std::string& line : rj) codes.push_back(line.substr(0, 3));
  // 14 is E01 and E02 plus 3 E14, 6 E15 and 3 E21, which leaves no room for other records.
  ASSERT_EQ(rj.size(), 14u);
  EXPECT_EQ(codes[0], "E01");
  EXPECT_EQ(rj[0].substr(112, 3), "MFD");
  EXPECT_EQ(codes[1], "E02");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "E14"), 3);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "E15"), 6);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "E21"), 3);
}

TEST_F(ArquivoBinarioEmuladorTest, OutsideCodesReachTheHostUnchanged) {
  // The serial asked is not the printer's, so the reading fails with 5, and the status call must
  // repeat that code as its result.
  EXPECT_EQ(Export<LeMemorias>("Sarvo_LeMemoriasBinario")("Memorias.tdm", "OUTRA", 1), 5);
  Status s = ReadStatus();
  EXPECT_EQ(s.status, 512);
  EXPECT_EQ(s.result, 5);
  // This 3 comes from the file generator and is not the reading's busy code of the same value.
  EXPECT_EQ(Export<GeraArquivo>("Sarvo_GeraArquivoATO17Binario")(
                "Memorias.tdm", "ato.txt", "20240301", "20240331", 'M', "01", "TDM"),
            3);
}

// A coupon the tape holds without its footer (cut after its item), then another document and
// the day's Z: the file of that day drops the coupon with its item whatever follows it, with no
// E14 of 0,00 beside them.
TEST_F(ArquivoBinarioEmuladorTest, ACutCouponIsDroppedWithItsItemsWhateverFollows) {
  using emulator::PrinterModel;
  using testing_support::RunOnModel;
  struct Caso {
    const char* seguinte;
    std::function<void(PrinterModel&)> documento;
  };
  const Caso casos[] = {
      {"a managerial report",
       [](PrinterModel& m) {
         RunOnModel(m, "AbreGerencial", "CodGerencial=0");
         RunOnModel(m, "ImprimeTexto", "TextoLivre=\"linha\"");
         RunOnModel(m, "EncerraDocumento", "");
       }},
      {"an X reading", [](PrinterModel& m) { RunOnModel(m, "EmiteLeituraX", ""); }},
      {"a coupon",
       [](PrinterModel& m) {
         RunOnModel(m, "AbreCupomFiscal", "");
         RunOnModel(m, "VendeItem",
                    "CodAliquota=0 CodProduto=\"2\" NomeProduto=\"Sal\" PrecoUnitario=2,50 "
                    "Quantidade=1");
         RunOnModel(m, "PagaCupom", "CodMeioPagamento=-2 Valor=2,50");
         RunOnModel(m, "EncerraDocumento", "");
       }},
      {"the Z", [](PrinterModel&) {}},
  };
  // Each case gets its own day in April, so its file holds just its own cut coupon. The date text
  // below relies on a one-digit day: 2 gives 20240402.
  int dia = 2;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.seguinte);
    std::int64_t cooCortado = 0;
    Model([&](PrinterModel& m) {
      m.SetClock({{dia, 4, 2024}, {10, 0, 0}});
      m.SetIndicator("DiaFechado", 0);  // the next day opens
      RunOnModel(m, "AbreCupomFiscal", "");
      RunOnModel(m, "VendeItem",
                 "CodAliquota=0 CodProduto=\"9\" NomeProduto=\"Cortado\" PrecoUnitario=7,00 "
                 "Quantidade=1");
      // The tape ends where the coupon was cut: no total, no payment, no footer.
      ASSERT_NE(m.OpenTape().image.find("Cortado"), std::string::npos);
      cooCortado = m.Count("COO");
      // Files the unfinished tape as a printed document. This must come before the resets and the
      // next document, while OpenTape still holds the coupon.
      m.AddPrinted({cooCortado, m.Now(), emulator::DocumentType::FiscalCoupon, "", m.OpenTape()});
      // Together with the empty coupon state, this makes the model forget the open coupon, so the
      // next document can start.
      m.SetInteger("TipoDocEmEmissao", static_cast<std::int64_t>(emulator::DocumentType::None));
      m.coupon = emulator::CouponState{};
      m.SetClock({{dia, 4, 2024}, {11, 0, 0}});
      caso.documento(m);
      RunOnModel(m, "EmiteReducaoZ", "");
    });
    const std::string data = "2024040" + std::to_string(dia);
    char nome[SARVO_MAX_NOME_ARQUIVO_RFD + 1] = {};
    ASSERT_EQ(Export<GeraRFD>("Sarvo_GeraRFDBinario")(data.c_str(), data.c_str(), 0, 2, nome), 1)
        << UltimoErro().mensagem;
    const std::vector<std::string> linhas =
        testing_support::SplitCrLf(host.Read("cwd/" + std::string(nome)));
    // Six digits and the terminator: a COO of 42 is searched for as 000042.
    char coo[7];
    std::snprintf(coo, sizeof coo, "%06lld", static_cast<long long>(cooCortado));
    bool temReducao = false;
    for (const std::string& linha : linhas) {
      temReducao = temReducao || linha.starts_with("E12");
      EXPECT_EQ(linha.find("Cortado"), std::string::npos) << linha;
      if (linha.starts_with("E14") || linha.starts_with("E15"))
        EXPECT_EQ(linha.find(coo), std::string::npos) << linha;
    }
    // Without a Z in the file, the checks for absent text would also pass on an empty one.
    EXPECT_TRUE(temReducao);
    ++dia;
  }
}

}  // namespace
