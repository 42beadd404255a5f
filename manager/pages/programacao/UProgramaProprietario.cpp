/*
 * Reads and programs the owner's registration data, and opens the portal page with the approval
 * documents. A capture fills the fields and locks those the printer already holds, leaving the
 * empty ones open for typing. The CNPJ is checked twice through ValidaCNPJ, on leaving its field
 * and again in Salva before anything is sent. The warning label beside the field also serves as
 * the memory of the last check, which btnSalvarClick reads and then updates.
 */
#include "manager/pages/programacao/UProgramaProprietario.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/programacao/CampoCNPJ.h"
#include "manager/pages/programacao/Identidade.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace nimbral {

bool ProgramaProprietario::LeDadosProprietario(Dados& d) {
  // Cleared first, then filled call by call, so a failure keeps what came before it. If the
  // municipal registration fails, cnpj and ie are filled while im and serie are empty.
  d = {};
  return Operacao("-> Obtendo dados do proprietário ...", [&] {
    Texto1252 cnpj = Texto1252::Brancos(18), ie = Texto1252::Brancos(20),
              im = Texto1252::Brancos(20), serie = Texto1252::Brancos(20);
    if (!Verifica(ECF_CGC_IE(cnpj, ie))) return false;
    d.cnpj = Lido(cnpj);
    d.ie = Lido(ie);
    if (!Verifica(ECF_InscricaoMunicipalMFD(im))) return false;
    d.im = Lido(im);
    if (!Verifica(ECF_NumeroSerie(serie))) return false;
    d.serie = Lido(serie);
    return true;
  });
}

bool ProgramaProprietario::ValidaCNPJ(const std::string& cnpj) {
  if (CNPJAceito(cnpj)) return true;
  Avisa("CNPJ Inválido. Por favor, entre com um CNPJ válido", "Atenção!");
  return false;
}

bool ProgramaProprietario::Salva(const std::string& cnpj, const std::string& ie,
                                 const std::string& im, const std::string& senha,
                                 bool& cnpjInvalido) {
  // The municipal registration may be empty; the other three may not. This test and the question
  // come before cnpjInvalido is written, so both early returns leave the caller's value alone.
  if (cnpj.empty() || ie.empty() || senha.empty()) {
    Avisa(
        "Os campos CNPJ, Inscrição Estadual e Senha são obrigatórios, por favor os preencha "
        "antes de continuar.",
        "Atenção!");
    return false;
  }
  if (!Confirma(PerguntaProprietario(cnpj, ie, im), "Confirmação!")) return false;
  return Operacao("-> Programando proprietário ...", [&] {
    // The check runs inside the operation, after the user has agreed. An invalid CNPJ sends
    // nothing to the printer, and Verifica then receives the initial 0.
    cnpjInvalido = !ValidaCNPJ(cnpj);
    int32_t resultado = 0;
    if (!cnpjInvalido) {
      resultado = ECF_DefineProprietario(Texto1252::DeUtf8(cnpj), Texto1252::DeUtf8(ie),
                                         Texto1252::DeUtf8(im), Texto1252::DeUtf8(senha));
    }
    return Verifica(resultado);
  });
}

void ObtemDocsHomologacao() {
  platform::IniFile ini(platform::JoinPath(platform::HostProgramFolder(), "SARVO.INI"));
  // The setting is stored as Windows-1252 and has to become UTF-8 before the address is built. A
  // missing key reads as an empty host, which gives an empty address.
  const QUrl endereco(QString::fromStdString(
      EnderecoHomologacao(platform::Cp1252ToUtf8(ini.ReadString("Nimbral", "HostPortal", "")))));
  // An empty QUrl is not valid, so a missing host ends here with the message. A setting that names
  // another scheme, such as "file", ends here too and is not handed to the desktop.
  if (!endereco.isValid() || (endereco.scheme() != "https" && endereco.scheme() != "http")) {
    PageLogic::Informa(
        "O endereço do portal de homologação não está configurado: informe o servidor em "
        "HostPortal, na seção [Nimbral] do SARVO.INI.");
    return;
  }
  QDesktopServices::openUrl(endereco);
}

TfrmProgramaProprietario::TfrmProgramaProprietario()
    : PageWidget("TfrmProgramaProprietario", QStringLiteral("Programa dados do Proprietário"), 12) {
  Formulario f(this);
  edtCNPJ_ = new CampoCNPJ(this);
  edtCNPJ_->setObjectName(QStringLiteral("edtCNPJ"));
  lblCNPJInvalido_ = new QLabel(QStringLiteral("CNPJ Inválido"), this);
  lblCNPJInvalido_->setObjectName(QStringLiteral("lblCNPJInvalido"));
  f.Linha(QStringLiteral("CNPJ:"), ComAviso(edtCNPJ_, lblCNPJInvalido_));
  lblCNPJInvalido_->hide();
  edtIE_ = f.Texto("edtIE", QStringLiteral("Inscrição Estadual:"), 20);
  edtIM_ = f.Texto("edtIM", QStringLiteral("Incrição Municipal:"), 20);
  edtSenha_ = f.Texto("edtSenha", QStringLiteral("Senha:"));
  edtSenha_->setEchoMode(QLineEdit::Password);
  edtNumSerie_ = f.Mostrador("edtNumSerie", QStringLiteral("Numero de Série:    "));
  f.Nota("lblObs", QStringLiteral("Obs.: Os dados do proprietário só serão exibidos no cupom após "
                                  "a saída de Intervenção Técnica."));
  QPushButton* salvar = f.Botao("btnSalvar", QStringLiteral("Salvar"));
  btnCapturar_ = f.Botao("btnCapturar", QStringLiteral("Capturar"));
  QPushButton* docs = f.Botao("btnObterDocs", QStringLiteral("Obter docs. de Homologação"));
  // On leaving the field the label is set before Recusa is called, and both follow the same
  // result.
  connect(edtCNPJ_, &CampoCNPJ::saiu, this, [this] {
    const bool valido = ProgramaProprietario::ValidaCNPJ(edtCNPJ_->text().toStdString());
    MostraCNPJValido(valido);
    if (!valido) edtCNPJ_->Recusa();
  });
  connect(salvar, &QPushButton::clicked, this, &TfrmProgramaProprietario::btnSalvarClick);
  connect(btnCapturar_, &QPushButton::clicked, this, &TfrmProgramaProprietario::btnCapturarClick);
  connect(docs, &QPushButton::clicked, this, [] { ObtemDocsHomologacao(); });
}

// The field loses the focus while the page's children are destroyed: the check must not run.
TfrmProgramaProprietario::~TfrmProgramaProprietario() {
  // The children are destroyed by the QWidget destructor, which runs after this body, so the
  // connections are gone by then. The null signal and slot drop every connection from the field to
  // the page.
  disconnect(edtCNPJ_, nullptr, this, nullptr);
}

void TfrmProgramaProprietario::Abre() {
  btnCapturar_->setFocus();
  btnCapturarClick();
}

void TfrmProgramaProprietario::btnCapturarClick() {
  ProgramaProprietario::Dados d;
  // The result is not needed: after a failure d still holds the values read so far, and the rest
  // are empty.
  logica_.LeDadosProprietario(d);
  auto mostra = [](QLineEdit* campo, const std::string& valor) {
    campo->setText(QString::fromStdString(valor));
    // A value the printer returned is shown locked; an empty one leaves its field open.
    campo->setEnabled(valor.empty());
  };
  mostra(edtCNPJ_, d.cnpj);
  mostra(edtIE_, d.ie);
  mostra(edtIM_, d.im);
  edtNumSerie_->setText(QString::fromStdString(d.serie));
  // The password depends on the municipal registration alone. With CNPJ and IE read but no im, it
  // stays open so that im can still be added.
  edtSenha_->setEnabled(d.im.empty());
}

void TfrmProgramaProprietario::btnSalvarClick() {
  // Salva may return before it checks the CNPJ, so the flag starts from the label and an early
  // return leaves the warning unchanged. isHidden gives the label's own state, while isVisible
  // would also be false when a parent is not shown.
  bool invalido = !lblCNPJInvalido_->isHidden();
  logica_.Salva(edtCNPJ_->text().toStdString(), edtIE_->text().toStdString(),
                edtIM_->text().toStdString(), edtSenha_->text().toStdString(), invalido);
  MostraCNPJValido(!invalido);
}

void TfrmProgramaProprietario::MostraCNPJValido(bool valido) {
  lblCNPJInvalido_->setVisible(!valido);
}

}  // namespace nimbral
