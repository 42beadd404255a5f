// "Pagamento": pays part of the coupon with one means; shows what is left to pay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbral {

class EnhEdit;

class Pagamento : public PageLogic {
 public:
  // Reads the subtotal into the remaining amount ("-> Lendo Subtotal"); on failure it stays.
  bool LeSubtotal();
  // Pays valor as typed ("12.5", "12,5", "1.234,50", "10") with the means (cp1252): sends it with
  // a decimal comma and two decimals and, on success, takes it from the remaining amount. A value
  // with more than two decimals or other characters shows the hint and sends nothing.
  bool Paga(const Texto1252& meio, const Texto1252& valor);

  // In cents; nullopt until a subtotal has been read.
  std::optional<int64_t> Restante() const { return restante_; }

  static inline const char* const kDica = "Digitar com 2 casas decimais";

 private:
  std::optional<int64_t> restante_;
};

class TfrmPagamento : public PageWidget {
  Q_OBJECT

 public:
  TfrmPagamento();
  void Abre() override;
  void btnConectarClick();

 private:
  void MostraRestante();

  Pagamento logica_;
  QLineEdit* edtCodMeio_;
  EnhEdit* edtValor_;
  QLabel* edtValorCupom_;
  QPushButton* btnConectar_;
};

}  // namespace nimbral
