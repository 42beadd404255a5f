// The CNPJ field of the owner and partner-sealing pages: only digits are typed; after each change
// the text is punctuated again (99.999.999/9999-99) with the caret at its end; leaving the field
// is told by saiu, even when nothing changed (an empty field is checked too), but not the focus
// going to another window (the box that the check shows). A CNPJ the page refused on leaving
// takes the focus back (Recusa), as the CPF/CNPJ field of the kit does.
#pragma once

#include <QLineEdit>

namespace nimbral {

class CampoCNPJ : public QLineEdit {
  Q_OBJECT

 public:
  explicit CampoCNPJ(QWidget* parent = nullptr);

 public:
  // The page's check refused the text: once its box has gone, the focus comes back here.
  void Recusa();

 signals:
  void saiu();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
};

}  // namespace nimbral
