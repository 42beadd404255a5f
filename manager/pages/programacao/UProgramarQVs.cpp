/*
 * Reads the owner's data and the two serial numbers from the printer, lets the user complete them,
 * and sends the sealing data in a single ECF_IniciaFitaDetalhe call. ProgramaLacracao borrows the
 * owner's reading and the CNPJ check from ProgramaProprietario and adds the MFD serial.
 * TfrmProgramarQVs reads everything on opening and again on request, then hands the field texts to
 * Salva. The CNPJ is checked both when its field is left and before sending, and the notice beside
 * the field shows the latest outcome.
 */
#include "manager/pages/programacao/UProgramarQVs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/programacao/CampoCNPJ.h"
#include "manager/pages/programacao/Identidade.h"

namespace nimbral {

void ProgramaLacracao::Le(Dados& d) {
  // The result is not looked at, so the MFD serial is still read after the owner's reading has
  // failed part way.
  proprietario_.LeDadosProprietario(d.proprietario);
  // Cleared so that a failed read leaves an empty serial, which Salva then refuses as a missing
  // field.
  d.serieMFD.clear();
  Operacao("-> Lendo número de série da MFD ...", [&] {
    Texto1252 serie = Texto1252::Brancos(21);
    if (!Verifica(ECF_NumeroSerieMemoriaMFD(serie))) return false;
    d.serieMFD = Lido(serie);
    return true;
  });
}

bool ProgramaLacracao::Salva(const std::string& serieMFD, const std::string& cnpj,
                             const std::string& ie, const std::string& im, const std::string& senha,
                             bool& cnpjInvalido) {
  // The IM is the one value that may be empty. This return leaves cnpjInvalido as the caller set
  // it, since no check has run.
  if (serieMFD.empty() || cnpj.empty() || ie.empty() || senha.empty()) {
    Avisa(
        "Os campos Número de Série MFD, CNPJ, Inscrição Estadual e Senha são obrigatórios, por "
        "favor os preencha antes de continuar.",
        "Atenção!");
    return false;
  }
  cnpjInvalido = !ProgramaProprietario::ValidaCNPJ(cnpj);
  if (cnpjInvalido) return false;
  // Asked only once the CNPJ has passed, so the user never confirms data that would then be
  // refused. The password is not handed to the question's text.
  if (!Confirma(PerguntaLacracao(serieMFD, cnpj, ie, im), "Confirmação!")) return false;
  return Executa("-> Programando proprietário ...", [&] {
    return ECF_IniciaFitaDetalhe(Texto1252::DeUtf8(serieMFD), Texto1252::DeUtf8(cnpj),
                                 Texto1252::DeUtf8(ie), Texto1252::DeUtf8(im),
                                 Texto1252::DeUtf8(senha));
  });
}

TfrmProgramarQVs::TfrmProgramarQVs()
    : PageWidget("TfrmProgramarQVs", QStringLiteral("Programar QV 820 e QV 830"), 78) {
  Formulario f(this);
  auto* grupo = new QGroupBox(QStringLiteral("Dados de Lacração"), this);
  grupo->setObjectName(QStringLiteral("gbLacracao"));
  auto* campos = new QFormLayout(grupo);
  auto campo = [&](const char* nome, const QString& rotulo) {
    auto* edit = new QLineEdit(grupo);
    edit->setObjectName(QString::fromLatin1(nome));
    campos->addRow(rotulo, edit);
    return edit;
  };
  edtNumSerieECF_ = campo("edtNumSerieECF", QStringLiteral("Nº de Série ECF:"));
  edtNumSerieECF_->setReadOnly(true);
  edtNumSerieMFD_ = campo("edtNumSerieMFD", QStringLiteral("Nº de Série MFD:"));
  // Salva requires this serial and the user cannot type it, so nothing can be sent until a reading
  // has filled it.
  edtNumSerieMFD_->setReadOnly(true);
  edtCNPJ_ = new CampoCNPJ(grupo);
  edtCNPJ_->setObjectName(QStringLiteral("edtCNPJ"));
  lblCNPJInvalido_ = new QLabel(QStringLiteral("CNPJ Inválido"), grupo);
  lblCNPJInvalido_->setObjectName(QStringLiteral("lblCNPJInvalido"));
  campos->addRow(QStringLiteral("CNPJ:"), ComAviso(edtCNPJ_, lblCNPJInvalido_));
  lblCNPJInvalido_->hide();
  edtIE_ = campo("edtIE", QStringLiteral("Inscrição Estadual:"));
  // QLineEdit cuts text set by the program as well as typed text, so a longer value read from the
  // printer would show only its first 20 characters.
  edtIE_->setMaxLength(20);
  edtIM_ = campo("edtIM", QStringLiteral("Inscrição Municipal:"));
  edtIM_->setMaxLength(20);
  edtSenha_ = campo("edtSenha", QStringLiteral("Senha:"));
  edtSenha_->setEchoMode(QLineEdit::Password);
  f.Linha(QString(), grupo);
  f.Nota("lblObs", QStringLiteral("Obs.: Os dados do proprietário só serão exibidos no cupom após "
                                  "a saída de Intervenção Técnica."));
  QPushButton* salvar = f.Botao("btnSalvarQV", QStringLiteral("Salvar"));
  btnCapturar_ = f.Botao("btnCapturarQV", QStringLiteral("Capturar"));
  QPushButton* docs = f.Botao("btnObterDocs", QStringLiteral("Obter docs. de Homologação"));
  // Runs when the CNPJ field reports that it was left; the same check decides the notice and
  // whether the field refuses the value.
  connect(edtCNPJ_, &CampoCNPJ::saiu, this, [this] {
    const bool valido = ProgramaProprietario::ValidaCNPJ(edtCNPJ_->text().toStdString());
    lblCNPJInvalido_->setVisible(!valido);
    if (!valido) edtCNPJ_->Recusa();
  });
  connect(salvar, &QPushButton::clicked, this, &TfrmProgramarQVs::btnSalvarQVClick);
  connect(btnCapturar_, &QPushButton::clicked, this, &TfrmProgramarQVs::btnCapturarQVClick);
  connect(docs, &QPushButton::clicked, this, [] { ObtemDocsHomologacao(); });
}

// The field loses the focus while the page's children are destroyed: the check must not run.
TfrmProgramarQVs::~TfrmProgramarQVs() {
  // The null signal and slot match every connection from the field to the page, including the
  // lambda, which has the page as its context. It has to happen here, because the children are
  // destroyed only after this body, in the base class.
  disconnect(edtCNPJ_, nullptr, this, nullptr);
}

void TfrmProgramarQVs::Abre() {
  btnCapturar_->setFocus();
  btnCapturarQVClick();
}

void TfrmProgramarQVs::btnCapturarQVClick() {
  // Starts empty on each click, so a value that cannot be read now blanks its field instead of
  // leaving an older one there. The password is not touched.
  ProgramaLacracao::Dados d;
  logica_.Le(d);
  edtNumSerieECF_->setText(QString::fromStdString(d.proprietario.serie));
  edtCNPJ_->setText(QString::fromStdString(d.proprietario.cnpj));
  edtIE_->setText(QString::fromStdString(d.proprietario.ie));
  edtIM_->setText(QString::fromStdString(d.proprietario.im));
  edtNumSerieMFD_->setText(QString::fromStdString(d.serieMFD));
}

void TfrmProgramarQVs::btnSalvarQVClick() {
  // Starts from what the notice shows, so that a save stopped by a missing field leaves it
  // unchanged. isHidden reports the label's own setting, whereas isVisible would also be false
  // while a parent is hidden.
  bool invalido = !lblCNPJInvalido_->isHidden();
  logica_.Salva(edtNumSerieMFD_->text().toStdString(), edtCNPJ_->text().toStdString(),
                edtIE_->text().toStdString(), edtIM_->text().toStdString(),
                edtSenha_->text().toStdString(), invalido);
  lblCNPJInvalido_->setVisible(invalido);
}

}  // namespace nimbral
