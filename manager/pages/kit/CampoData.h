// The date field of every page: a masked text "dd/mm/yy" (or "dd/mm/yyyy") that shows what was
// typed, never a corrected day (a spin-style date edit turned 31/06 into 30/06 unseen). A date not
// whole and real is refused by the action that reads it (DataPreenchida names the field); F4 or
// Alt+Down opens a calendar to pick one.
#pragma once

#include <QDate>
#include <QLineEdit>

namespace nimbral {

class CampoData : public QLineEdit {
  Q_OBJECT

 public:
  // anoCompleto: the year with four digits.
  explicit CampoData(QWidget* parent = nullptr, bool anoCompleto = false);

  // The date typed; an invalid QDate when it is not whole or no real day.
  QDate date() const;
  void setDate(const QDate& data);
  bool anoCompleto() const { return anoCompleto_; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void AbreCalendario();
  bool anoCompleto_;
};

}  // namespace nimbral
