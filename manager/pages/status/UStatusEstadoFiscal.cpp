/*
 * Reads one status code and shows its bits as indicator boxes. The page clears the boxes, asks the
 * logic class for the code, and passes it to the panel when the call succeeds.
 */
#include "manager/pages/status/UStatusEstadoFiscal.h"

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/QuadroIndicadores.h"

namespace nimbral {

bool StatusEstadoFiscal::Le(int32_t& codigo) {
  return Executa("-> Lendo estado fiscal", [&] { return ECF_StatusEstendidoMFD(codigo); });
}

TFrmStatusEstadoFiscal::TFrmStatusEstadoFiscal()
    : PaginaCaptura("TFrmStatusEstadoFiscal", QStringLiteral("Estado Fiscal"), 29) {
  Formulario f(this);
  // Each entry ties one bit to a box: code 0x22 covers the entries 0x20 and 0x02.
  estado_ = new QuadroIndicadores(
      QStringLiteral("Estado Fiscal"),
      {{0x01, "ChkBoxCNVAberto", "Comprovante não fiscal aberto"},
       {0x02, "ChkBoxComprovanteCredDeb", "Comprovante de crédito ou débito"},
       {0x04, "ChkBoxRelGerencialAberto", "Relatorio Gerencial Aberto"},
       {0x08, "ChkBoxTotalizandoCupom", "Totalizando Cupom"},
       {0x20, "ChkBoxPermiteCancelamentoCNF", "Permite cancelamento do CNF"},
       {0x40, "ChkBoxEstornoCredDeb", "Estorno de comprovente de crédito débito"}},
      1, this);
  f.Bloco(estado_);
  BotaoCaptura(f, "Button1", QStringLiteral("Capturar"));
}

void TFrmStatusEstadoFiscal::Captura() {
  // Cleared before the read, so a failure does not leave the previous state on show.
  estado_->Limpa();
  int32_t codigo = 0;
  if (logica_.Le(codigo)) estado_->Marca(static_cast<uint32_t>(codigo));
}

}  // namespace nimbral
