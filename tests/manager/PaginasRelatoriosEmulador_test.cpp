// End to end on the emulated printer through the real library and call layer: the reading pages
// (an X reading and a fiscal-memory reading to the serial line shown in the memo, a Z reduction).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::Controle;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::HasSubstr;

class PaginasRelatoriosEmuladorTest : public manager_testing::PaginaNoEmuladorTest {
 protected:
  void Executa(nimbral::PageWidget& pagina, const char* botao) {
    manager_testing::ExecutaComSucesso(window, pagina, botao);
  }

  std::string Memo(nimbral::PageWidget& pagina) {
    return manager_testing::Memo(pagina).toStdString();
  }
};

TEST_F(PaginasRelatoriosEmuladorTest, XReadingToTheSerialLineShowsTheReportInTheMemo) {
  {
    auto lock = sarvo.printer.Lock();
    sarvo.printer.Model().SetReportImage("EmiteLeituraX",
                                         "LEITURA X\n\x1B"
                                         "E" +
                                             std::string(50, '=') + "\nFIM");
  }
  const int64_t coo = Inteiro("COO");
  auto pagina = AbrePagina("TFrmLeituraX");
  Controle<nimbral::GrupoOpcoes>(*pagina, "rgDestino")->Botao(1)->click();
  Executa(*pagina, "Button1");
  EXPECT_EQ(Memo(*pagina), "LEITURA X\n" + std::string(48, '=') + "\n==\nFIM");
  EXPECT_EQ(Inteiro("COO"), coo) << "nothing printed";
}

TEST_F(PaginasRelatoriosEmuladorTest, AZReductionThenTheFiscalMemoryByZToTheSerialLine) {
  const int64_t crz = Inteiro("CRZ");
  auto z = AbrePagina("TfrmReducaoZ");
  EXPECT_TRUE(Controle<QCheckBox>(*z, "chkAlteraHora")->isChecked());
  Executa(*z, "Button1");
  EXPECT_EQ(Inteiro("CRZ"), crz + 1);

  auto mf = AbrePagina("TfrmLeituraMFMFD");
  Controle<nimbral::GrupoOpcoes>(*mf, "rgTipo")->Botao(1)->click();
  Controle<nimbral::GrupoOpcoes>(*mf, "rgDestino")->Botao(1)->click();
  const QString numero = QString::number(crz + 1);
  Controle<QLineEdit>(*mf, "edtInicial")->setText(numero);
  Controle<QLineEdit>(*mf, "edtFinal")->setText(numero);
  Executa(*mf, "Button1");
  EXPECT_EQ(window.lines.back(), "-> Operação executada com Sucesso!");
  EXPECT_THAT(Memo(*mf), HasSubstr("SIMPLIFICADA"));
  // The Z's line: its number in four digits, then a blank.
  EXPECT_THAT(Memo(*mf), HasSubstr(QString("%1 ").arg(crz + 1, 4, 10, QChar('0')).toStdString()));
  EXPECT_THAT(Memo(*mf), testing::Not(HasSubstr("NENHUMA REDU")));
}

}  // namespace
