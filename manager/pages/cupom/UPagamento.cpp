/*
 * Takes payments against a coupon while keeping the amount still owed in whole cents. Opening the
 * page reads the printer's subtotal into restante_, and a payment the printer accepts is
 * subtracted from it. The label is refreshed after either step succeeds and otherwise keeps its
 * text.
 */
#include "manager/pages/cupom/UPagamento.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool Pagamento::LeSubtotal() {
  return Operacao("-> Lendo Subtotal", [this] {
    Texto1252 subtotal;
    if (!Verifica(ECF_SubTotal(subtotal))) return false;
    std::optional<int64_t> centavos = LeCentavos(subtotal.Bytes());
    if (!centavos) return false;
    restante_ = centavos;
    return true;
  });
}

bool Pagamento::Paga(const Texto1252& meio, const Texto1252& valor) {
  if (Recusou()) return false;
  // Parsed before Operacao starts, so a mistyped value ends in the hint and reaches neither the
  // printer nor restante_.
  std::optional<int64_t> centavos = ValorEmCentavos(valor.Bytes());
  if (!centavos) {
    Informa(kDica);
    return false;
  }
  return Operacao("-> Efetuando Pagamento", [&] {
    if (!Verifica(ECF_EfetuaFormaPagamento(meio, Texto1252::DeUtf8(CentavosComoTexto(*centavos)))))
      return false;
    // Reached once the printer has accepted the payment. With 50,00 left, paying 12,50 gives 5000
    // - 1250 = 3750. With no subtotal read the count starts at 0, so the same payment gives -1250.
    restante_ = restante_.value_or(0) - *centavos;
    return true;
  });
}

TfrmPagamento::TfrmPagamento() : PageWidget("TfrmPagamento", QStringLiteral("Pagamento")) {
  Formulario f(this);
  edtCodMeio_ = f.Texto("edtCodMeio", QStringLiteral("Cod. / Nome Meio Pagamento:"), 30);
  edtValor_ = f.Valor("edtValor", QStringLiteral("Valor Pagamento:"));
  f.Nota("lblDica", QString::fromUtf8(Pagamento::kDica));
  auto* grupo = new QGroupBox(QStringLiteral("Valor a ser pago"), this);
  grupo->setObjectName(QStringLiteral("grpValorCupom"));
  auto* coluna = new QVBoxLayout(grupo);
  edtValorCupom_ = new QLabel(grupo);
  edtValorCupom_->setObjectName(QStringLiteral("edtValorCupom"));
  edtValorCupom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  coluna->addWidget(edtValorCupom_);
  f.Bloco(grupo);
  btnConectar_ = f.Botao("btnConectar", QStringLiteral("&OK"));
  connect(btnConectar_, &QPushButton::clicked, this, &TfrmPagamento::btnConectarClick);
}

void TfrmPagamento::MostraRestante() {
  if (logica_.Restante()) {
    edtValorCupom_->setText(QString::fromStdString(CentavosComoTexto(*logica_.Restante())));
  }
}

void TfrmPagamento::Abre() {
  if (logica_.LeSubtotal()) {
    MostraRestante();
    // Proposes the whole amount due as the payment; after a failed read the edit is left alone.
    edtValor_->setText(edtValorCupom_->text());
  }
  edtCodMeio_->setText(QStringLiteral("-2"));
  btnConectar_->setFocus();
}

void TfrmPagamento::btnConectarClick() {
  if (logica_.Paga(Cp1252(edtCodMeio_), Cp1252(edtValor_))) MostraRestante();
}

}  // namespace nimbral
