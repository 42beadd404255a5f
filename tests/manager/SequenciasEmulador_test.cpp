// End to end on the emulated printer through the real library and call layer: a saved sequence
// (open a coupon, sell, pay, close, read the coupon number) opened on the page and run twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/USeqComandos1.h"
#include "platform/Folders.h"
#include "support/HostFolder.h"

namespace {

using testing::HasSubstr;

using manager_testing::kSucesso;

// Runs one saved sequence from file to printer and back. The catalogue and the .seq file must be
// on disk before Abre, which fills the page's lists. The window recorder then has to hold exactly
// the lines of two passes, and the coupon numbers in them are checked against the counter the
// emulator ends with.
TEST(SequenciasEmuladorTest, ASavedCouponSequenceRunsTwiceOnThePrinter) {
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::LibraryOnEmulator sarvo{host};
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  ASSERT_TRUE(nimbral::GravaCatalogo(platform::HostProgramFolder()));
  // Each line ends in its parameter count, so VendeItem with nine name:type:value groups ends in
  // 9. The two texts starting with !!! are markers: the first stands for an input left unfilled,
  // the second for an output.
  host.Write("host/Sequencias/cupom.seq",
             "Sarvo_AbreCupom(CpfCnpj:string:!!!ParametroNaoPreenchido;);1\r\n"
             "Sarvo_VendeItem(Codigo:string:1;Descricao:string:Arroz;Aliquota:string:FF;"
             "TipoQuantidade:string:I;Quantidade:string:1;CasasDecimais:integer:2;"
             "ValorUnitario:string:1000;TipoDesconto:string:%;Desconto:string:0000;);9\r\n"
             "Sarvo_IniciaFechamentoCupom(AcrescimoDesconto:string:A;Tipo:string:%;"
             "Valor:string:0000;);3\r\n"
             "Sarvo_EfetuaFormaPagamento(Forma:string:Dinheiro;Valor:string:2000;);2\r\n"
             "Sarvo_TerminaFechamentoCupom(Mensagem:string:Obrigado;);1\r\n"
             "Sarvo_NumeroCupom(var Numero:string:!!!Variável de retorno de dados;);1\r\n");

  nimbral::TfrmSeqComandos pagina;
  pagina.show();
  pagina.Abre();
  auto* salvas = pagina.findChild<QListWidget*>("List_SequenciasSalvas");
  ASSERT_EQ(salvas->count(), 1);
  salvas->setCurrentRow(0);
  pagina.findChild<QPushButton*>("btAbrirSequencia")->click();
  ASSERT_EQ(pagina.findChild<QListWidget*>("ListSequenciaAtual")->count(), 6);
  pagina.findChild<QLineEdit*>("edtNumExecucoes")->setText("2");
  // Drops what opening the page and the file may have logged, because the comparison below is for
  // the whole list.
  janela.lines.clear();
  pagina.findChild<QPushButton*>("btExecutarSequencia")->click();

  int64_t coo = 0;
  {
    // The model is read under the printer's lock, held only for this block.
    auto lock = sarvo.printer.Lock();
    coo = sarvo.printer.Model().Integer("COO").value_or(-1);
  }
  char segundo[16], primeiro[16];
  std::snprintf(segundo, sizeof segundo, "%06lld", static_cast<long long>(coo));
  // Each pass opens one coupon, so the first pass must have returned one less than the final
  // counter: 8 gives "000007" and then "000008".
  std::snprintf(primeiro, sizeof primeiro, "%06lld", static_cast<long long>(coo - 1));
  std::vector<std::string> esperadas;
  for (const char* numero : {primeiro, segundo}) {
    for (const char* comando : {"Sarvo_AbreCupom", "Sarvo_VendeItem", "Sarvo_IniciaFechamentoCupom",
                                "Sarvo_EfetuaFormaPagamento", "Sarvo_TerminaFechamentoCupom"}) {
      esperadas.push_back("-> Executando " + std::string(comando));
      esperadas.push_back(kSucesso);
    }
    // Kept out of the inner loop because only this command has an output, which follows the
    // success text on the same line.
    esperadas.push_back("-> Executando Sarvo_NumeroCupom");
    esperadas.push_back(kSucesso + " Retorno: " + numero);
  }
  EXPECT_EQ(janela.lines, esperadas);
  EXPECT_THAT(janela.errors, testing::IsEmpty());

  const std::string log = host.Read("cwd/logDLL-20240305.txt");
  EXPECT_THAT(log, HasSubstr(manager_testing::Record("Sarvo_NumeroCupom(strRetorno);", 1,
                                                     std::string("strRetorno=") + segundo)));
  // The integer parameter, CasasDecimais, is logged without quotes, and the eight texts with them.
  EXPECT_THAT(log, HasSubstr("Sarvo_VendeItem(\"1\",\"Arroz\",\"FF\",\"I\",\"1\",2,\"1000\",\"%\","
                             "\"0000\");"));
}

}  // namespace
