// RFD file assembly: per-document files from the record store, their consolidation, the CRZ
// range of E01, the final file (merge with the earlier file, repeats, MFD type) and its copy to
// PastaRFD. Conversions run in storage mode, so no printer is needed.
#include "files/ArquivoRFD.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "files/ArmazemRFD.h"
#include "files/ConversaoRFD.h"
#include "platform/Clock.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"
#include "support/TextLines.h"

namespace {

using namespace sarvo;
using testing::HasSubstr;

// A wall clock that stands at 14:30:05 local time today.
class RelogioFixo : public platform::Clock {
 public:
  RelogioFixo() {
    std::time_t agora = std::time(nullptr);
    std::tm local = *std::localtime(&agora);
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_sec = 5;
    instante_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
    platform::SetClock(this);
  }
  ~RelogioFixo() override { platform::SetClock(nullptr); }
  std::chrono::system_clock::time_point WallNow() const override { return instante_; }

 private:
  std::chrono::system_clock::time_point instante_;
};

class ArquivoRFDTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(host.Host() + "/RFD");
    b.PastaRFD = "C:\\RFD\\";
    b.ArquivoTDM = true;
    b.ModoStorage = true;  // no printer: no report reading, counters from E11_ files
  }

  struct Pagamento {
    const char* meio;
    const char* valor;
  };

  // One Z converted: a coupon (COO coo) with one item and the payments, then the Z itself (COO
  // coo + 1, CRZ crz), then the closing steps.
  int32_t Converte(const std::string& crz, int coo, const std::string& data,
                   std::vector<Pagamento> pagamentos = {{"Dinheiro", "1000"}},
                   const char* descricao = "CAFE") {
    ConversaoRFD& c = b.RFD;
    ImagensRFD& im = c.imagens;
    IniciaConversaoRFD(c);
    c.cabecalho = {"", "SV0123456789", "", "SARVO KYT", "01", "", ""};
    c.tipoECF = "ECF-IF";
    c.marca = "SARVO";
    c.modeloECF = "SARVO KYT";
    c.DataMovimentoRFD = data;

    c.cabecalho.coo = std::to_string(coo);
    c.cabecalho.ccf = std::to_string(coo);
    im.e14 = {};
    CopiaCabecalhoRFD(im.e14, c.cabecalho);
    im.e14.codigo = "E14";
    im.e14.data = data;
    im.e14.subtotal = "1000";
    im.e14.cancelado = "N";
    EXPECT_EQ(GravaRegistroRFD(b, im, kTipoE14, 0), 1);
    im.e15 = {};
    CopiaCabecalhoRFD(im.e15, c.cabecalho);
    im.e15.codigo = "E15";
    im.e15.item = "1";
    im.e15.descricao = descricao;
    im.e15.liquido = "1000";
    EXPECT_EQ(GravaRegistroRFD(b, im, kTipoE15, 0), 1);
    for (const Pagamento& pagamento : pagamentos) {
      im.e21 = {};
      CopiaCabecalhoRFD(im.e21, c.cabecalho);
      im.e21.codigo = "E21";
      im.e21.meio = pagamento.meio;
      im.e21.valor = pagamento.valor;
      EXPECT_EQ(GravaRegistroRFD(b, im, kTipoE21, ContaRegistrosRFD(kTipoE21)), 1);
    }
    EXPECT_EQ(GeraArquivoRFD(b, c), 1) << b.MensagemErro;
    ApagaRegistrosRFD();

    c.cabecalho.coo = std::to_string(coo + 1);
    c.cabecalho.ccf = "";
    im.e12 = {};
    CopiaCabecalhoRFD(im.e12, c.cabecalho);
    im.e12.codigo = "E12";
    im.e12.crz = crz;
    im.e12.dataMovimento = data;
    EXPECT_EQ(GravaRegistroRFD(b, im, kTipoE12, 0), 1);
    im.e16 = {};
    CopiaCabecalhoRFD(im.e16, c.cabecalho);
    im.e16.codigo = "E16";
    im.e16.denominacao = "RZ";
    im.e16.crz = crz;
    EXPECT_EQ(GravaRegistroRFD(b, im, kTipoE16, 0), 1);
    EXPECT_EQ(GeraArquivoRFD(b, c), 1) << b.MensagemErro;
    ApagaRegistrosRFD();
    return FechaConversaoRFD(b, c, crz, true);
  }

  std::string Temp(const std::string& nome) const { return host.Read("host/RFDTEMP/" + nome); }

  testing_support::HostFolder host;
  Biblioteca b;
};

// 05/03/2024 gives ".53O"; the serial's last six characters "456789".
constexpr char kFinal[] = "QV456789.53O";

TEST_F(ArquivoRFDTest, TwoZsOfOneDayMergeIntoOneFileWithTheirCrzRange) {
  ASSERT_EQ(Converte("5", 10, "20240305"), 1) << b.MensagemErro;
  ASSERT_EQ(Converte("6", 12, "20240305"), 1) << b.MensagemErro;

  const std::vector<std::string> linhas = testing_support::CrLfLines(Temp(kFinal));
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E12").size(), 2u);
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E14").size(), 2u);
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E00").size(),
            1u);  // of the second run only
  const std::vector<std::string> e01 = testing_support::LinesStartingWith(linhas, "E01");
  ASSERT_EQ(e01.size(), 1u);
  EXPECT_EQ(e01[0].substr(112, 31),
            "TDM"
            "000005"
            "000006"
            "20240305"
            "20240305");
  EXPECT_TRUE(std::is_sorted(linhas.begin(), linhas.end(), AntesNaOrdemRFD));

  EXPECT_EQ(host.Read("host/RFD/" + std::string(kFinal)), Temp(kFinal));  // the copy
  EXPECT_FALSE(host.Exists("host/RFDTEMP/RFD.DAT"));
  EXPECT_FALSE(host.Exists("host/RFDTEMP/RFD000010"));  // consolidated and deleted
}

TEST_F(ArquivoRFDTest, RepeatsAreRemovedAcrossRunsOnly) {
  // Two equal payments of one coupon are two lines; converting the same Z again adds nothing.
  const std::vector<Pagamento> pagamentos = {{"Dinheiro", "500"}, {"Dinheiro", "500"}};
  ASSERT_EQ(Converte("5", 10, "20240305", pagamentos), 1) << b.MensagemErro;
  const std::string primeira = Temp(kFinal);
  ASSERT_EQ(Converte("5", 10, "20240305", pagamentos), 1) << b.MensagemErro;
  EXPECT_EQ(Temp(kFinal), primeira);
  const std::vector<std::string> linhas = testing_support::CrLfLines(Temp(kFinal));
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E21").size(), 2u);
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E12").size(), 1u);
}

TEST_F(ArquivoRFDTest, PerDocumentFileOrderAndItemRules) {
  ConversaoRFD& c = b.RFD;
  ImagensRFD& im = c.imagens;
  c.DataMovimentoRFD = "20240305";
  host.Write("host/RFDTEMP/RFD000010", "stale line\r\n");
  c.cabecalho = {"", "SV0123456789", "", "SARVO KYT", "01", "10", "3"};
  CopiaCabecalhoRFD(im.e21, c.cabecalho);
  im.e21.codigo = "E21";
  ASSERT_EQ(GravaRegistroRFD(b, im, kTipoE21, 0), 1);
  CopiaCabecalhoRFD(im.e15, c.cabecalho);
  im.e15.codigo = "E15";
  im.e15.descricao = "   ";
  im.e15.cancelado = "S";
  ASSERT_EQ(GravaRegistroRFD(b, im, kTipoE15, 0), 1);
  CopiaCabecalhoRFD(im.e14, c.cabecalho);
  im.e14.codigo = "E14";
  im.e14.cancelado = "S";
  ASSERT_EQ(GravaRegistroRFD(b, im, kTipoE14, 0), 1);
  ASSERT_EQ(GeraArquivoRFD(b, c), 1);

  const std::vector<std::string> linhas = testing_support::CrLfLines(Temp("RFD000010"));
  ASSERT_EQ(linhas.size(), 3u);  // the stale file was started afresh
  EXPECT_EQ(linhas[0].substr(0, 3), "E14");
  EXPECT_EQ(linhas[1].substr(0, 3), "E15");
  EXPECT_EQ(linhas[1].substr(75, 14), "ERRO DESCRICAO");
  EXPECT_EQ(linhas[1][230], 'N');  // the cancelled coupon's item is not cancelled on its own
  EXPECT_EQ(linhas[2].substr(0, 3), "E21");

  // No date extension exists for 2036, and the per-document file needs none.
  c.DataMovimentoRFD = "20360101";
  EXPECT_EQ(GeraArquivoRFD(b, c), 1) << b.MensagemErro;
  EXPECT_THAT(testing_support::CrLfLines(Temp("RFD000010")), testing::SizeIs(3));
}

TEST_F(ArquivoRFDTest, AMovementDateWithTheExtensionDatKeepsItsLines) {
  // 13/10/2029 gives ".DAT": RFD.DAT must not be taken for a document of that day.
  ASSERT_EQ(Converte("5", 10, "20291013"), 1) << b.MensagemErro;
  const std::vector<std::string> linhas = testing_support::CrLfLines(Temp("QV456789.DAT"));
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E12").size(), 1u);
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E14").size(), 1u);
  EXPECT_FALSE(host.Exists("host/RFDTEMP/RFD.DAT"));
}

TEST_F(ArquivoRFDTest, CrzRangeMergesWithTheEarlierFileOfTheDay) {
  ConversaoRFD& c = b.RFD;
  c.DataMovimentoRFD = "20240305";
  c.imagens.e12.serie = "SV0123456789";
  std::string primeiro, ultimo;
  FaixaCRZ(c, "5", primeiro, ultimo);
  EXPECT_EQ(primeiro + "-" + ultimo, "5-5");  // no earlier file

  RegistroE01 antigo;
  antigo.codigo = "E01";
  antigo.crzInicial = "3";
  antigo.crzFinal = "9";
  host.Write("host/RFDTEMP/" + std::string(kFinal), "E00x\r\n" + LinhaRFD(antigo) + "\r\n");
  struct Caso {
    const char* crz;
    const char* faixa;
  } casos[] = {{"2", "2-9"}, {"12", "3-12"}, {"5", "5-5"}, {"3", "3-3"}, {"x", "1-9"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.crz);
    FaixaCRZ(c, caso.crz, primeiro, ultimo);
    EXPECT_EQ(primeiro + "-" + ultimo, caso.faixa);
  }
}

TEST_F(ArquivoRFDTest, MfdTypeIsNamedBySerialDateAndTimeAndLeavesOutE03ToE11) {
  RelogioFixo relogio;
  b.ArquivoTDM = false;
  host.Write("host/RFDTEMP/LEITMF.TXT",
             host.Read(SARVO_SOURCE_DIR "/tests/records/dados/LEITMF.TXT"));
  ASSERT_EQ(Converte("5", 10, "20240305"), 1) << b.MensagemErro;
  const std::string nome = "SV0123456789_20240305_143005.TXT";
  const std::vector<std::string> linhas = testing_support::CrLfLines(Temp(nome));
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E02").size(), 1u);
  for (const char* codigo : {"E05", "E06", "E07", "E08", "E09", "E10", "E11"}) {
    EXPECT_TRUE(testing_support::LinesStartingWith(linhas, codigo).empty()) << codigo;
  }
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E01")[0].substr(112, 3), "MFD");
  EXPECT_TRUE(host.Exists("host/RFD/" + nome));
}

TEST_F(ArquivoRFDTest, AMissingRfdFolderFailsAndKeepsTheFileInRfdtemp) {
  b.PastaRFD = "C:\\NAOEXISTE\\";
  EXPECT_EQ(Converte("5", 10, "20240305"), 0);
  EXPECT_EQ(b.UltimoErro, -8);
  // The real folder, never the setting's text.
  EXPECT_EQ(b.MensagemErro,
            "Erro ao copiar o arquivo RFD para a pasta " + host.Host() + "/NAOEXISTE/");
  EXPECT_FALSE(Temp(kFinal).empty());
  EXPECT_FALSE(host.Exists("host/NAOEXISTE"));
}

TEST(AntesNaOrdemRFD, CaseInsensitiveThenByBytes) {
  EXPECT_TRUE(AntesNaOrdemRFD("E15abc", "E15ABD"));
  EXPECT_FALSE(AntesNaOrdemRFD("E15ABD", "E15abc"));
  EXPECT_TRUE(AntesNaOrdemRFD("E15ABC", "E15abc"));    // equal but for case: bytes decide
  EXPECT_TRUE(AntesNaOrdemRFD("E15\xE7", "E15\xC8"));  // cp1252: ç is Ç, before È
  EXPECT_FALSE(AntesNaOrdemRFD("E15", "E15"));
}

// A run of per-document file operations as a conversion makes them, with the consolidation's
// listing and reads: what it saw, in order.
std::vector<std::string> OperacoesDosDocumentos() {
  std::vector<std::string> visto;
  auto lista = [&] {
    std::string nomes;
    for (const std::string& nome :
         DocumentosRFD([](std::string_view nome) { return nome.starts_with("RFD"); })) {
      nomes += nome + " ";
    }
    visto.push_back(nomes);
  };
  lista();
  auto anexa = [&](const std::string& nome, const std::string& bytes) {
    visto.push_back(nome + (AnexaDocumentoRFD(nome, bytes) ? " appended" : " refused"));
  };
  anexa("RFD000001", "then this\r\n");  // on disk: appended to
  ApagaDocumentoRFD("RFD000002");       // on disk: started afresh
  anexa("RFD000002", "fresh\r\n");
  anexa("RFD000003", "new\r\n");
  anexa("RFD000004", "made and deleted\r\n");
  ApagaDocumentoRFD("RFD000004");
  ApagaDocumentoRFD("RFD000005");  // on disk: deleted
  ApagaDocumentoRFD("RFD000006");  // never there
  anexa("RFD000007", "into a folder\r\n");
  lista();
  for (const char* nome : {"RFD000001", "RFD000002", "RFD000003", "RFD000004", "RFD000005"}) {
    visto.push_back(std::string(nome) + "=" + LeDocumentoRFD(nome).value_or("<none>"));
  }
  return visto;
}

std::map<std::string, std::string> ArquivosEm(const testing_support::HostFolder& host) {
  std::map<std::string, std::string> arquivos;
  for (const auto& entrada : std::filesystem::directory_iterator(host.Host() + "/RFDTEMP")) {
    const std::string nome = entrada.path().filename().string();
    arquivos[nome] = entrada.is_directory() ? "<folder>" : host.Read("host/RFDTEMP/" + nome);
  }
  return arquivos;
}

// Kept in memory, the document files read, list and leave what the files on disk would: a file
// there before is appended to, started afresh or deleted; a folder under a document's name refuses
// the line; nothing new reaches the disk before the memory ends.
TEST(DocumentosRFD, KeptInMemoryTheyReadAndLeaveWhatTheFilesWould) {
  testing_support::HostFolder host;
  auto prepara = [&host] {
    std::filesystem::remove_all(host.Host() + "/RFDTEMP");
    host.Write("host/RFDTEMP/RFD000001", "first\r\n");
    host.Write("host/RFDTEMP/RFD000002", "old\r\n");
    host.Write("host/RFDTEMP/RFD000005", "five\r\n");
    host.Write("host/RFDTEMP/OUTRO.TXT", "not a document");
    std::filesystem::create_directories(host.Host() + "/RFDTEMP/RFD000007");
  };
  prepara();
  const std::vector<std::string> noDisco = OperacoesDosDocumentos();
  const std::map<std::string, std::string> deixadosNoDisco = ArquivosEm(host);

  prepara();
  std::vector<std::string> naMemoria;
  {
    ArmazemRFDEmMemoria armazem;
    naMemoria = OperacoesDosDocumentos();
    EXPECT_EQ(host.Read("host/RFDTEMP/RFD000001"), "first\r\n") << "written before the end";
    EXPECT_FALSE(host.Exists("host/RFDTEMP/RFD000003")) << "written before the end";
  }
  EXPECT_EQ(naMemoria, noDisco);
  EXPECT_EQ(ArquivosEm(host), deixadosNoDisco);
  EXPECT_EQ(deixadosNoDisco.at("RFD000001"), "first\r\nthen this\r\n");
  EXPECT_EQ(deixadosNoDisco.count("RFD000005"), 0u);
}

// The sort keeps the order of AntesNaOrdemRFD where the first 16 upper-case bytes alone would
// mislead: a difference of case only, lines shorter than 16 bytes or ending in a zero byte,
// cp1252 letters above 0x7F (signed chars), a difference past the 16th byte, repeated lines.
TEST(OrdenaNaOrdemRFD, GivesTheOrderOfAntesNaOrdemRFD) {
  using namespace std::string_view_literals;
  const std::vector<std::string_view> casos[] = {
      {"E15abc", "E15ABD", "E15ABC", "E15abc", "E15ABC"},
      {"E15", "E1", "", "E15\0"sv, "E15\0\0"sv, "E15 ", "E14\xFF"},
      {"E15\xE7", "E15\xC8", "E15\xC7", "E15c", "E15\x7F", "E15\x80"},
      {"0220240301066\xE9I SV0123 b", "0220240301066\xC9I SV0123 a", "0220240301066\xC9I SV0123 A",
       "0220240301066\xE9I SV0123 A", "0220240301066\xC9I"},
      {"E21 aaaaaaaaaaaa-2", "E21 AAAAAAAAAAAA-1", "E21 aaaaaaaaaaaa-1", "E21 AAAAAAAAAAAA-2"},
  };
  for (const auto& caso : casos) {
    std::vector<std::string_view> esperado = caso, ordenado = caso;
    std::stable_sort(esperado.begin(), esperado.end(), AntesNaOrdemRFD);
    OrdenaNaOrdemRFD(ordenado);
    EXPECT_EQ(ordenado, esperado) << testing::PrintToString(caso);
  }
}

// Only the names the library writes in RFDTEMP go: a file of the user's there, a sub-folder and
// what it holds stay.
TEST(RFD_ApagaArquivos, DeletesTheLibrarysOwnFilesOnly) {
  testing_support::HostFolder host;
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_KYT\r\n");
  const char* const daBiblioteca[] = {
      "E12.DAT",      "E21.DAT",          "RFD000123",         "rfd000124",
      "RFD.DAT",      "DETORG.TXT",       "DETALHE.TXT",       "DET_12.TXT",
      "LEITMF.TXT",   "ALQ_0012.TXT",     "E11_0012.TXT",      "SINT.TXT",
      "SINTEGRA.TXT", "QV456789.53O",     "SR1.A1B",           "AB123456789012_20240304_235959.TXT",
      "RFD.DAT.TMP",  "QV456789.53O.TMP", "RFD.DAT.tmp4321-0", "QV456789.53O.tmp4321-17"};
  const char* const doUsuario[] = {"ANTERIOR.TXT",
                                   "E22.DAT",
                                   "E11.DAT",
                                   "RFD12345",
                                   "RFD0001234",
                                   "DET_.TXT",
                                   "ALQ_12.DOC",
                                   "QV4567890.53O",
                                   "XX456789.53O",
                                   "QV456789.5",
                                   "NOTAS_20240304.TXT",
                                   "AB_2024030_235959.TXT",
                                   "COPIA.TMP",
                                   "COPIA.TXT.tmp4321-0"};
  for (const char* nome : daBiblioteca) host.Write(std::string("host/RFDTEMP/") + nome, "x");
  for (const char* nome : doUsuario) host.Write(std::string("host/RFDTEMP/") + nome, "x");
  host.Write("host/RFDTEMP/guardado/E12.DAT", "x");
  testing_support::LoadedLibrary library;
  EXPECT_EQ(library.Get<int32_t()>("RFD_ApagaArquivos")(), 1);
  for (const char* nome : daBiblioteca) {
    EXPECT_FALSE(host.Exists(std::string("host/RFDTEMP/") + nome)) << nome;
  }
  for (const char* nome : doUsuario) {
    EXPECT_TRUE(host.Exists(std::string("host/RFDTEMP/") + nome)) << nome;
  }
  EXPECT_TRUE(host.Exists("host/RFDTEMP/guardado/E12.DAT"));
}

}  // namespace
