// The numeric edit field of the pages: a whole number (digits), or an amount typed as money, with
// thousands dots and a decimal comma ("1.000.000,00") or a decimal point ("12.5"). A minus sign is
// let through so that the page kit can refuse it with a message naming the field instead of
// dropping it unseen. The pages hand its text over with exactly its decimals (Cp1252 of the kit),
// and a text that is no such number is refused there.
#pragma once

#include <QLineEdit>

namespace nimbral {

class EnhEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit EnhEdit(QWidget* parent = nullptr);

  // 0 decimals: digits only (the default). ',' or '.' is the decimal separator whatever the
  // locale; the library always gets a comma.
  void setDecimals(int decimals);
  int decimals() const { return decimals_; }
  void setMaxDigits(int digits);
  int maxDigits() const { return maxDigits_; }
  // A length limit applies to whole-number fields only: a field with decimals never cuts what is
  // typed ("99,999" in a 2-decimal field stays so, and the kit refuses it with its message).
  void setMaxLength(int length);
  // A field that must be filled: empty, the action that reads it is refused naming it.
  void setRequired(bool required) { required_ = required; }
  bool required() const { return required_; }
  // A percentage: its refusal gives a percentage's example.
  void setPercentage(bool percentage) { percentage_ = percentage; }
  bool percentage() const { return percentage_; }

 private:
  void UpdateValidator();
  int decimals_ = 0;
  int maxDigits_ = 18;
  int maxLength_ = 32767;
  bool percentage_ = false;
  bool required_ = false;
};

}  // namespace nimbral
