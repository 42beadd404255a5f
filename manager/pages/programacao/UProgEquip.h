// "Programar Equipamento": seven programming pages on the tabs of one page. Each page reads the
// printer when its tab comes into view; the page itself sends nothing.
#pragma once

#include <vector>

#include "manager/pages/kit/PageWidget.h"

class QTabWidget;

namespace nimbral {

class TfrmProgramarEquipamento : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramarEquipamento();
  // Opens on "Formas de Pagamento" (its capture runs) and focuses the tabs.
  void Abre() override;

  QTabWidget* Container() const { return ContainerProgEquip_; }

 private:
  // Creates the seven pages in their order of creation and places them in their tab order.
  void InicializaForms();

  QTabWidget* ContainerProgEquip_;
};

}  // namespace nimbral
