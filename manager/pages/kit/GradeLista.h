// A read-only grid over one of dmQuadrel's lists: whole-row selection, the columns the page names
// under their titles (the list's other columns hidden), and back on the first row each time the
// list is read again, as a reopened list is.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <QTableView>
#include <utility>
#include <vector>

class QSqlQueryModel;

namespace nimbral {

class GradeLista : public QTableView {
  Q_OBJECT

 public:
  // colunas: the list's field name and the column's title.
  GradeLista(const char* nome, QSqlQueryModel* lista,
             std::vector<std::pair<QString, QString>> colunas, QWidget* parent = nullptr);

  // The current row of the list; an empty record when the list has no rows.
  QSqlRecord Registro() const;
  void PrimeiraLinha();
  // Makes the row whose field campo holds valor the current one (reading the list on as needed);
  // false, the current row kept, when no row holds it.
  bool SelecionaLinha(const QString& campo, const QString& valor);

 signals:
  // The current row changed: another row chosen, or the list read again.
  void linhaMudou();

 private:
  void Colunas();

  QSqlQueryModel* lista_;
  std::vector<std::pair<QString, QString>> colunas_;
};

}  // namespace nimbral
