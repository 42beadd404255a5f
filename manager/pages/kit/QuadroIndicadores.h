// A titled box of check boxes that show the bits of a status value, one box per bit. The boxes
// only show: the user cannot tick them.
#pragma once

#include <QGroupBox>
#include <cstdint>
#include <vector>

class QCheckBox;

namespace nimbral {

struct Indicador {
  uint32_t bit;       // 0x80
  const char* nome;   // object name: "cbFimPapel"
  const char* texto;  // "Fim do papel"
};

class QuadroIndicadores : public QGroupBox {
  Q_OBJECT

 public:
  QuadroIndicadores(const QString& titulo, std::vector<Indicador> indicadores, int colunas,
                    QWidget* parent = nullptr);

  // Every box clear.
  void Limpa();
  // Ticks the box of each bit set in valor (the others are left as they are).
  void Marca(uint32_t valor);
  // The texts of the ticked boxes, in table order.
  std::vector<std::string> Marcados() const;

 private:
  std::vector<Indicador> indicadores_;
  std::vector<QCheckBox*> caixas_;
};

}  // namespace nimbral
