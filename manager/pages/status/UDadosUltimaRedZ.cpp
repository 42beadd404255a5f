/*
 * Reads the last Z reduction as one comma-separated text and shows it beside fixed labels. Chaves
 * is the backbone: its order ties each piece of the reading to a label, and its size sets both the
 * number of grid rows and the limit of the split. Captura therefore only has to write field i into
 * row i.
 */
#include "manager/pages/status/UDadosUltimaRedZ.h"

#include <QHeaderView>
#include <QTableWidget>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

// Position is the only link between label and value, so inserting or moving an entry shifts the
// meaning of the rows after it. The list is built once, on the first call, and shared by
// reference.
const std::vector<const char*>& DadosUltimaRedZ::Chaves() {
  static const std::vector<const char*> chaves = {
      "Modo de redução Z",
      "Contador de reinício de operação",
      "Contador de redução z",
      "Contador de ordem de operação",
      "Contador Geral de operações não fiscais",
      "Contador de cupom fiscal",
      "Contador Geral de relatório gerencial",
      "Contador de fita detalhe emitida",
      "Contador de operação não fiscal cancelada",
      "Contador de cupom fiscal cancelado",
      "Contadores específicos de operações não fiscais",
      "Contadores específicos de relatórios gerenciais",
      "Contador de comprovantes de débito ou crédito",
      "Contador de comprovantes de débito ou crédito não emitidos",
      "Contador de comprovantes de débito ou crédito cancelados",
      "Totalizador Geral",
      "Totalizadores Parciais Tributados",
      "Totalizador de isenção de ICMS",
      "Totalizador de não incidência de ICMS",
      "Totalizador de substituição tributária de ICMS",
      "Totalizador de isenção de ISSQN",
      "Totalizador de não incidência de ISSQN",
      "Totalizador de substituição tributária de ISSQN",
      "Totalizador de descontos em ICMS",
      "Totalizador de descontos em ISSQN",
      "Totalizador de acréscimos em ICMS",
      "Totalizador de acréscimos em ISSQN",
      "Totalizador de cancelamentos em ICMS",
      "Totalizador de cancelamentos em ISSQN",
      "Totalizadores parciais não sujeitos ao ICMS",
      "Totalizador de sangria",
      "Totalizador de suprimento",
      "Totalizador de cancelamentos de não fiscais",
      "Totalizador de descontos de não fiscais",
      "Totalizador de acréscimos de não fiscais",
      "Alíquotas tributárias",
      "Data do movimento",
  };
  return chaves;
}

std::vector<Texto1252> DadosUltimaRedZ::Campos(const Texto1252& leitura) {
  const std::string texto = leitura.Bytes().substr(0, leitura.Bytes().find('\0'));
  std::vector<Texto1252> campos;
  std::size_t inicio = 0;
  // An empty piece still takes its place, which keeps later fields on their rows: "12, 34 ,,5"
  // gives "12", "34", "" and "5". An empty reading gives one empty field.
  while (campos.size() < Chaves().size()) {
    std::size_t virgula = texto.find(',', inicio);
    // For the last piece virgula is npos; the count is then larger than what is left, and substr
    // stops at the end of the text.
    std::string campo = texto.substr(inicio, virgula - inicio);
    std::size_t primeiro = campo.find_first_not_of(' ');
    std::size_t ultimo = campo.find_last_not_of(' ');
    campos.push_back(Texto1252::DeBytes(
        primeiro == std::string::npos ? "" : campo.substr(primeiro, ultimo - primeiro + 1)));
    if (virgula == std::string::npos) break;
    // After a comma that ends the text this equals its length, which substr accepts, so one more
    // empty field is added.
    inicio = virgula + 1;
  }
  return campos;
}

bool DadosUltimaRedZ::Le(std::vector<Texto1252>& campos) {
  Texto1252 leitura = Texto1252::Brancos(1279);
  if (!Executa("-> Lendo dados da última redução Z",
               [&] { return ECF_DadosUltimaReducaoMFD(leitura); })) {
    return false;
  }
  // Reached only after a successful call, so a failure leaves the caller's list alone.
  campos = Campos(leitura);
  return true;
}

TfrmDadosUltimaRedZ::TfrmDadosUltimaRedZ()
    : PaginaCaptura("TfrmDadosUltimaRedZ", QStringLiteral("Dados da ultima redução Z"), 38) {
  Formulario f(this);
  const auto& chaves = DadosUltimaRedZ::Chaves();
  grdDadosReducao_ = new QTableWidget(static_cast<int>(chaves.size()), 2, this);
  grdDadosReducao_->setObjectName(QStringLiteral("grdDadosReducao"));
  grdDadosReducao_->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
  grdDadosReducao_->verticalHeader()->hide();
  grdDadosReducao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The value cells get their items now because item() returns null for a cell that was never set,
  // and Captura writes through that pointer.
  for (int i = 0; i < static_cast<int>(chaves.size()); ++i) {
    grdDadosReducao_->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(chaves[i])));
    grdDadosReducao_->setItem(i, 1, new QTableWidgetItem);
  }
  // The width is measured from the labels, so they must already be in the grid; the value column
  // takes the remaining space.
  grdDadosReducao_->resizeColumnToContents(0);
  grdDadosReducao_->horizontalHeader()->setStretchLastSection(true);
  f.Bloco(grdDadosReducao_, 1);
  BotaoCaptura(f, "Button1", QStringLiteral("Capturar"));
}

void TfrmDadosUltimaRedZ::Captura() {
  std::vector<Texto1252> campos;
  if (!logica_.Le(campos)) return;
  // Campos returns no more fields than there are keys, so every index has a row.
  for (int i = 0; i < static_cast<int>(campos.size()); ++i) {
    grdDadosReducao_->item(i, 1)->setText(DeCp1252(campos[i]));
  }
}

}  // namespace nimbral
