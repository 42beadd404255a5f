// The grid the user types values into (the table pages, the sequence tool's parameters): Tab and
// Shift+Tab go from one editable cell to the next, never to a read-only one (a value typed there
// was lost), an editor opens with its text selected, and ConfirmaEdicao commits the cell being
// edited, so an action that reads the cells sees what was typed (Enter in a cell also presses the
// default button).
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

namespace nimbral {

class TabelaDigitada : public QTableWidget {
  Q_OBJECT

 public:
  using QTableWidget::QTableWidget;

  // Commits and closes the editor open in a cell, if any; false when its text was refused.
  bool ConfirmaEdicao();
  // A cell's text was refused (DelegadoNumero).
  void MarcaRecusa() { recusou_ = true; }
  // Enter in a cell being edited commits it, then (unless the text was refused) says
  // enterConfirmado: a dialog saves what was just typed.
 signals:
  void enterConfirmado();

 public:
 protected:
  QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  bool recusou_ = false;
};

// A column of numbers in a grid, edited by the page kit's number rule: digitos integer digits and
// decimais decimals ("99,99": 2 and 2). A cell is committed on Enter and on leaving, written as
// two-digit-padded with exactly its decimals ("12,5" -> "12,50"); a text that is no such number
// is refused with the kit's message naming the column, and the cell keeps its value.
class DelegadoNumero : public QStyledItemDelegate {
  Q_OBJECT

 public:
  DelegadoNumero(int digitos, int decimais, bool percentual, const QString& nome,
                 QObject* parent = nullptr);
  // The integer and decimal digits of an input mask ("99,99" -> 2 and 2).
  static std::pair<int, int> DaMascara(const QString& mascara);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  int digitos_, decimais_;
  bool percentual_;
  QString nome_;
  mutable bool recusando_ = false;
};

}  // namespace nimbral
