// The string grid of the table pages: shows a Grade (row 0 the headers and column 0 the codes,
// drawn as fixed cells) and, on the registration pages, edits it in place. Editing starts off; it
// is switched on by Enter, by a click that does not follow an arrow key, or by Editar; selecting
// another cell switches it off. One column may edit through a drop-down list placed over the
// cell, and one through an edit mask. Every edit goes into the Grade at once.
#pragma once

#include <QStringList>

#include "manager/pages/grades/Grade.h"
#include "manager/pages/kit/TabelaDigitada.h"

class QComboBox;

namespace nimbral {

class GradeEditavel : public TabelaDigitada {
  Q_OBJECT

 public:
  GradeEditavel(Grade& modelo, QWidget* parent = nullptr);

  // The Grade's text into the cells (after a capture).
  void Mostra();

  // Registration pages: in-place editing, with its pop-up menu "Editar" / "Apagar", from row
  // primeiraLinha on; the rows above it (a record the printer keeps, as the cash row) stay
  // read-only and are drawn as such.
  void PermiteEdicao(int primeiraLinha = 1);
  // A column edited through a list of items ("ICMS", "ISSQN"): the first item is preselected
  // when the cell holds it, the second otherwise.
  void DefineColunaLista(int coluna, const QStringList& itens);
  // A column rewritten through FormataDecimal before editing, whose cells take the page kit's
  // number rule with the digits of the mask ("99,99"): committed on Enter and on leaving, or
  // refused with a message naming the column (DelegadoNumero).
  void DefineColunaMascara(int coluna, const QString& mascara, bool percentual = false);
  // Whole-row selection (a view that shows one record per row).
  void SelecionaLinhas();

  // The edit action (Enter, a click, "Editar") and the clear action (Delete, "Apagar").
  void Editar();
  void Apagar();

  bool Editando() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
  QComboBox* Lista() const { return lista_; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;
  // The list writes back on Enter and when it loses the focus.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void SelecaoMudou(int linha, int coluna);
  void CelulaMudou(QTableWidgetItem* item);
  void GravaLista();

  Grade& modelo_;
  bool editavel_ = false;
  int primeiraLinhaEditavel_ = 1;
  bool setaPressionada_ = false;
  bool mostrando_ = false;
  int colunaLista_ = -1;
  int colunaMascara_ = -1;
  QComboBox* lista_ = nullptr;
};

}  // namespace nimbral
