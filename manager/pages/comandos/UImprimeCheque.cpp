/*
 * Prints one cheque from what is typed on the page. The bank list is a live view of the local
 * cheque query, so the row chosen there is also the row from which the bank number is read. On a
 * click the amount is normalised, the fields are converted to cp1252 and gathered in a Cheque, and
 * ImprimeCheque hands it to the library.
 */
#include "manager/pages/comandos/UImprimeCheque.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "manager/calls/ECF.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool ImprimeCheque::Imprime(const Cheque& cheque) {
  const Texto1252 banco = Texto1252::DeUtf8(TextoBanco(cheque.banco).toStdString());
  // The lambda captures by reference, so banco and cheque must outlive the call that runs it.
  return Executa("-> Imprimindo Cheque", [&] {
    return ECF_ImprimeChequeMFD(banco, cheque.valor, cheque.favorecido, cheque.cidade, cheque.data,
                                cheque.mensagem, "0", "0");
  });
}

TfrmImprimeCheque::TfrmImprimeCheque()
    : PageWidget("TfrmImprimeCheque", QStringLiteral("Imprime Cheque"), 73) {
  Formulario f(this);
  edtdbNumBanco_ = f.Lista("edtdbNumBanco", QStringLiteral("Banco:"));
  QSqlQueryModel* cheques = dmQuadrel().ibListaCheques();
  edtdbNumBanco_->setModel(cheques);
  // The column is looked up by name, so the order of the query's columns does not matter here.
  edtdbNumBanco_->setModelColumn(cheques->record().indexOf(QStringLiteral("NOME_BANCO")));
  edtValor_ = f.Valor("edtValor", QStringLiteral("Valor:"), 15);
  connect(edtValor_, &QLineEdit::editingFinished, this, &TfrmImprimeCheque::FormataValor);
  edtFavorecido_ = f.Texto("edtFavorecido", QStringLiteral("Favorecido:"), 45);
  edtCidade_ = f.Texto("edtCidade", QStringLiteral("Cidade:"), 27);
  dtpData_ = f.Data("dtpData", QStringLiteral("Data:"));
  mmMensagem_ = f.Memo("mmMensagem", QStringLiteral("Mensagem:"), 120);
  f.Dica("DicaCheques", QStringLiteral("O arquivo cheques.ini já deve estar gerado."));
  btnImprimir_ = f.Botao("btnImprimir", QStringLiteral("Imprimir"));
  connect(btnImprimir_, &QPushButton::clicked, this, &TfrmImprimeCheque::btnImprimirClick);
  // A reloaded query resets the model, and the button then follows the new row count; the direct
  // call below covers the rows already there.
  connect(cheques, &QAbstractItemModel::modelReset, this, &TfrmImprimeCheque::HabilitaImprimir);
  HabilitaImprimir();
}

void TfrmImprimeCheque::Abre() {
  dtpData_->setText(QString::fromStdString(
      FormataData(platform::ToLocalTime(platform::CurrentClock().WallNow()))));
  edtdbNumBanco_->setFocus();
}

void TfrmImprimeCheque::HabilitaImprimir() {
  btnImprimir_->setEnabled(edtdbNumBanco_->count() > 0);
}

void TfrmImprimeCheque::FormataValor() {
  // Goes through whole cents: "150" becomes 15000 and comes back as "150,00".
  if (auto centavos = ValorEmCentavos(edtValor_->text().toStdString())) {
    edtValor_->setText(QString::fromStdString(CentavosComoTexto(*centavos)));
  }
}

void TfrmImprimeCheque::btnImprimirClick() {
  const int linha = edtdbNumBanco_->currentIndex();
  // currentIndex is -1 when no bank is chosen, and the date is tested only once a bank is.
  if (linha < 0 || !DataPreenchida(dtpData_, QStringLiteral("Data"))) return;
  // Repeated here so that the amount sent is formatted even if editingFinished has not fired since
  // the last typing.
  FormataValor();
  ImprimeCheque::Cheque cheque;
  // The list shows NOME_BANCO but the call needs NUM_BANCO, taken from the same row of the shared
  // model.
  cheque.banco =
      dmQuadrel().ibListaCheques()->record(linha).value(QStringLiteral("NUM_BANCO")).toInt();
  cheque.valor = Cp1252(edtValor_);
  cheque.favorecido = Cp1252(edtFavorecido_);
  cheque.cidade = Cp1252(edtCidade_);
  cheque.data = Cp1252(dtpData_);
  cheque.mensagem = Cp1252(mmMensagem_->toPlainText());
  logica_.Imprime(cheque);
}

}  // namespace nimbral
