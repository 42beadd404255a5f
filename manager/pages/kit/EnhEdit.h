// The numeric edit field of the pages: accepts digits only, or an amount with a decimal comma (or
// point) and at most the given number of decimals, up to a number of integer digits. The pages
// hand its text over with exactly its decimals (Cp1252 of the page kit).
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

 private:
  void UpdateValidator();
  int decimals_ = 0;
  int maxDigits_ = 18;
};

}  // namespace nimbral
