// The printer search in the real main window (offscreen): the splash on the first show, the
// results in the status box and the status bar, and the search again on a click on the box.
#include "manager/main/BuscaImpressoraJanela.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "manager/ManagerSupport.h"
#include "manager/main/Dialogos.h"
#include "manager/main/Splash.h"
#include "manager/main/TfrmQuadrel.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace nimbral {
namespace {

using manager_testing::kSucesso;

// The real clock, except that the splash's one-second pause passes at once.
class ClockWithoutPauses : public platform::Clock {
 public:
  void SleepFor(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
  std::vector<std::chrono::milliseconds> pauses;
};

// The application of one test, on the offscreen platform.
class Aplicacao {
 public:
  Aplicacao() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    aplicacao_ = std::make_unique<QApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char nome_[32] = "BuscaImpressoraJanela_test";
  char* argv_[2] = {nome_, nullptr};
  std::unique_ptr<QApplication> aplicacao_;
};

class BuscaImpressoraJanelaTest : public testing::Test {
 protected:
  BuscaImpressoraJanelaTest() : BuscaImpressoraJanelaTest(false) {}
  // splashAntes: as the program starts, the splash is drawn before the library is loaded and the
  // window built, and handed to the search.
  explicit BuscaImpressoraJanelaTest(bool splashAntes) {
    platform::SetClock(&clock);
    host.LinkPort("COM1", host.Root() + "/unplugged");  // configured, but not there
    host.LinkPort("COM2", printer.DevicePath());
    host.WriteIni(
        "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=2\r\n");
    std::unique_ptr<TformSplash> splash;
    if (splashAntes) {
      splash = std::make_unique<TformSplash>();
      splash->MostraJa();
      splashVisivelAntesDaJanela = splash->isVisible();
    }
    library = std::make_unique<testing_support::LoadedLibrary>();
    binding = std::make_unique<manager_testing::LoadedBinding>(*library);
    janela = std::make_unique<TfrmQuadrel>(dialogos);
    busca = new BuscaImpressoraJanela(*janela, janela->PortaSelecionada, janela->TimeOutComandos(),
                                      std::move(splash));
  }
  ~BuscaImpressoraJanelaTest() override { platform::SetClock(nullptr); }

  template <class W = QLabel>
  W* Widget(const char* nome) {
    W* widget = janela->findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(widget, nullptr) << nome;
    return widget;
  }
  std::string Texto(const char* nome) { return Widget(nome)->text().toStdString(); }
  // The darkest pixel of the label as drawn: its text's colour, in grey levels.
  int TintaMaisEscura(const char* nome) {
    QImage imagem = Widget(nome)->grab().toImage();
    int escura = 255;
    for (int y = 0; y < imagem.height(); ++y) {
      for (int x = 0; x < imagem.width(); ++x) escura = std::min(escura, qGray(imagem.pixel(x, y)));
    }
    return escura;
  }
  bool Vermelho(const char* nome) {
    return Widget(nome)->palette().color(QPalette::WindowText) == QColor(Qt::red);
  }

  Aplicacao aplicacao;
  testing_support::HostFolder host;
  emulator::Emulator printer;
  ClockWithoutPauses clock;
  manager_testing::QuietDialogs dialogos;
  std::unique_ptr<testing_support::LoadedLibrary> library;
  std::unique_ptr<manager_testing::LoadedBinding> binding;
  std::unique_ptr<TfrmQuadrel> janela;
  BuscaImpressoraJanela* busca;  // owned by the window
  bool splashVisivelAntesDaJanela = false;
};

// The same first show with the splash made by the search or shown before the window was built:
// the search runs once, in the splash, and the splash closes.
class PrimeiraVisitaTest : public BuscaImpressoraJanelaTest,
                           public testing::WithParamInterface<bool> {
 protected:
  PrimeiraVisitaTest() : BuscaImpressoraJanelaTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Splash, PrimeiraVisitaTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "ShownBeforeTheWindow" : "ShownByTheWindow";
                         });

TEST_P(PrimeiraVisitaTest, FirstShowSearchesInTheSplashAndShowsTheResults) {
  EXPECT_EQ(splashVisivelAntesDaJanela, GetParam());
  EXPECT_TRUE(clock.pauses.empty());  // nothing searched before the window's first show
  {
    auto lock = printer.Lock();
    printer.Model().SetIndicator("SensorPoucoPapel", 1);
    printer.Model().SetIndicator("IntervencaoTecnica", 1);
    printer.Model().SetInteger("MFDLivre", 4194304);
    printer.Model().SetInteger("PercentualMFDUtilizada", 4998);
  }
  janela->show();  // returns when the splash has closed

  EXPECT_FALSE(busca->Splash().isVisible());
  EXPECT_EQ(clock.pauses, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(1)}));
  EXPECT_EQ(busca->Splash().Label2->text().toStdString(), "Concluído !");
  EXPECT_EQ(busca->Splash().ProgressBar1->value(), busca->Splash().ProgressBar1->maximum());
  EXPECT_EQ(janela->PortaSelecionada, "COM2");
  EXPECT_EQ(platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Sistema", "Porta", ""),
            "COM2");
  ASSERT_FALSE(janela->LinhasRetorno().empty());
  EXPECT_EQ(janela->LinhasRetorno().back(), kSucesso);

  EXPECT_EQ(Texto("PainelStatus1"), "ACK: 6 ST1: 64 ST2: 0");
  EXPECT_EQ(Texto("SensorPapel"), "Pouco Papel");
  EXPECT_TRUE(Widget("SensorPapel")->isEnabled());
  EXPECT_TRUE(Vermelho("SensorPapel"));
  EXPECT_TRUE(Widget("StatusIntervencao")->isEnabled());
  EXPECT_TRUE(Vermelho("StatusIntervencao"));
  for (const char* apagado : {"ConexaoImpressora", "StatusCupom", "StatusRedZ"}) {
    EXPECT_FALSE(Widget(apagado)->isEnabled()) << apagado;
  }
  EXPECT_EQ(Texto("strStatusMFD"), "Status MFD: Total: 8 MB / Ocupado: 4 MB");
  EXPECT_EQ(Widget<QProgressBar>("StatusMFD")->maximum(), 9999);
  EXPECT_EQ(Widget<QProgressBar>("StatusMFD")->value(), 4998);
}

TEST_F(BuscaImpressoraJanelaTest, StatesThatAreOffAreDrawnGreyedBesideTheLitOnes) {
  janela->show();  // no indicator set: no coupon open, no Z pending, no intervention
  ASSERT_EQ(Texto("SensorPapel"), "Com Papel");
  const int lido = TintaMaisEscura("SensorPapel");
  for (const char* apagado :
       {"ConexaoImpressora", "StatusCupom", "StatusRedZ", "StatusIntervencao"}) {
    EXPECT_GT(TintaMaisEscura(apagado), lido + 40) << apagado;
  }

  {
    auto lock = printer.Lock();
    printer.Model().SetIndicator("IntervencaoTecnica", 1);
  }
  busca->DetectaImpressora();
  EXPECT_LT(TintaMaisEscura("StatusIntervencao"), TintaMaisEscura("StatusCupom") - 40);
}

TEST_F(BuscaImpressoraJanelaTest, ClickOnAStatusLabelSearchesAgainWithoutSplash) {
  janela->show();
  ASSERT_EQ(Texto("SensorPapel"), "Com Papel");
  const std::size_t linhas = janela->LinhasRetorno().size();
  busca->Splash().Label2->setText("antes");
  {
    auto lock = printer.Lock();
    printer.Model().SetIndicator("SemPapel", 1);
  }

  QLabel* rotulo = Widget("StatusCupom");  // disabled: the click goes to the box
  QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(1, 1), rotulo->mapToGlobal(QPointF(1, 1)),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(rotulo, &solta);

  EXPECT_GT(janela->LinhasRetorno().size(), linhas);
  EXPECT_EQ(janela->LinhasRetorno().back(), kSucesso);
  EXPECT_EQ(Texto("SensorPapel"), "Sem Papel");
  EXPECT_EQ(busca->Splash().Label2->text().toStdString(), "antes");
  EXPECT_EQ(clock.pauses.size(), 1u);
}

}  // namespace
}  // namespace nimbral
