// The numeric edit field of the pages: accepts digits only, or an amount with a decimal comma and
// at most the given number of decimals, up to a number of integer digits.
#pragma once

#include <QLineEdit>

namespace nimbral {

class EnhEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit EnhEdit(QWidget* parent = nullptr);

  // 0 decimals: digits only (the default). The comma is the decimal separator whatever the
  // locale, as the library expects it.
  void setDecimals(int decimals);
  int decimals() const { return decimals_; }
  void setMaxDigits(int digits);

 private:
  void UpdateValidator();
  int decimals_ = 0;
  int maxDigits_ = 18;
};

}  // namespace nimbral
