/*
 * Shows a Grade as an editable table and keeps the two in step. Mostra copies the model into the
 * items, and an item changed by the user or by code here goes back through CelulaMudou. Editing
 * starts from Enter, a mouse click or the context menu, all through Editar, which picks the cell
 * editor or the floating drop-down list. PermiteEdicao must be called first, as the grid starts
 * read-only.
 */
#include "manager/pages/grades/GradeEditavel.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "manager/calls/Auxiliar.h"

namespace nimbral {

GradeEditavel::GradeEditavel(Grade& modelo, QWidget* parent)
    : TabelaDigitada(modelo.RowCount(), modelo.ColCount(), parent), modelo_(modelo) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  // Empty columns stay wide enough to click and type into.
  horizontalHeader()->setMinimumSectionSize(
      fontMetrics().horizontalAdvance(QStringLiteral("Percentual")));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setObjectName("StringGrid1");
  for (int linha = 0; linha < rowCount(); ++linha) {
    for (int coluna = 0; coluna < columnCount(); ++coluna) {
      auto* item = new QTableWidgetItem;
      if (linha == 0 || coluna == 0) {
        // Headers and codes are neither selectable nor editable, so the user cannot alter the code
        // that ties a row to its record.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
      }
      setItem(linha, coluna, item);
    }
  }
  // Mostra needs the items created above. The signals are connected after it, so the first fill
  // does not reach the handlers.
  Mostra();
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int linha, int coluna) { SelecaoMudou(linha, coluna); });
  connect(this, &QTableWidget::itemChanged, this, &GradeEditavel::CelulaMudou);
}

void GradeEditavel::Mostra() {
  // Each setText below emits itemChanged; the flag keeps CelulaMudou from writing the model while
  // it is being read.
  mostrando_ = true;
  for (int linha = 0; linha < rowCount(); ++linha) {
    for (int coluna = 0; coluna < columnCount(); ++coluna) {
      item(linha, coluna)->setText(QString::fromStdString(modelo_.Celula(coluna, linha)));
    }
  }
  mostrando_ = false;
  resizeColumnsToContents();
}

// Row 0 is never editable, so the start is at least 1. With `primeiraLinha` 2, row 1 is greyed and
// loses its editable flag but can still be selected.
void GradeEditavel::PermiteEdicao(int primeiraLinha) {
  editavel_ = true;
  primeiraLinhaEditavel_ = std::max(primeiraLinha, 1);
  for (int linha = 1; linha < std::min(primeiraLinhaEditavel_, rowCount()); ++linha) {
    for (int coluna = 1; coluna < columnCount(); ++coluna) {
      item(linha, coluna)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item(linha, coluna)->setForeground(palette().placeholderText());
    }
  }
}

void GradeEditavel::DefineColunaLista(int coluna, const QStringList& itens) {
  colunaLista_ = coluna;
  // A child of the viewport shares the coordinates of visualRect, which SelecaoMudou uses to place
  // the list over a cell.
  lista_ = new QComboBox(viewport());
  lista_->setObjectName("cmbLista");
  lista_->addItems(itens);
  lista_->hide();
  lista_->installEventFilter(this);
  // `activated` comes from a choice by the user and not from setCurrentIndex, so preparing the
  // list in Editar does not store anything.
  connect(lista_, &QComboBox::activated, this, [this] { GravaLista(); });
  verticalHeader()->setDefaultSectionSize(lista_->sizeHint().height());
}

void GradeEditavel::DefineColunaMascara(int coluna, const QString& mascara, bool percentual) {
  colunaMascara_ = coluna;
  const auto [digitos, decimais] = DelegadoNumero::DaMascara(mascara);
  // The delegate takes the column title from row 0, so the model's headers must be filled by now.
  // The view does not own delegates; the parent given here does.
  setItemDelegateForColumn(
      coluna, new DelegadoNumero(digitos, decimais, percentual,
                                 QString::fromStdString(modelo_.Celula(coluna, 0)), this));
}

void GradeEditavel::SelecionaLinhas() {
  setSelectionBehavior(QAbstractItemView::SelectRows);
}

void GradeEditavel::SelecaoMudou(int linha, int coluna) {
  // Editar opens the triggers for one cell; moving to another closes them again.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  modelo_.Col = coluna;
  modelo_.Row = linha;
  if (lista_ && coluna == colunaLista_ && linha > 0) {
    QRect celula = visualRect(model()->index(linha, coluna));
    lista_->setGeometry(celula.left() + 1, celula.top() + 1, celula.width() + 1,
                        celula.height() + 1);
  }
}

void GradeEditavel::CelulaMudou(QTableWidgetItem* celula) {
  if (mostrando_) return;
  modelo_.DefineCelula(celula->column(), celula->row(), celula->text().toStdString());
}

void GradeEditavel::Editar() {
  if (!editavel_) return;
  int linha = currentRow(), coluna = currentColumn();
  if (linha < primeiraLinhaEditavel_ || coluna < 1) return;
  // The text is formatted before the editor opens, and setText carries the formatted value to the
  // model as well.
  if (coluna == colunaMascara_) {
    item(linha, coluna)
        ->setText(
            QString::fromStdString(FormataDecimal(item(linha, coluna)->text().toStdString())));
  }
  if (lista_ && coluna == colunaLista_) {
    // Made for a two-item list: text equal to the first item selects it, anything else, including
    // an empty cell, selects the second.
    lista_->setCurrentIndex(item(linha, coluna)->text() == lista_->itemText(0) ? 0 : 1);
    // Places the list again, since columns may have changed width or scrolled since the cell was
    // selected.
    SelecaoMudou(linha, coluna);
    lista_->show();
    lista_->setFocus();
    return;
  }
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  editItem(item(linha, coluna));
}

void GradeEditavel::Apagar() {
  if (!editavel_ || currentRow() < primeiraLinhaEditavel_ || currentColumn() < 1) return;
  // The change reaches the model through CelulaMudou; an emptied key cell is what PlanejaCadastro
  // takes as a deletion.
  item(currentRow(), currentColumn())->setText("");
}

void GradeEditavel::GravaLista() {
  // A choice, Enter and loss of focus can each lead here for the same edit; once the list is
  // hidden, further calls do nothing.
  if (!lista_ || !lista_->isVisible()) return;
  if (currentRow() > 0 && currentColumn() == colunaLista_) {
    item(currentRow(), currentColumn())->setText(lista_->currentText());
  }
  lista_->hide();
  setFocus();
}

void GradeEditavel::keyPressEvent(QKeyEvent* evento) {
  switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      setaPressionada_ = true;
      TabelaDigitada::keyPressEvent(evento);
      return;
    case Qt::Key_Delete:
      setaPressionada_ = false;
      Apagar();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      setaPressionada_ = false;
      // While a cell is being edited, Enter goes on to the base class instead of starting another
      // edit.
      if (state() != QAbstractItemView::EditingState) {
        Editar();
        return;
      }
      break;
    default:
      setaPressionada_ = false;
  }
  TabelaDigitada::keyPressEvent(evento);
}

void GradeEditavel::mouseReleaseEvent(QMouseEvent* evento) {
  QTableWidget::mouseReleaseEvent(evento);
  // After an arrow key the first click only selects; the flag is then cleared, so the next click
  // edits.
  if (!setaPressionada_) Editar();
  setaPressionada_ = false;
}

bool GradeEditavel::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
    int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      GravaLista();
      return true;
    }
  }
  // Opening the list's own popup also takes its focus, and storing then would hide the list before
  // the user could choose.
  if (objeto == lista_ && evento->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
    GravaLista();
  }
  return QTableWidget::eventFilter(objeto, evento);
}

void GradeEditavel::contextMenuEvent(QContextMenuEvent* evento) {
  // A read-only grid has no menu. Otherwise both actions work on the current cell and repeat the
  // row and column checks themselves.
  if (!editavel_) return;
  QMenu menu(this);
  menu.addAction(QStringLiteral("Editar"), this, &GradeEditavel::Editar);
  menu.addAction(QStringLiteral("Apagar"), this, &GradeEditavel::Apagar);
  menu.exec(evento->globalPos());
}

}  // namespace nimbral
