/*
 * Issues the X reading to the printer, or over the serial line with its report shown in the memo.
 * Emite fills relatorio on the serial path alone, and the page tests it before showing anything.
 */
#include "manager/pages/relatorios/ULeituraX.h"

#include <QPushButton>
#include <QRadioButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/relatorios/RelatorioSerial.h"

namespace nimbral {

bool LeituraX::Emite(Destino destino, std::optional<std::vector<std::string>>& relatorio) {
  if (destino == Impressora) {
    return Executa("-> Emitindo Leitura X", [] { return ECF_LeituraX(); });
  }
  return Operacao("-> Emitindo Leitura X Serial", [&] {
    // A failed call ends here, so no report file is read for it.
    if (!Verifica(ECF_LeituraXSerial())) return false;
    relatorio = LeRelatorioSerial();
    if (!relatorio) Log("  -> O arquivo de retorno não pôde ser aberto");
    // The reading counts as done only if its report could be read.
    return relatorio.has_value();
  });
}

TFrmLeituraX::TFrmLeituraX() : PageWidget("TFrmLeituraX", QStringLiteral("Leitura X"), 42) {
  Formulario f(this);
  rgDestino_ = f.Opcoes("rgDestino", QStringLiteral("Destino"),
                        {QStringLiteral("Impressora (I)"), QStringLiteral("Porta Serial (S)")});
  rgDestino_->DefineIndice(LeituraX::Impressora);
  f.Dica("DicaSerial", kDicaSerial);
  Memo1_ = new MemoRelatorio({}, this);
  f.Bloco(Memo1_, 1);
  connect(f.Botao("Button1", QStringLiteral("&Imprimir")), &QPushButton::clicked, this,
          &TFrmLeituraX::Button1Click);
}

void TFrmLeituraX::Abre() {
  rgDestino_->Botao(rgDestino_->Indice())->setFocus();
}

void TFrmLeituraX::Button1Click() {
  const auto destino = static_cast<LeituraX::Destino>(rgDestino_->Indice());
  // Cleared before the call, so a failed serial reading leaves an empty memo, while printing keeps
  // the last report.
  if (destino == LeituraX::Serial) Memo1_->clear();
  std::optional<std::vector<std::string>> relatorio;
  if (logica_.Emite(destino, relatorio) && relatorio) Memo1_->Mostra(*relatorio);
}

}  // namespace nimbral
