/*
 * Shows a query model as a grid with one selectable row and keeps columns and current row in step
 * with it. Each model reset hides and titles the columns again, then selects the first row. Row
 * changes reach the page through linhaMudou, and Registro then gives the whole record, hidden
 * fields included.
 */
#include "manager/pages/kit/GradeLista.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlQueryModel>

namespace nimbral {

GradeLista::GradeLista(const char* nome, QSqlQueryModel* lista,
                       std::vector<std::pair<QString, QString>> colunas, QWidget* parent)
    : QTableView(parent), lista_(lista), colunas_(std::move(colunas)) {
  setObjectName(QString::fromLatin1(nome));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  setWordWrap(false);
  horizontalHeader()->setStretchLastSection(true);
  setModel(lista_);
  // setModel installs a new selection model, so this connection must come after it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GradeLista::linhaMudou);
  connect(lista_, &QAbstractItemModel::modelReset, this, [this] {
    Colunas();
    PrimeiraLinha();
  });
  Colunas();
  PrimeiraLinha();
}

void GradeLista::Colunas() {
  const QSqlRecord campos = lista_->record();
  for (int coluna = 0; coluna < campos.count(); ++coluna) setColumnHidden(coluna, true);
  for (const auto& [campo, titulo] : colunas_) {
    const int coluna = campos.indexOf(campo);
    // A named field the query lacks is skipped; shown columns keep the query's order, not that of
    // colunas_.
    if (coluna < 0) continue;
    setColumnHidden(coluna, false);
    lista_->setHeaderData(coluna, Qt::Horizontal, titulo);
  }
  resizeColumnsToContents();
}

QSqlRecord GradeLista::Registro() const {
  const int linha = currentIndex().row();
  return linha < 0 ? QSqlRecord() : lista_->record(linha);
}

bool GradeLista::SelecionaLinha(const QString& campo, const QString& valor) {
  for (int linha = 0;; ++linha) {
    if (linha >= lista_->rowCount()) {
      // rowCount covers only the rows fetched so far: with 256 loaded, linha 256 fetches more, and
      // the second check ends the search when nothing came.
      if (!lista_->canFetchMore()) return false;
      lista_->fetchMore();
      if (linha >= lista_->rowCount()) return false;
    }
    if (lista_->record(linha).value(campo).toString() == valor) {
      selectRow(linha);
      return true;
    }
  }
}

void GradeLista::PrimeiraLinha() {
  if (lista_->rowCount() > 0) selectRow(0);
}

}  // namespace nimbral
