// The CPF/CNPJ field of the pages that identify a customer: digits only; entering it removes the
// mask; leaving it accepts an empty text, a valid CPF (11 digits, shown ddd.ddd.ddd-dd) or a
// valid CNPJ (14 digits, shown dd.ddd.ddd/dddd-dd). Anything else shows "CPF / CNPJ Invalido!"
// once and puts the focus back in the field after the box closes; the text stays as typed.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>

namespace nimbral {

// The rule of leaving the field: the text to show, or nullopt when it is invalid.
std::optional<std::string> FormataCpfCnpj(const std::string& digitos);
// The text without ".", "/" and "-".
std::string SemMascara(const std::string& texto);

inline const char* const kCpfCnpjInvalido = "CPF / CNPJ Invalido!";

class CampoCpfCnpj : public QLineEdit {
  Q_OBJECT

 public:
  explicit CampoCpfCnpj(QWidget* parent = nullptr);

  // The leaving rule, as when the focus leaves: true when the text was accepted.
  bool Valida();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;

 private:
  bool mostrando_ = false;
};

}  // namespace nimbral
