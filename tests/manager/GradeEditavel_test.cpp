// The registration pages' grid on the offscreen platform: editing follows clicks but not the
// click after an arrow key, the list over its column writes its item back, Delete empties a cell,
// and every edit reaches the Grade.
#include "manager/pages/grades/GradeEditavel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "manager/ManagerSupport.h"

namespace {

// The grid with its editing state in view.
class GradeEspiada : public nimbral::GradeEditavel {
 public:
  using GradeEditavel::GradeEditavel;
  bool EditorAberto() const { return state() == QAbstractItemView::EditingState; }
};

class GradeEditavelTest : public testing::Test {
 protected:
  GradeEditavelTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    aplicacao_ = std::make_unique<QApplication>(argc_, argv_);
    modelo.DefineCelula(1, 0, "Percentual");
    modelo.DefineCelula(3, 0, "Tipo");
    modelo.DefineCelula(0, 1, "0");
    modelo.DefineCelula(0, 2, "1");
    modelo.DefineCelula(1, 1, "7,5");
    modelo.DefineCelula(3, 1, "ISSQN");
    grade = std::make_unique<GradeEspiada>(modelo);
    grade->PermiteEdicao();
    grade->DefineColunaLista(3, {"ICMS", "ISSQN"});
    grade->DefineColunaMascara(1, "99,99;_", true);
    grade->resize(500, 300);
    grade->show();
  }

  static void Tecla(QWidget* alvo, int tecla) {
    QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &aperta);
  }
  void Tecla(int tecla) { Tecla(grade.get(), tecla); }
  void Clique(int linha, int coluna) {
    QPointF ponto = grade->visualItemRect(grade->item(linha, coluna)).center();
    QPointF global = grade->viewport()->mapToGlobal(ponto);
    QMouseEvent aperta(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(grade->viewport(), &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grade->viewport(), &solta);
  }

  int argc_ = 1;
  char nome_[32] = "GradeEditavel_test";
  char* argv_[2] = {nome_, nullptr};
  std::unique_ptr<QApplication> aplicacao_;
  nimbral::Grade modelo{4, 3};
  std::unique_ptr<GradeEspiada> grade;
};

TEST_F(GradeEditavelTest, AClickAfterAnArrowKeyOpensNoEditorAPlainClickDoes) {
  grade->setCurrentCell(2, 2);
  Tecla(Qt::Key_Up);
  EXPECT_EQ(grade->currentRow(), 1);
  Clique(1, 2);
  EXPECT_FALSE(grade->Editando());
  EXPECT_FALSE(grade->EditorAberto());
  Clique(1, 2);
  EXPECT_TRUE(grade->Editando());
  EXPECT_TRUE(grade->EditorAberto());
  // Selecting another cell switches editing off.
  grade->setCurrentCell(2, 2);
  EXPECT_FALSE(grade->Editando());
}

TEST_F(GradeEditavelTest, PercentIsReformattedOnEditAndDeleteEmptiesTheCell) {
  grade->setCurrentCell(1, 1);
  Tecla(Qt::Key_Return);
  EXPECT_EQ(modelo.Celula(1, 1), "07,50");
  grade->closePersistentEditor(grade->item(1, 1));
  grade->setCurrentCell(1, 1);
  Tecla(Qt::Key_Delete);
  EXPECT_EQ(modelo.Celula(1, 1), "");
  // Fixed cells are not edited.
  grade->setCurrentCell(0, 1);
  grade->Apagar();
  EXPECT_EQ(modelo.Celula(1, 0), "Percentual");
}

TEST_F(GradeEditavelTest, TheListOverItsColumnPreselectsAndWritesBack) {
  QComboBox* lista = grade->Lista();
  ASSERT_NE(lista, nullptr);
  EXPECT_FALSE(lista->isVisible());
  Clique(1, 3);
  EXPECT_TRUE(lista->isVisible());
  EXPECT_EQ(lista->currentText(), "ISSQN");
  EXPECT_TRUE(grade->visualItemRect(grade->item(1, 3)).contains(lista->geometry().center()));
  lista->setCurrentIndex(0);
  Tecla(lista, Qt::Key_Return);
  EXPECT_FALSE(lista->isVisible());
  EXPECT_EQ(modelo.Celula(3, 1), "ICMS");
}

struct Digitacao {
  const char* digitado;
  bool comEnter;  // else the cell is left by a click on another
  const char* celula;
  bool recusado;
};

class PercentualDigitado : public GradeEditavelTest, public testing::WithParamInterface<Digitacao> {
 protected:
  manager_testing::RecordingWindow janela;
};

// A typed rate takes the page kit's number rule: committed on Enter and on leaving the cell (a
// masked cell once dropped "12,5" unseen, and a double click put the cursor after its comma), or
// refused with a message naming the column while the cell keeps its value.
TEST_P(PercentualDigitado, IsCommittedOrRefusedWithAMessage) {
  const Digitacao& d = GetParam();
  grade->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(grade.get()));
  grade->setCurrentCell(1, 1);
  grade->Editar();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->selectedText(), "07,50");  // what is typed replaces it
  QTest::keyClicks(editor, d.digitado);
  if (d.comEnter) {
    QTest::keyClick(editor, Qt::Key_Return);
  } else {
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualItemRect(grade->item(2, 2)).center());
  }
  QApplication::processEvents();
  EXPECT_EQ(grade->indexWidget(grade->model()->index(1, 1)), nullptr);  // its editor closed
  EXPECT_EQ(modelo.Celula(1, 1), d.celula);
  if (d.recusado) {
    EXPECT_THAT(janela.warnings,
                testing::ElementsAre("Nimbral: O campo \"Percentual\" aceita só um percentual "
                                     "positivo de até 2 dígitos inteiros e 2 casas decimais, "
                                     "como 12,50."));
  } else {
    EXPECT_THAT(janela.warnings, testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PercentualDigitado,
                         testing::Values(Digitacao{"12,5", true, "12,50", false},
                                         Digitacao{"12,5", false, "12,50", false},
                                         Digitacao{"3", true, "03,00", false},
                                         Digitacao{"12.25", false, "12,25", false},
                                         Digitacao{"1250", true, "07,50", true},
                                         Digitacao{"12,555", false, "07,50", true}));

}  // namespace
