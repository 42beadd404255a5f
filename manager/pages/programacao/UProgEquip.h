// "Programar Equipamento": seven programming pages on the tabs of one page. Each page reads the
// printer when its tab comes into view; the page itself sends nothing.
#pragma once

#include <QWidget>

#include "manager/pages/kit/PageWidget.h"

class QButtonGroup;
class QGridLayout;
class QStackedWidget;

namespace nimbral {

// The page control: flat buttons as tabs, in rows of four so that all stay in view, over the
// stack of pages.
class AbasProgEquip : public QWidget {
  Q_OBJECT

 public:
  explicit AbasProgEquip(QWidget* parent = nullptr);

  void addTab(QWidget* pagina, const QString& titulo);
  int count() const;
  QString tabText(int indice) const;
  QWidget* widget(int indice) const;
  int currentIndex() const;
  // Brings the tab into view; currentChanged follows when it changes.
  void setCurrentIndex(int indice);

 signals:
  void currentChanged(int indice);

 private:
  static constexpr int kAbasPorLinha = 4;
  QGridLayout* abas_;
  QButtonGroup* botoes_;
  QStackedWidget* paginas_;
};

class TfrmProgramarEquipamento : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramarEquipamento();
  // Opens on "Formas de Pagamento" (its capture runs) and focuses the tabs.
  void Abre() override;

 private:
  // Creates the seven pages in their order of creation and places them in their tab order.
  void InicializaForms();

  AbasProgEquip* ContainerProgEquip_;
};

}  // namespace nimbral
