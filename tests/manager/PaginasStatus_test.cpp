// The status pages on the scripted library: capture on opening and on the button, the bit tables,
// the multi-read pages' sub-lines, the last Z split and the header formatting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/kit/QuadroIndicadores.h"
#include "manager/pages/status/UCNF.h"
#include "manager/pages/status/UDadosCliche.h"
#include "manager/pages/status/UDadosUltimaRedZ.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::ElementsAre;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// Opens status pages on scripted answers and checks how raw replies become ticked boxes, formatted
// fields and log lines. Opening a page runs its capture, so a test scripts the answers before
// AbrePagina and again before pressing the button for a second capture. The helpers read the
// widgets by type or object name, while window collects the lines of all captures in a test until
// it is cleared. The parsing functions for the Z data, the header and the non-fiscal totals are
// also called directly, without a page.
class StatusPageTest : public testing::Test {
 protected:
  std::vector<std::string> Marcados(nimbral::PageWidget& pagina) {
    return pagina.findChild<nimbral::QuadroIndicadores*>()->Marcados();
  }

  std::string Campo(nimbral::PageWidget& pagina, const char* nome) {
    return pagina.findChild<QLineEdit*>(QString::fromLatin1(nome))->text().toStdString();
  }

  // Presses whatever buttons the page has, so it suits a page whose one button is the capture, as
  // the printer status page.
  void Captura(nimbral::PageWidget& pagina) {
    for (QPushButton* botao : pagina.findChildren<QPushButton*>()) botao->click();
  }

  // Pages are locals of the test bodies and die before these members. Among themselves the members
  // are built in this order and destroyed in reverse, so moving a line changes both.
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::Application application;
  RecordingWindow window;
  ScriptedLibrary sarvo;
};

// 194 is 128 + 64 + 2, three bits and three boxes. The second reply keeps the 2 and drops the
// paper bits, while the 1 in the next byte adds "Comando não executado". Ticks left over from the
// first capture would show here.
TEST_F(StatusPageTest, PrinterStatusTicksTheBitsOfEachCaptureAnew) {
  sarvo.Answer("Sarvo_VerificaEstadoImpressora", 1, {"6", "194", "0"});  // ST1 0xC2
  auto pagina = AbrePagina("TfrmStatusImp");
  EXPECT_THAT(Marcados(*pagina), ElementsAre("Fim do papel", "Pouco papel", "Cupom Fiscal aberto"));
  sarvo.Answer("Sarvo_VerificaEstadoImpressora", 1, {"6", "2", "1"});  // the paper was changed
  Captura(*pagina);
  EXPECT_THAT(Marcados(*pagina), ElementsAre("Cupom Fiscal aberto", "Comando não executado"));
  EXPECT_THAT(window.lines, ElementsAre("-> Verificando Status Impressora", kSucesso,
                                        "-> Verificando Status Impressora", kSucesso));
}

// The first capture ticks three boxes so that the empty result can only come from the failed one
// clearing them. The error line ends the log; no general failure line follows it.
TEST_F(StatusPageTest, PrinterStatusAfterAFailureHasNoBoxAndNoClosingLine) {
  sarvo.Answer("Sarvo_VerificaEstadoImpressora", 1, {"6", "194", "0"});
  auto pagina = AbrePagina("TfrmStatusImp");
  window.lines.clear();
  sarvo.Answer("Sarvo_VerificaEstadoImpressora", -6);
  Captura(*pagina);
  EXPECT_THAT(Marcados(*pagina), IsEmpty());
  EXPECT_THAT(window.lines,
              ElementsAre("-> Verificando Status Impressora",
                          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação "
                          "desconectado"));
}

TEST_F(StatusPageTest, FiscalStateAndIndicatorWords) {
  sarvo.Answer("Sarvo_StatusEstendidoMFD", 1, {"2"});
  EXPECT_THAT(Marcados(*AbrePagina("TFrmStatusEstadoFiscal")),
              ElementsAre("Comprovante de crédito ou débito"));
  // The library hands the number over as decimal text, "8257". In hex it is 0x2000 + 0x40 + 0x01,
  // which gives the three words expected.
  sarvo.Answer("Sarvo_LeIndicadores", 1, {std::to_string(0x2041)});
  EXPECT_THAT(
      Marcados(*AbrePagina("TfrmStatusLeituraIndicadores")),
      ElementsAre("Equipamento em Intervenção Técnica", "Dia Aberto", "Impressora em linha"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo estado fiscal", kSucesso, "-> Lendo Indicadores", kSucesso));
}

// One failed read does not stop the page: the six reads are tried in turn, each leaving its error
// and its own sub-line, and a single failure line closes the capture.
TEST_F(StatusPageTest, ReceiptStatusWithASilentPrinter) {
  sarvo.Silent();
  auto pagina = AbrePagina("TfrmStatusCupom");
  const std::string erro = "  <- Erro nº: -6 - Impressora desligada";
  EXPECT_THAT(
      window.lines,
      ElementsAre("-> Lendo Status do Cupom", erro, "  -> Falha ao ler o número do caixa!", erro,
                  "  -> Falha ao ler o número do cupom!", erro, "  -> Falha ao ler Data/Hora!",
                  erro, "  -> Falha ao ler o subtotal!", erro, "  -> Falha ao ler o grande total!",
                  erro, "  -> Falha ao ler o número de itens!", kFalha));
  EXPECT_EQ(Campo(*pagina, "edtSubtotal"), "");
}

TEST_F(StatusPageTest, ReceiptStatusShowsWhatTheLibraryReturns) {
  sarvo.Answer("Sarvo_NumeroCaixa", 1, {"0001"});
  sarvo.Answer("Sarvo_NumeroCupom", 1, {"000042"});
  sarvo.Answer("Sarvo_DataHoraUltimoDocumentoMFD", 1, {"050324140709"});
  sarvo.Answer("Sarvo_SubTotal", 1, {"00000000001234"});
  // After a return of 0 the page asks Sarvo_RetornoImpressora for the reason, so that answer is
  // scripted too. The item count read afterwards must still arrive.
  sarvo.Answer("Sarvo_GrandeTotal", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-1", "x"});
  sarvo.Answer("Sarvo_UltimoItemVendido", 1, {"0003"});
  auto pagina = AbrePagina("TfrmStatusCupom");
  EXPECT_EQ(Campo(*pagina, "edtECF"), "0001");
  EXPECT_EQ(Campo(*pagina, "edtNroCupom"), "000042");
  // Date, time and amount as the other pages show them (once "140709" and "00000000001234").
  EXPECT_EQ(Campo(*pagina, "edtData"), "05/03/24");
  EXPECT_EQ(Campo(*pagina, "edtHora"), "14:07:09");
  EXPECT_EQ(Campo(*pagina, "edtSubtotal"), "12,34");
  EXPECT_EQ(Campo(*pagina, "edtGT"), "");
  EXPECT_EQ(Campo(*pagina, "edtQtdeItens"), "0003");
  EXPECT_EQ(window.lines[1], "  -> Número do Caixa lido com sucesso!");
  EXPECT_EQ(window.lines.back(), kFalha);
}

TEST_F(StatusPageTest, ClockAndIdentityGetTheirSeparators) {
  sarvo.Answer("Sarvo_DataHoraImpressora", 1, {"050324", "140709"});
  auto relogio = AbrePagina("TfrmDataHora");
  EXPECT_EQ(Campo(*relogio, "edtData"), "05/03/24");
  EXPECT_EQ(Campo(*relogio, "edtHora"), "14:07:09");
  sarvo.Answer("Sarvo_MarcaModeloTipoImpressoraMFD", 1, {"SARVO", "KYT 1000", "ECF-IF"});
  // The version already has its dots and passes through unchanged; the six-digit date and time of
  // the basic software get theirs here.
  sarvo.Answer("Sarvo_VersaoFirmware", 1, {"01.00.03"});
  sarvo.Answer("Sarvo_DataHoraSoftwareBasico", 1, {"010208", "093000"});
  auto ecf = AbrePagina("TfrmDadosECF");
  EXPECT_EQ(Campo(*ecf, "edtMarca"), "SARVO");
  EXPECT_EQ(Campo(*ecf, "edtVersao"), "01.00.03");
  EXPECT_EQ(Campo(*ecf, "edtDataSoftBasico"), "01/02/08");
  EXPECT_EQ(Campo(*ecf, "edtHoraSoftBasico"), "09:30:00");
  EXPECT_EQ(window.lines.back(), kSucesso);
}

TEST_F(StatusPageTest, NonFiscalTotalsLine) {
  // Fifteen totals of 14 digits without separators, numbered 1 to 15 so that a wrong cut shows.
  std::string totais;
  for (int i = 1; i <= 15; ++i)
    totais += std::string(12, '0') + (i < 10 ? "0" : "") + std::to_string(i);
  const std::string linha =
      nimbral::CNF::LinhaDasVendas(nimbral::Texto1252::DeBytes(totais)).Bytes();
  // Each total takes 17 characters, 14 digits and " , ", and the last one keeps its separator too:
  // 15 * 17 = 255.
  EXPECT_EQ(linha.substr(0, 34), "00000000000001 , 00000000000002 , ");
  EXPECT_EQ(linha.size(), 15u * 17u);
  std::string leitura(889, '0');
  // Both replacements are as long as what they replace, so the reading stays at 889 characters and
  // the offsets, counted from 0, hold: sales start at 405 and the surcharge is at 631.
  leitura.replace(405, 14, "00000000012345");
  leitura.replace(631, 14, "00000000000100");
  sarvo.Answer("Sarvo_VerificaTotalizadoresParciaisMFD", 1, {leitura});
  auto pagina = AbrePagina("TfrmCNF");
  EXPECT_EQ(pagina->findChild<QPlainTextEdit*>("mmVendas")->toPlainText().left(17),
            QStringLiteral("00000000012345 , "));
  EXPECT_EQ(Campo(*pagina, "edtAcrescNF"), "00000000000100");
}

TEST(UltimaReducao, ThirtySevenFieldsTrimmedExtraOnesDroppedFewerFillTheFirstRows) {
  std::string leitura;
  for (int i = 1; i <= 37; ++i) leitura += (i > 1 ? "," : "") + std::to_string(i) + "   ";
  auto campos = [](const std::string& texto) {
    return nimbral::DadosUltimaRedZ::Campos(nimbral::Texto1252::DeBytes(texto));
  };
  // The reading ends at the NUL: with "lixo" still attached, the last field would not be "37".
  std::vector<nimbral::Texto1252> lidos = campos(leitura + '\0' + "lixo");
  ASSERT_EQ(lidos.size(), 37u);
  EXPECT_EQ(lidos.front(), "1");
  EXPECT_EQ(lidos.back(), "37");
  EXPECT_EQ(campos(leitura + ",38,39").size(), 37u);
  EXPECT_THAT(campos("A, B"), ElementsAre(nimbral::Texto1252("A"), nimbral::Texto1252("B")));
  // Keys and fields are paired by position in the grid, so the two counts have to agree.
  EXPECT_EQ(nimbral::DadosUltimaRedZ::Chaves().size(), 37u);
}

TEST_F(StatusPageTest, LastZGridShowsTheFields) {
  std::string leitura = "MZ";
  // Fields 2 to 37 carry their own number, so row 36, counted from 0, must show "37" beside the
  // last key.
  for (int i = 2; i <= 37; ++i) leitura += "," + std::to_string(i) + "  ";
  sarvo.Answer("Sarvo_DadosUltimaReducaoMFD", 1, {leitura});
  auto pagina = AbrePagina("TfrmDadosUltimaRedZ");
  auto* grade = pagina->findChild<QTableWidget*>("grdDadosReducao");
  EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("Modo de redução Z"));
  EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("MZ"));
  EXPECT_EQ(grade->item(36, 0)->text(), QStringLiteral("Data do movimento"));
  EXPECT_EQ(grade->item(36, 1)->text(), QStringLiteral("37"));
}

TEST(Cabecalho, ExpandedAndBoldMarkersAndLineBreaks) {
  // The literal is split after \x1B because E, 0 and 1 are hex digits and would be read into the
  // escape. The text mixes CR LF with bare LF, both of which end a line, and has an empty line
  // that must vanish. "IE" comes after the fourth line kept and is left out.
  const std::string cliche =
      "  \x1B! LOJA\x1B!\x01\r\n\r\nRua \x1B"
      "E1"
      "Sete\x1B"
      "E0"
      "\nPromo!\r\nCNPJ\nIE\n   ";
  std::vector<nimbral::LinhaCabecalho> linhas =
      nimbral::FormataCabecalho(nimbral::Texto1252::DeBytes(cliche));
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0].texto, "LOJA");
  EXPECT_TRUE(linhas[0].expandida);
  EXPECT_EQ(linhas[1].texto, "Rua <n>Sete</n>");
  EXPECT_FALSE(linhas[1].expandida);
  EXPECT_EQ(linhas[2].texto, "Promo!");  // "!" as plain text counts as expanded
  EXPECT_TRUE(linhas[2].expandida);
  EXPECT_EQ(linhas[3].texto, "CNPJ ");
}

TEST_F(StatusPageTest, HeaderPageReadsFiveValuesWithTheirSubLines) {
  sarvo.Answer("Sarvo_ClicheProprietario", 1, {"\x1B! MERCADO\x1B!\x01\r\nRua A"});
  // Just the municipal registration fails. The three reads before the CNPJ and the CNPJ itself
  // report success, even those with no scripted answer, yet one failure is enough for the closing
  // line to be kFalha.
  sarvo.Answer("Sarvo_InscricaoMunicipalMFD", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-1", "sem IM"});
  auto pagina = AbrePagina("TfrmDadosCliche");
  EXPECT_EQ(Campo(*pagina, "edtLinha1"), "MERCADO");
  EXPECT_TRUE(pagina->findChild<QLabel*>("lblExpLinha1")->isEnabled());
  // An expanded line is shown in 10 points and a normal one in 8, so the mark and the font must
  // change together.
  EXPECT_EQ(pagina->findChild<QLineEdit*>("edtLinha1")->font().pointSize(), 10);
  EXPECT_FALSE(pagina->findChild<QLabel*>("lblExpLinha2")->isEnabled());
  EXPECT_EQ(pagina->findChild<QLineEdit*>("edtLinha2")->font().pointSize(), 8);
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo dados do Clichê", "  -> Número do Caixa lido com sucesso!",
                          "  -> Número da Loja lido com sucesso!",
                          "  -> Clichê do proprietário lido com sucesso!",
                          "  -> CNPJ / IE lidos com sucesso!", "  <- Erro nº: -1 - sem IM",
                          "  -> Falha ao ler IM", kFalha));
}

}  // namespace
