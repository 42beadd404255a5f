/*
 * A grid for typed values and the delegate that checks its numbers. A commit ends in
 * DelegadoNumero::setModelData, which either writes the normalised text to the model or sets the
 * table's recusou_ through MarcaRecusa. Whoever waits for a commit clears that flag first and
 * reads it afterwards: ConfirmaEdicao directly, the Enter key from a queued call. The delegate
 * finds the table through its own parent, so it must be created with the table as parent for
 * refusals to be noticed.
 */
#include "manager/pages/kit/TabelaDigitada.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "manager/pages/kit/EnhEdit.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

bool TabelaDigitada::ConfirmaEdicao() {
  recusou_ = false;
  QWidget* editor = indexWidget(currentIndex());
  // With no editor open there is nothing to refuse, so an action can call this unconditionally.
  if (state() != QAbstractItemView::EditingState || !editor) return true;
  commitData(editor);
  // Closes after a refusal too: the refused text is gone and the return value tells of it.
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return !recusou_;
}

void TabelaDigitada::keyPressEvent(QKeyEvent* evento) {
  const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
  // Read before the base class handles the key, since that may change the state.
  const bool editando = state() == QAbstractItemView::EditingState;
  QTableWidget::keyPressEvent(evento);
  if (!enter || !editando) return;
  // The delegate commits the cell once this key has gone (a queued call): the news follows it.
  recusou_ = false;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!recusou_) emit enterConfirmado();
      },
      Qt::QueuedConnection);
}

QModelIndex TabelaDigitada::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) {
  if (acao != MoveNext && acao != MovePrevious) {
    return QTableWidget::moveCursor(acao, modificadores);
  }
  const int colunas = columnCount();
  const int total = rowCount() * colunas;
  const QModelIndex atual = currentIndex();
  // Cells are numbered row by row: with 3 columns, row 1 column 2 is 5 and the next, 6, is row 2
  // column 0. With no current cell the start is -1, so Tab finds the first editable cell and
  // Shift+Tab stops at once.
  int posicao = atual.isValid() ? atual.row() * colunas + atual.column() : -1;
  for (int passo = 0; passo < total; ++passo) {
    posicao = acao == MoveNext ? posicao + 1 : posicao - 1;
    if (posicao < 0 || posicao >= total) break;
    const QModelIndex indice = model()->index(posicao / colunas, posicao % colunas);
    if (model()->flags(indice) & Qt::ItemIsEditable) return indice;
  }
  return atual;  // no editable cell that way: the focus stays
}

DelegadoNumero::DelegadoNumero(int digitos, int decimais, bool percentual, const QString& nome,
                               QObject* parent)
    : QStyledItemDelegate(parent),
      digitos_(digitos),
      decimais_(decimais),
      percentual_(percentual),
      nome_(nome) {}

std::pair<int, int> DelegadoNumero::DaMascara(const QString& mascara) {
  // Only the part before the first ';' counts, and in it only the nines on either side of the
  // first comma: "999" gives 3 and 0.
  const QString formato = mascara.section(QLatin1Char(';'), 0, 0);
  const int virgula = formato.indexOf(QLatin1Char(','));
  const QString inteiro = virgula < 0 ? formato : formato.left(virgula);
  const QString fracao = virgula < 0 ? QString() : formato.mid(virgula + 1);
  return {static_cast<int>(inteiro.count(QLatin1Char('9'))),
          static_cast<int>(fracao.count(QLatin1Char('9')))};
}

QWidget* DelegadoNumero::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
  auto* campo = new EnhEdit(parent);
  campo->setMaxDigits(digitos_);
  campo->setDecimals(decimais_);
  campo->setPercentage(percentual_);
  campo->setAccessibleName(nome_);
  campo->setFrame(false);
  return campo;
}

void DelegadoNumero::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* campo = static_cast<QLineEdit*>(editor);
  campo->setText(index.data(Qt::EditRole).toString());
  campo->selectAll();
}

void DelegadoNumero::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  const QString texto = static_cast<QLineEdit*>(editor)->text().trimmed();
  // An emptied cell is stored as empty text, not refused.
  if (texto.isEmpty()) {
    model->setData(index, QString());
    return;
  }
  std::optional<std::string> numero = ComDecimais(texto.toStdString(), decimais_);
  const std::size_t virgula = numero ? numero->find(',') : std::string::npos;
  // The comma's position is the count of integer digits: "12,50" has it at 2. Without a comma the
  // whole length counts.
  const std::size_t inteiros = numero && virgula == std::string::npos ? numero->size() : virgula;
  if (numero && static_cast<int>(inteiros) <= digitos_) {
    // as the mask showed it: the integer digits padded with zeros ("5,00" -> "05,00")
    model->setData(index, QString::fromStdString(std::string(digitos_ - inteiros, '0') + *numero));
    return;
  }
  // Marked before the message is shown, so a repeated commit that returns early below still counts
  // as refused.
  if (auto* tabela = qobject_cast<TabelaDigitada*>(parent())) tabela->MarcaRecusa();
  if (recusando_) return;  // the box takes the focus from the editor: one refusal
  recusando_ = true;
  PageLogic::Avisa(AvisoNumero(nome_, digitos_, decimais_, percentual_).toStdString());
  recusando_ = false;
}

}  // namespace nimbral
