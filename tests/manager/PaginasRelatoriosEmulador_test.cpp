// End to end on the emulated printer through the real library and call layer: the reading pages
// (an X reading and a fiscal-memory reading to the serial line shown in the memo, a Z reduction).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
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

// The image as the printer sends it: three-byte bold markers, the printer's code page ("\xE0" is
// its O acute), 48-column lines each followed by a line feed, a condensed line. The memo shows it
// as printed, in a fixed-width font.
TEST_F(PaginasRelatoriosEmuladorTest, XReadingToTheSerialLineShowsTheReportAsPrinted) {
  const std::string linha48 = "TOTAL GERAL:" + std::string(30, ' ') + "123,45";
  {
    auto lock = sarvo.printer.Lock();
    sarvo.printer.Model().SetReportImage("EmiteLeituraX",
                                         "\x1B"
                                         "E1"
                                         "LEITURA DA MEM\xE0RIA\n"
                                         "\x1B"
                                         "E0" +
                                             linha48 + "\n" + std::string(48, '=') + "\n" +
                                             "\x1B"
                                             "!\x01" +
                                             std::string(50, '.') + "\nREDU\x80\xC7O\nFIM");
  }
  const int64_t coo = Inteiro("COO");
  auto pagina = AbrePagina("TFrmLeituraX");
  Controle<nimbral::GrupoOpcoes>(*pagina, "rgDestino")->Botao(1)->click();
  Executa(*pagina, "Button1");
  EXPECT_EQ(Memo(*pagina), "LEITURA DA MEMÓRIA\n" + linha48 + "\n" + std::string(48, '=') + "\n" +
                               std::string(50, '.') + "\nREDUÇÃO\nFIM");
  EXPECT_EQ(Inteiro("COO"), coo) << "nothing printed";
  const auto* memo = Controle<QPlainTextEdit>(*pagina, "Memo1");
  EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
  EXPECT_GE(memo->minimumWidth(),
            memo->fontMetrics().horizontalAdvance(QString(48, QLatin1Char('M'))));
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
