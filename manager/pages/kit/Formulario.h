// The form builder of the pages: rows of a QFormLayout ("Rótulo:" and its control), typed fields,
// option groups, check boxes and the button row, all sized by Qt's layouts. Each control gets the
// object name the page's controls have always had, so tests and the gallery find them.
//
// Controls hold UTF-8 (QString); the call layer takes cp1252 (Texto1252). Cp1252 and DeCp1252 are
// the one place where a control's text changes type: pages never convert by hand.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/EnhEdit.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace nimbral {

class CampoCpfCnpj;
class PageLogic;
class EmAndamento;

// A control's text as the library takes it, and a library text as a control shows it (up to the
// zero byte that ends a text the library wrote into a buffer).
Texto1252 Cp1252(const QString& texto);
QString DeCp1252(const Texto1252& texto);
// Shorthands for a line edit or a combo box.
Texto1252 Cp1252(const QLineEdit* campo);
Texto1252 Cp1252(const QComboBox* lista);
// A numeric field with decimals hands over exactly its decimals ("25" -> "25,00", "12.5" ->
// "12,50", "1.000.000,00" -> "1000000,00"): the library reads an amount's digits as its last
// decimals. A text that is no such number (a minus sign, a letter, more decimals or integer digits
// than the field takes) is refused: the action that reads it sends nothing and a box names the
// field and what it accepts (PageLogic::Recusa). An empty field goes empty, unless the field is
// required (EnhEdit::setRequired): then it is refused naming the field.
Texto1252 Cp1252(const EnhEdit* campo);
QString ComDecimais(const EnhEdit* campo);
// What a refusal of a numeric field says: "O campo "Valor" aceita só um valor positivo de até 15
// dígitos inteiros e 2 casas decimais, como 1.234,56.", the example fitting the field.
QString AvisoNumero(const QString& nome, int digitos, int decimais, bool percentual);
// A value the library read, as the page works with it: UTF-8, up to the zero byte, without the
// blanks around it ("050324  " -> "050324").
std::string Lido(const Texto1252& texto);
// Shows a read value in a display field; a value not read leaves the field as it was.
void Mostra(QLineEdit* campo, const std::optional<Texto1252>& valor);
// The same for what every page shows alike: a date ddmmyy as dd/mm/yy, a time hhmmss as
// hh:mm:ss, an amount in cents ("00000000001234") as "12,34". A text of another form is shown as
// read.
void MostraData(QLineEdit* campo, const std::optional<Texto1252>& ddmmaa);
void MostraHora(QLineEdit* campo, const std::optional<Texto1252>& hhmmss);
void MostraValor(QLineEdit* campo, const std::optional<Texto1252>& centavos);
// A date (dd/mm/yy or dd/mm/yyyy) or masked time (hh:mm:ss) field holding a whole, valid value
// (an impossible day is refused, never corrected); otherwise a box
// names the field ("A data \"Final\" está incompleta ou inválida.") and the focus goes to it, and
// the page sends nothing.
bool DataPreenchida(QLineEdit* campo, const QString& nome);
bool HoraPreenchida(QLineEdit* campo, const QString& nome);
// The value field of the discount pages: an amount (8 integer digits and 2 decimals) or a
// percentage (2 and 2, 5 characters).
void ValorOuPercentual(EnhEdit* campo, bool percentual);

// A field with a warning beside it ("CNPJ Inválido"): the warning keeps its place while hidden, so
// the rows below never move when it shows.
QHBoxLayout* ComAviso(QWidget* campo, QLabel* aviso);

// An information icon whose hint (tool tip) tells what the user must know.
QLabel* IconeDica(QWidget* pai, const char* nome, const QString& dica);

// A set of radio buttons in a titled box (a radio group): one is chosen at a time.
class GrupoOpcoes : public QGroupBox {
  Q_OBJECT

 public:
  GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
  // The chosen item, -1 when none.
  int Indice() const;
  void DefineIndice(int indice);
  QRadioButton* Botao(int indice) const;

 signals:
  void mudou(int indice);

 private:
  QButtonGroup* grupo_;
};

class Formulario {
 public:
  // Builds on the page's vertical layout (created when the page has none): the form's rows first,
  // the button row after them, then a stretch that keeps them at the top.
  explicit Formulario(QWidget* pagina);

  QWidget* pagina() const { return pagina_; }
  QFormLayout* form() const { return form_; }
  QVBoxLayout* coluna() const { return coluna_; }

  // Plain text, at most maximo characters (0: no limit).
  QLineEdit* Texto(const char* nome, const QString& rotulo, int maximo = 0);
  // A numeric field: digits (and a decimal comma with decimais > 0), at most digitos integer
  // digits.
  EnhEdit* Numero(const char* nome, const QString& rotulo, int digitos, int decimais = 0,
                  const QString& inicial = {});
  // An amount typed as money, read as the numeric fields with 2 decimals are.
  EnhEdit* Valor(const char* nome, const QString& rotulo, int maximo = 20);
  // A date field (CampoData: dd/mm/yy, or dd/mm/yyyy with anoCompleto) and a masked time
  // hh:mm:ss.
  CampoData* Data(const char* nome, const QString& rotulo, bool anoCompleto = false);
  QLineEdit* Hora(const char* nome, const QString& rotulo);
  // A masked date and a number side by side under one label (a range given by date or by
  // number; the page shows the one its type asks for).
  std::pair<CampoData*, EnhEdit*> DataENumero(const char* nomeData, const char* nomeNumero,
                                              const QString& rotulo);
  // A display field the page fills (read-only).
  QLineEdit* Mostrador(const char* nome, const QString& rotulo);
  // A memo of at most maximo characters (0: no limit); what is typed or pasted beyond is cut.
  QPlainTextEdit* Memo(const char* nome, const QString& rotulo, int maximo = 0);
  QComboBox* Lista(const char* nome, const QString& rotulo, const QStringList& itens = {});
  CampoCpfCnpj* CpfCnpj(const char* nome, const QString& rotulo, int maximo);
  GrupoOpcoes* Opcoes(const char* nome, const QString& titulo, const QStringList& itens);
  QCheckBox* Marca(const char* nome, const QString& texto);
  // A note spanning the row, wrapped to the page's width.
  QLabel* Nota(const char* nome, const QString& texto);
  // A hint icon spanning the row: the information icon, its text shown on hovering.
  QLabel* Dica(const char* nome, const QString& texto);
  // Any other control or layout under a label (an empty label: the control spans the row).
  void Linha(const QString& rotulo, QWidget* controle);
  void Linha(const QString& rotulo, QLayout* controles);
  // A block under the form, above the button row (a group of check boxes, a memo, a grid); a
  // block with esticar > 0 takes the page's spare height.
  void Bloco(QWidget* bloco, int esticar = 0);
  // The "Parar" of a long page, in the button row: it takes clicks while the window holds an
  // operation, is enabled only while an action of logica runs and stops it (PageLogic::Para).
  QPushButton* Parar(PageLogic& logica);
  // The "Em Andamento" label of a long operation, at the left of the button row: it takes no
  // height of its own, so nothing moves when it shows.
  EmAndamento* Andamento();
  // An action button (BotaoAcao) of the button row under the form. The form's "OK", else its
  // first button, is the default one, which Enter presses.
  QPushButton* Botao(const char* nome, const QString& texto);

 private:
  QWidget* pagina_;
  QVBoxLayout* coluna_;
  QFormLayout* form_;
  QHBoxLayout* botoes_;
};

}  // namespace nimbral
