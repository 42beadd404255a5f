/*
 * Prints the detail memory whole or for a range, after a question. The page keeps two input pairs,
 * edits and date pickers, on the same rows, and ModoMudou decides which pair is shown and enabled
 * for the chosen mode. A click on "Imprimir" takes the range from the pair that fits the mode and
 * passes it as text to Imprime, which asks, then sends it.
 */
#include "manager/pages/programacao/UImprimeMFD.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/Formulario.h"
#include "platform/Clock.h"

namespace nimbral {

bool ImprimeMFD::Imprime(Modo modo, const std::string& inicio, const std::string& fim) {
  if (!Confirma("Você tem certeza que deseja imprimir a Leitura da Memória Fiscal?",
                "Confirmação!")) {
    return false;
  }
  // In Completa both range texts go out empty whatever the caller passed, because the disabled
  // edits may still hold a range typed earlier for another mode.
  const bool completa = modo == Completa;
  return Executa("-> Imprimindo Memória Fita Detalhe", [&] {
    return ECF_EmiteLeituraFitaDetalhe(Texto1252::DeUtf8(completa ? "" : inicio),
                                       Texto1252::DeUtf8(completa ? "" : fim), modo);
  });
}

TfrmImprimeMFD::TfrmImprimeMFD()
    : PageWidget("TfrmImprimeMFD", QStringLiteral("Imprime Memória Fita Detalhe"), 17) {
  Formulario f(this);
  rgTipo_ =
      f.Opcoes("rgTipo", QStringLiteral("Tipo de leitura"),
               {QStringLiteral("Completa"), QStringLiteral("Por Data"), QStringLiteral("Por COO")});
  // Puts an edit and a picker on one row with equal stretch, so whichever is visible fills it. The
  // members are taken by reference to the pointer, which is how the calls below set them.
  auto faixa = [&](const char* edit, const char* data, const QString& rotulo, QLineEdit*& campo,
                   CampoData*& picker) {
    campo = new QLineEdit(this);
    campo->setObjectName(QString::fromLatin1(edit));
    picker = new CampoData(this);
    picker->setObjectName(QString::fromLatin1(data));
    picker->setAccessibleName(QString(rotulo).remove(QLatin1Char(':')));
    picker->hide();
    auto* linha = new QHBoxLayout;
    linha->addWidget(campo, 1);
    linha->addWidget(picker, 1);
    f.Linha(rotulo, linha);
  };
  faixa("edtInicial", "dtpInicial", QStringLiteral("Data/COO Inicial:"), edtInicial_, dtpInicial_);
  faixa("edtFinal", "dtpFinal", QStringLiteral("Data/COO Final:"), edtFinal_, dtpFinal_);
  f.Nota("lblObs", QStringLiteral("Obs.: É possível imprimir somente duas Leituras da Memória "
                                  "Fiscal por Intervenção Técnica."));
  QPushButton* imprimir = f.Botao("btnImprimir", QStringLiteral("Imprimir"));
  connect(rgTipo_, &GrupoOpcoes::mudou, this, &TfrmImprimeMFD::ModoMudou);
  connect(imprimir, &QPushButton::clicked, this, &TfrmImprimeMFD::btnImprimirClick);
  rgTipo_->DefineIndice(ImprimeMFD::Completa);
  // Called directly so that the controls fit the mode even if setting the index did not emit
  // mudou.
  ModoMudou(ImprimeMFD::Completa);
}

// Both pickers start on today by the platform clock, which gives a one-day range, and the focus
// goes to the selected mode.
void TfrmImprimeMFD::Abre() {
  const platform::LocalTime hoje = platform::ToLocalTime(platform::CurrentClock().WallNow());
  dtpInicial_->setDate(QDate(hoje.year, hoje.month, hoje.day));
  dtpFinal_->setDate(dtpInicial_->date());
  rgTipo_->Botao(rgTipo_->Indice())->setFocus();
}

void TfrmImprimeMFD::ModoMudou(int modo) {
  const bool porData = modo == ImprimeMFD::PorData;
  const bool porCOO = modo == ImprimeMFD::PorCOO;
  for (CampoData* picker : {dtpInicial_, dtpFinal_}) {
    picker->setVisible(porData);
    picker->setEnabled(porData);
  }
  for (QLineEdit* edit : {edtInicial_, edtFinal_}) {
    edit->setVisible(!porData);
    // Completa shows the edits greyed out, so the rows keep a field although no range applies;
    // PorCOO enables them.
    edit->setEnabled(porCOO);
  }
  if (porData) setTabOrder(dtpInicial_, dtpFinal_);
  if (porCOO) setTabOrder(edtInicial_, edtFinal_);
}

void TfrmImprimeMFD::btnImprimirClick() {
  const auto modo = static_cast<ImprimeMFD::Modo>(rgTipo_->Indice());
  if (modo == ImprimeMFD::PorData) {
    // The second date is checked after the first one passes, so one click reports one missing date
    // at most. The edits of the other modes go to Imprime without such a check.
    if (!DataPreenchida(dtpInicial_, QStringLiteral("Data/COO Inicial")) ||
        !DataPreenchida(dtpFinal_, QStringLiteral("Data/COO Final"))) {
      return;
    }
    logica_.Imprime(modo, dtpInicial_->text().toStdString(), dtpFinal_->text().toStdString());
  } else {
    logica_.Imprime(modo, edtInicial_->text().toStdString(), edtFinal_->text().toStdString());
  }
}

}  // namespace nimbral
