/*
 * Moves cheque layouts between the database module and LayoutCheque values. Column and parameter
 * names come from kPosicoesCheque in upper case, so one key list serves reading and writing.
 * Replacing the table goes through begin, clear, inserts and commit, and the first failure stops
 * the chain.
 */
#include "manager/pages/comandos/LayoutsCheque.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

#include "platform/Cp1252.h"

namespace nimbral {

QString TextoBanco(int banco) {
  // 7 gives "007" and 1234 stays as it is; a negative number is not padded.
  return banco < 0 ? QString::number(banco) : QStringLiteral("%1").arg(banco, 3, 10, QChar('0'));
}

Parametros ParametrosCheque(const LayoutCheque& layout) {
  Parametros parametros = {{"NUM_BANCO", layout.banco},
                           {"NOME_BANCO", QString::fromStdString(layout.nome)}};
  for (size_t i = 0; i < kPosicoesCheque.size(); ++i) {
    parametros.emplace_back(platform::UpperCp1252(kPosicoesCheque[i]), layout.posicoes[i]);
  }
  return parametros;
}

bool LayoutsDaLista(const TdmQuadrel& modulo, std::vector<LayoutCheque>& layouts,
                    std::string& erro) {
  const QSqlQueryModel* lista = modulo.ibListaCheques();
  std::vector<LayoutCheque> lidos;
  for (int linha = 0; linha < lista->rowCount(); ++linha) {
    QSqlRecord registro = lista->record(linha);
    LayoutCheque layout;
    layout.banco = registro.value(QStringLiteral("NUM_BANCO")).toInt();
    layout.nome = registro.value(QStringLiteral("NOME_BANCO")).toString().toStdString();
    for (size_t i = 0; i < kPosicoesCheque.size(); ++i) {
      QString campo = QString::fromStdString(platform::UpperCp1252(kPosicoesCheque[i]));
      QVariant valor = registro.value(campo);
      // toInt would turn a null into 0, a valid position, so the row is refused instead.
      if (valor.isNull()) {
        erro = "o banco " + std::to_string(layout.banco) + " não tem " + kPosicoesCheque[i];
        return false;
      }
      layout.posicoes[i] = valor.toInt();
    }
    lidos.push_back(std::move(layout));
  }
  layouts = std::move(lidos);
  return true;
}

bool SubstituiLayouts(TdmQuadrel& modulo, const std::vector<LayoutCheque>& layouts,
                      std::string& erro) {
  if (!modulo.Inicia(erro)) return false;
  bool feito = modulo.Executa("LIMPAR_CHEQUES", {}, erro);
  for (size_t i = 0; feito && i < layouts.size(); ++i) {
    feito = modulo.Executa("INSERIR_CHEQUE", ParametrosCheque(layouts[i]), erro);
  }
  // A commit that fails is rolled back like a failed insert.
  if (feito) feito = modulo.Confirma(erro);
  if (!feito) modulo.Desfaz();
  // Runs after a rollback too, so the list again matches the table.
  modulo.ReabreCheques();
  return feito;
}

}  // namespace nimbral
