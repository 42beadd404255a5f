/*
 * Reads the non-fiscal totals in one printer call and shows them on a capture page. The sales
 * totals arrive as one packed text, which is cut into groups for the memo, while the other three
 * amounts go to their displays as read.
 */
#include "manager/pages/status/UCNF.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

Texto1252 CNF::LinhaDasVendas(const Texto1252& totais) {
  const std::string& bytes = totais.Bytes();
  std::string linha;
  // A full reading of 210 characters gives 210 / 14 = 15 groups of 17 characters with their
  // separators, 255 in all. A shorter last group is taken as it is, and an empty text gives an
  // empty line.
  for (std::size_t i = 0; i < bytes.size(); i += 14) linha += bytes.substr(i, 14) + " , ";
  return Texto1252::DeBytes(linha);
}

bool CNF::Le(Valores& v) {
  Texto1252 totais = Texto1252::Brancos(210), acrescimos = Texto1252::Brancos(14),
            descontos = Texto1252::Brancos(14), cancelamentos = Texto1252::Brancos(14);
  if (!Executa("-> Lendo Comprovantes não fiscais", [&] {
        return ECF_LeTotalizadoresParciaisMFD(totais, acrescimos, descontos, cancelamentos);
      })) {
    return false;
  }
  // The caller's values are replaced only after a successful call.
  v = {LinhaDasVendas(totais), acrescimos, descontos, cancelamentos};
  return true;
}

TfrmCNF::TfrmCNF()
    : PaginaCaptura("TfrmCNF", QStringLiteral("Comprovantes Não Fiscais - CNF's"), 36) {
  Formulario f(this);
  mmVendas_ = f.Memo("mmVendas", QStringLiteral("Montante das Vendas Não Fiscais:"));
  mmVendas_->setReadOnly(true);
  edtAcrescNF_ = f.Mostrador("edtAcrescNF", QStringLiteral("Montante dos Acréscimos:"));
  edtDescNF_ = f.Mostrador("edtDescNF", QStringLiteral("Montante dos Descontos:"));
  edtCancNF_ = f.Mostrador("edtCancNF", QStringLiteral("Montante dos Cancelamentos:"));
  BotaoCaptura(f, "btnOK", QStringLiteral("&Capturar"));
}

void TfrmCNF::Captura() {
  mmVendas_->clear();
  CNF::Valores v;
  if (!logica_.Le(v)) return;
  mmVendas_->setPlainText(DeCp1252(v.vendas));
  edtAcrescNF_->setText(DeCp1252(v.acrescimos));
  edtDescNF_->setText(DeCp1252(v.descontos));
  edtCancNF_->setText(DeCp1252(v.cancelamentos));
}

}  // namespace nimbral
