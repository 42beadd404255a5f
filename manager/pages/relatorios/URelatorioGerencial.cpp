/*
 * Drives a managerial report through three independent printer calls: open by code, print a text,
 * close. The page has one group box per call, and each button goes straight to its method in the
 * logic object. Nothing here remembers whether a report is open, so the order of the calls is left
 * to whoever presses the buttons.
 */
#include "manager/pages/relatorios/URelatorioGerencial.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool RelatorioGerencial::Abre(const Texto1252& codigo) {
  return Executa("-> Abrindo relatório gerencial",
                 [&] { return ECF_AbreRelatorioGerencialMFD(codigo); });
}

bool RelatorioGerencial::Imprime(const Texto1252& texto) {
  return Executa("-> Imprimindo relatório gerencial",
                 [&] { return ECF_RelatorioGerencial(texto); });
}

bool RelatorioGerencial::Fecha() {
  return Executa("-> Fechando relatório gerencial", [] { return ECF_FechaRelatorioGerencial(); });
}

TfrmRelatorioGerencial::TfrmRelatorioGerencial()
    : PageWidget("TfrmRelatorioGerencial", QStringLiteral("Relatório Gerencial"), 46) {
  Formulario pagina(this);
  // Puts a titled box on the page and returns it, so that a second Formulario can lay out that
  // step's controls inside the box.
  auto grupo = [this, &pagina](const QString& titulo) {
    auto* caixa = new QGroupBox(titulo, this);
    pagina.Bloco(caixa);
    return caixa;
  };

  Formulario abre(grupo(QStringLiteral("Abre Relatório Gerencial")));
  edtRelatorioGerencial_ = abre.Numero("edtRelatorioGerencial", QStringLiteral("Código:"), 2);
  edtRelatorioGerencial_->setRequired(true);
  connect(abre.Botao("btnAbrir", QStringLiteral("Abrir")), &QPushButton::clicked, this,
          [this] { logica_.Abre(Cp1252(edtRelatorioGerencial_)); });

  Formulario usa(grupo(QStringLiteral("Usa Realtório Gerencial")));
  mmTextoRelatorio_ = usa.Memo("mmTextoRelatorio", QStringLiteral("Texto:"));
  mmTextoRelatorio_->setPlainText(QStringLiteral("Relatorio Gerencial"));
  connect(usa.Botao("btnImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
          [this] {
            // The memo separates lines with a lone LF, and each becomes CR LF before the
            // conversion: "a", LF, "b" is sent as "a", CR, LF, "b".
            logica_.Imprime(
                Cp1252(mmTextoRelatorio_->toPlainText().replace('\n', QStringLiteral("\r\n"))));
          });

  Formulario fecha(grupo(QStringLiteral("Fecha Relatório Gerencial")));
  connect(fecha.Botao("btnFechar", QStringLiteral("Fechar")), &QPushButton::clicked, this,
          [this] { logica_.Fecha(); });
}

void TfrmRelatorioGerencial::Abre() {
  edtRelatorioGerencial_->setFocus();
}

}  // namespace nimbral
