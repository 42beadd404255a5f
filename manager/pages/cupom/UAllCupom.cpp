/*
 * Runs a complete coupon, from opening through repeated sales to closing, and measures how long it
 * takes. Emite does not know the page: it reports each step through a callback, which the page
 * ties to its read-only memo. Printer failures take another path, through MostraErroImpressora and
 * the log.
 */
#include "manager/pages/cupom/UAllCupom.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

namespace {

std::string Hora(std::chrono::system_clock::time_point instante) {
  return FormataHora(platform::ToLocalTime(instante));
}

}  // namespace

bool AllCupom::Emite(const std::string& quantidade,
                     const std::function<void(const std::string&)>& memo) {
  const auto inicio = platform::CurrentClock().WallNow();
  // The check has to come before std::stol, which throws on text that does not start with a
  // number.
  if (!EhInteiro(quantidade)) {
    Informa("Digite um número na quantidade!");
    return false;
  }
  const long itens = std::stol(quantidade);
  return Operacao("-> Iniciando emissão completa de cupom", [&] {
    memo("Início Venda: " + Hora(inicio));
    memo("Abrindo Cupom Fiscal...");
    bool ok = MostraErroImpressora(ECF_AbreCupom(""));
    if (!ok) {
      Log("  -> Erro ao abrir cupom!");
    } else {
      memo("Vendendo Itens Solicitados");
      // This line is a fixed text, not built from the call below; a change to the item sold must
      // be made in both places.
      memo("VendeItem('001','Impressora KYT','01','I','2','2','0,05','','')");
      // A quantity of 0 makes no pass, so the coupon is opened and then closed without a sale.
      for (long i = 0; i < itens; ++i) {
        if (!MostraErroImpressora(
                ECF_VendeItem("001", "Impressora KYT", "01", "I", "2", 2, "0,05", "", ""))) {
          Log("  -> Erro ao vender item!");
          ok = false;
          // Leaves only the loop: the closing below still runs so that the coupon is not left
          // open, while ok keeps the failure.
          break;
        }
      }
      memo("Fechamento do Cupom....");
      if (!MostraErroImpressora(ECF_FechaCupomResumido("-2", "OBRIGADO"))) {
        Log("  -> Erro ao fechar cupom!");
        ok = false;
      }
    }
    // Reached after a failure too, so the memo gets its end time in every case.
    const auto fim = platform::CurrentClock().WallNow();
    memo("Fim: " + Hora(fim));
    // The cast drops the fraction: 3.9 seconds are written as 3.
    memo("Duração: " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(fim - inicio).count()) +
         " segundo(s)");
    return ok;
  });
}

TfrmAllCupom::TfrmAllCupom()
    : PageWidget("TfrmAllCupom", QStringLiteral("Emissão Completa de Cupom Fiscal"), 58) {
  Formulario f(this);
  edtNumItem_ = f.Numero("edtNumItem", QStringLiteral("Quantidade de Itens(Venda): "), 9, 0,
                         QStringLiteral("1"));
  mmLogOperacoes_ = new QPlainTextEdit(this);
  mmLogOperacoes_->setObjectName(QStringLiteral("mmLogOperacoes"));
  mmLogOperacoes_->setReadOnly(true);
  f.Bloco(mmLogOperacoes_, 1);
  connect(f.Botao("btnIniciar", QStringLiteral("Iniciar")), &QPushButton::clicked, this,
          &TfrmAllCupom::btnIniciarClick);
}

void TfrmAllCupom::btnIniciarClick() {
  // Lines are appended, so successive runs stay in the memo. fromStdString reads UTF-8, which
  // accented steps such as "Início" must therefore be.
  logica_.Emite(edtNumItem_->text().toStdString(), [this](const std::string& linha) {
    mmLogOperacoes_->appendPlainText(QString::fromStdString(linha));
  });
}

}  // namespace nimbral
