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

using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::HasSubstr;

class PaginasRelatoriosEmuladorTest : public testing::Test {
 protected:
  std::unique_ptr<nimbral::PageWidget> Abre(const char* classe) {
    std::unique_ptr<nimbral::PageWidget> pagina(nimbral::ProcuraPagina(classe)());
    pagina->show();
    pagina->Abre();
    return pagina;
  }

  template <class T>
  T* Controle(nimbral::PageWidget& pagina, const char* nome) {
    T* controle = pagina.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
  }

  // Runs the page's button and checks that the action ended in success.
  void Executa(nimbral::PageWidget& pagina, const char* botao) {
    window.lines.clear();
    Controle<QPushButton>(pagina, botao)->click();
    ASSERT_FALSE(window.lines.empty()) << botao;
    EXPECT_THAT(window.lines.back(), testing::EndsWith("Operação executada com Sucesso!"))
        << pagina.objectName().toStdString() << ": " << testing::PrintToString(window.lines);
  }

  std::string Memo(nimbral::PageWidget& pagina) {
    return Controle<QPlainTextEdit>(pagina, "Memo1")->toPlainText().toStdString();
  }

  int64_t Inteiro(const char* registro) {
    auto lock = sarvo.printer.Lock();
    return sarvo.printer.Model().Integer(registro).value_or(-1);
  }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  LibraryOnEmulator sarvo{host};
  manager_testing::Application application;
  RecordingWindow window;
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
  auto pagina = Abre("TFrmLeituraX");
  Controle<nimbral::GrupoOpcoes>(*pagina, "rgDestino")->Botao(1)->click();
  Executa(*pagina, "Button1");
  EXPECT_EQ(Memo(*pagina), "LEITURA X\n" + std::string(48, '=') + "\n==\nFIM");
  EXPECT_EQ(Inteiro("COO"), coo) << "nothing printed";
}

TEST_F(PaginasRelatoriosEmuladorTest, AZReductionThenTheFiscalMemoryByZToTheSerialLine) {
  const int64_t crz = Inteiro("CRZ");
  auto z = Abre("TfrmReducaoZ");
  EXPECT_TRUE(Controle<QCheckBox>(*z, "chkAlteraHora")->isChecked());
  Executa(*z, "Button1");
  EXPECT_EQ(Inteiro("CRZ"), crz + 1);

  auto mf = Abre("TfrmLeituraMFMFD");
  Controle<nimbral::GrupoOpcoes>(*mf, "rgTipo")->Botao(1)->click();
  Controle<nimbral::GrupoOpcoes>(*mf, "rgDestino")->Botao(1)->click();
  const QString numero = QString::number(crz + 1);
  Controle<QLineEdit>(*mf, "edtInicial")->setText(numero);
  Controle<QLineEdit>(*mf, "edtFinal")->setText(numero);
  Executa(*mf, "Button1");
  EXPECT_EQ(window.lines.back(), "-> Operação executada com Sucesso!");
  EXPECT_THAT(Memo(*mf), HasSubstr("SIMPLIFICADA"));
  EXPECT_THAT(Memo(*mf), HasSubstr("CRZ:"));
  EXPECT_THAT(Memo(*mf), testing::Not(HasSubstr("NENHUMA REDU")));
}

}  // namespace
