/*
 * Builds the pages' forms and carries values between their fields and cp1252 text. Formulario
 * stacks labelled rows, optional blocks and a row of buttons in the page's column, and names the
 * controls it makes so that they can be found. On the way out, numeric fields are normalized by
 * ComDecimais, which reports a bad number to PageLogic under the name the row gave the field. On
 * the way in, the Mostra functions write an answer into a field and leave the field alone when
 * there is no answer.
 */
#include "manager/pages/kit/Formulario.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "manager/pages/kit/BotaoAcao.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/EmAndamento.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

Texto1252 Cp1252(const QString& texto) {
  return Texto1252::DeUtf8(texto.toStdString());
}

QString DeCp1252(const Texto1252& texto) {
  const std::string& bytes = texto.Bytes();
  // The text ends at its first zero byte; without one, find gives npos and substr keeps it whole.
  return QString::fromStdString(Texto1252::DeBytes(bytes.substr(0, bytes.find('\0'))).Utf8());
}

Texto1252 Cp1252(const QLineEdit* campo) {
  return Cp1252(campo->text());
}

Texto1252 Cp1252(const QComboBox* lista) {
  return Cp1252(lista->currentText());
}

namespace {

// The name a refusal gives a field: its row's label, else the title of the box around it.
QString NomeDoCampo(const QWidget* campo) {
  // Linha sets the accessible name from the row's label. A field without one takes the nearest
  // titled box, and the object name is the last resort.
  if (!campo->accessibleName().isEmpty()) return campo->accessibleName();
  for (const QWidget* w = campo->parentWidget(); w; w = w->parentWidget()) {
    if (auto* caixa = qobject_cast<const QGroupBox*>(w); caixa && !caixa->title().isEmpty()) {
      return caixa->title();
    }
  }
  return campo->objectName();
}

// An example that fits the field: at most its integer digits, exactly its decimals
// ("1.234,56", a percentage's "12,50", "1.234,567").
QString Exemplo(int digitos, int decimais, bool percentual) {
  if (percentual) {
    // Cut or filled to the decimals: 1 gives "12,5", 2 gives "12,50" and 3 gives "12,500".
    return QStringLiteral("12,") + QStringLiteral("50").leftJustified(decimais, '0', true);
  }
  // With 2 digits and 2 decimals this gives "12,56"; with 4 or more digits the point goes in and
  // it reads "1.234,56".
  QString inteiro = QStringLiteral("1234").left(digitos);
  if (inteiro.size() == 4) inteiro.insert(1, QLatin1Char('.'));
  return inteiro + QLatin1Char(',') + QStringLiteral("56789").left(decimais);
}

// The integer digits of a number ComDecimais wrote ("1234,50" -> 4).
int DigitosInteiros(const std::string& numero) {
  return static_cast<int>(numero.find(',') == std::string::npos ? numero.size() : numero.find(','));
}

}  // namespace

QString AvisoNumero(const QString& nome, int digitos, int decimais, bool percentual) {
  const QString aceita =
      decimais == 0
          ? QStringLiteral("só um número inteiro positivo de até %1 dígitos").arg(digitos)
          : QStringLiteral(
                "só um %1 positivo de até %2 dígitos inteiros e %3 casas decimais, como %4")
                .arg(percentual ? QStringLiteral("percentual") : QStringLiteral("valor"))
                .arg(digitos)
                .arg(decimais)
                .arg(Exemplo(digitos, decimais, percentual));
  // Both places are filled in one call, so a "%2" inside a field's name stays text; chained calls
  // would replace it.
  return QStringLiteral("O campo \"%1\" aceita %2.").arg(nome, aceita);
}

// Gives back a text in every case: a refusal goes to PageLogic::Recusa, and the caller gets the
// trimmed text as typed. The return value alone therefore doesn't tell whether the number was
// accepted. An empty field is refused only when it is required.
QString ComDecimais(const EnhEdit* campo) {
  const QString texto = campo->text().trimmed();
  // The refusal holds on to a way back to the field, and the QPointer makes that a no-op once the
  // field is gone. The const_cast is there because setting the focus is no const call.
  QPointer<EnhEdit> foco(const_cast<EnhEdit*>(campo));
  auto volta = [foco] {
    if (foco) foco->setFocus(Qt::OtherFocusReason);
  };
  if (texto.isEmpty()) {
    if (campo->required()) {
      PageLogic::Recusa(QStringLiteral("O campo \"%1\" deve ser preenchido.")
                            .arg(NomeDoCampo(campo))
                            .toStdString(),
                        volta);
    }
    return texto;
  }
  std::optional<std::string> valor = ComDecimais(texto.toStdString(), campo->decimals());
  // The field's own limit is checked on the normalized number, so grouping points don't count:
  // "1.234,50" has 4 integer digits.
  if (valor && DigitosInteiros(*valor) <= campo->maxDigits()) return QString::fromStdString(*valor);
  PageLogic::Recusa(
      AvisoNumero(NomeDoCampo(campo), campo->maxDigits(), campo->decimals(), campo->percentage())
          .toStdString(),
      volta);
  return texto;
}

Texto1252 Cp1252(const EnhEdit* campo) {
  return Cp1252(ComDecimais(campo));
}

std::string Lido(const Texto1252& texto) {
  return DeCp1252(texto).trimmed().toStdString();
}

void Mostra(QLineEdit* campo, const std::optional<Texto1252>& valor) {
  if (valor) campo->setText(DeCp1252(*valor));
}

namespace {

// Only six plain digits get separators ("010324" is shown as "01/03/24"); any other answer is
// shown as it was read, so that an odd one stays visible.
bool SeisDigitos(const std::string& texto) {
  return texto.size() == 6 && texto.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void MostraData(QLineEdit* campo, const std::optional<Texto1252>& ddmmaa) {
  if (!ddmmaa) return;
  const std::string lido = Lido(*ddmmaa);
  campo->setText(QString::fromStdString(SeisDigitos(lido) ? DataComBarras(lido) : lido));
}

void MostraHora(QLineEdit* campo, const std::optional<Texto1252>& hhmmss) {
  if (!hhmmss) return;
  const std::string lido = Lido(*hhmmss);
  campo->setText(QString::fromStdString(SeisDigitos(lido) ? HoraComDoisPontos(lido) : lido));
}

void MostraValor(QLineEdit* campo, const std::optional<Texto1252>& centavos) {
  if (!centavos) return;
  // The raw bytes go in, since LeCentavos itself cuts at the zero byte and trims blanks. An answer
  // that is no amount is shown as text instead of being hidden.
  const std::optional<std::string> valor = CentavosComoTexto(centavos->Bytes());
  campo->setText(valor ? QString::fromStdString(*valor) : DeCp1252(*centavos));
}

namespace {

bool Preenchido(QLineEdit* campo, bool valido, const QString& aviso) {
  if (valido) return true;
  PageLogic::Avisa(aviso.toStdString());
  // The focus goes to the field at fault, and the false result lets the action stop there.
  campo->setFocus();
  return false;
}

}  // namespace

bool DataPreenchida(QLineEdit* campo, const QString& nome) {
  return Preenchido(campo, DataValida(campo->text().toStdString()),
                    QStringLiteral("A data \"%1\" está incompleta ou inválida.").arg(nome));
}

bool HoraPreenchida(QLineEdit* campo, const QString& nome) {
  return Preenchido(campo, HoraValida(campo->text().toStdString()),
                    QStringLiteral("A hora \"%1\" está incompleta ou inválida.").arg(nome));
}

void ValorOuPercentual(EnhEdit* campo, bool percentual) {
  // A percentage goes up to 99,99 and an amount up to 99999999,99. Limits and flag change
  // together, so that a refusal's wording and example fit the rule in force.
  campo->setMaxDigits(percentual ? 2 : 8);
  campo->setDecimals(2);
  campo->setPercentage(percentual);
}

QHBoxLayout* ComAviso(QWidget* campo, QLabel* aviso) {
  auto* linha = new QHBoxLayout;
  linha->addWidget(campo, 1);
  linha->addWidget(aviso);
  QSizePolicy politica = aviso->sizePolicy();
  // The notice keeps its room while hidden, so the field beside it doesn't change width when it
  // appears.
  politica.setRetainSizeWhenHidden(true);
  aviso->setSizePolicy(politica);
  return linha;
}

QLabel* IconeDica(QWidget* pai, const char* nome, const QString& dica) {
  auto* icone = new QLabel(pai);
  icone->setObjectName(QString::fromLatin1(nome));
  const int lado = pai->style()->pixelMetric(QStyle::PM_SmallIconSize);
  icone->setPixmap(pai->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(lado, lado));
  icone->setToolTip(dica);
  return icone;
}

GrupoOpcoes::GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
  auto* coluna = new QVBoxLayout(this);
  for (int i = 0; i < itens.size(); ++i) {
    auto* botao = new QRadioButton(itens[i], this);
    // The id is the item's position in itens, which makes Indice and DefineIndice speak in list
    // positions.
    grupo_->addButton(botao, i);
    coluna->addWidget(botao);
  }
  // idClicked comes from clicks only: a choice set through DefineIndice doesn't emit mudou.
  connect(grupo_, &QButtonGroup::idClicked, this, &GrupoOpcoes::mudou);
}

int GrupoOpcoes::Indice() const {
  // Gives -1 while no option is chosen; the constructor checks none.
  return grupo_->checkedId();
}

void GrupoOpcoes::DefineIndice(int indice) {
  // An index without a button, such as -1, leaves the choice as it is.
  if (QAbstractButton* botao = grupo_->button(indice)) botao->setChecked(true);
}

QRadioButton* GrupoOpcoes::Botao(int indice) const {
  // The cast holds because the constructor puts only radio buttons into the group. An unknown
  // index gives a null pointer.
  return static_cast<QRadioButton*>(grupo_->button(indice));
}

Formulario::Formulario(QWidget* pagina) : pagina_(pagina) {
  // The page must come with a QVBoxLayout or with no layout at all, as Qt doesn't install a second
  // layout on a widget.
  coluna_ = qobject_cast<QVBoxLayout*>(pagina->layout());
  if (!coluna_) coluna_ = new QVBoxLayout(pagina);
  form_ = new QFormLayout;
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form_->setRowWrapPolicy(QFormLayout::DontWrapRows);
  coluna_->addLayout(form_);
  botoes_ = new QHBoxLayout;
  // This stretch takes the free width, which keeps the buttons added after it at the right edge.
  botoes_->addStretch(1);
  coluna_->addLayout(botoes_);
  // Takes the spare height below the buttons. It has to remain the last item of the column,
  // because Bloco finds it by that position.
  coluna_->addStretch(1);
}

namespace {

template <class T>
T* Nomeado(T* controle, const char* nome) {
  controle->setObjectName(QString::fromLatin1(nome));
  return controle;
}

}  // namespace

QLineEdit* Formulario::Texto(const char* nome, const QString& rotulo, int maximo) {
  auto* campo = Nomeado(new QLineEdit(pagina_), nome);
  // A maximo of 0 or less leaves Qt's own limit in place.
  if (maximo > 0) campo->setMaxLength(maximo);
  Linha(rotulo, campo);
  return campo;
}

EnhEdit* Formulario::Numero(const char* nome, const QString& rotulo, int digitos, int decimais,
                            const QString& inicial) {
  auto* campo = Nomeado(new EnhEdit(pagina_), nome);
  campo->setMaxDigits(digitos);
  campo->setDecimals(decimais);
  campo->setText(inicial);
  Linha(rotulo, campo);
  return campo;
}

EnhEdit* Formulario::Valor(const char* nome, const QString& rotulo, int maximo) {
  auto* campo = Nomeado(new EnhEdit(pagina_), nome);
  // Fifteen is also the most integer digits ComDecimais takes, so this field adds no tighter limit
  // of its own.
  campo->setMaxDigits(15);
  campo->setDecimals(2);
  campo->setMaxLength(maximo);
  Linha(rotulo, campo);
  return campo;
}

CampoData* Formulario::Data(const char* nome, const QString& rotulo, bool anoCompleto) {
  auto* campo = Nomeado(new CampoData(pagina_, anoCompleto), nome);
  Linha(rotulo, campo);
  return campo;
}

std::pair<CampoData*, EnhEdit*> Formulario::DataENumero(const char* nomeData,
                                                        const char* nomeNumero,
                                                        const QString& rotulo) {
  auto* data = Nomeado(new CampoData(pagina_), nomeData);
  auto* numero = Nomeado(new EnhEdit(pagina_), nomeNumero);
  auto* linha = new QHBoxLayout;
  linha->addWidget(data);
  linha->addWidget(numero);
  Linha(rotulo, linha);
  return {data, numero};
}

QLineEdit* Formulario::Hora(const char* nome, const QString& rotulo) {
  auto* campo = Nomeado(new QLineEdit(pagina_), nome);
  campo->setInputMask(QStringLiteral("99:99:99;_"));
  Linha(rotulo, campo);
  return campo;
}

QLineEdit* Formulario::Mostrador(const char* nome, const QString& rotulo) {
  auto* campo = Nomeado(new QLineEdit(pagina_), nome);
  campo->setReadOnly(true);
  Linha(rotulo, campo);
  return campo;
}

QPlainTextEdit* Formulario::Memo(const char* nome, const QString& rotulo, int maximo) {
  auto* memo = Nomeado(new QPlainTextEdit(pagina_), nome);
  memo->setTabChangesFocus(true);
  if (maximo > 0) {
    // QPlainTextEdit has no length limit, so the text is cut after the change. The blocker keeps
    // setPlainText from raising textChanged again inside this handler, and the cursor is moved
    // because setPlainText puts it back at the start.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
      const QString texto = memo->toPlainText();
      if (texto.size() <= maximo) return;
      QSignalBlocker bloqueio(memo);
      memo->setPlainText(texto.left(maximo));
      memo->moveCursor(QTextCursor::End);
    });
  }
  Linha(rotulo, memo);
  return memo;
}

QComboBox* Formulario::Lista(const char* nome, const QString& rotulo, const QStringList& itens) {
  auto* lista = Nomeado(new QComboBox(pagina_), nome);
  lista->addItems(itens);
  Linha(rotulo, lista);
  return lista;
}

CampoCpfCnpj* Formulario::CpfCnpj(const char* nome, const QString& rotulo, int maximo) {
  auto* campo = Nomeado(new CampoCpfCnpj(pagina_), nome);
  // maximo has to leave room for the mask, since setText cuts at this length too: a CNPJ of 14
  // digits is shown with 18 characters.
  campo->setMaxLength(maximo);
  Linha(rotulo, campo);
  return campo;
}

GrupoOpcoes* Formulario::Opcoes(const char* nome, const QString& titulo, const QStringList& itens) {
  auto* grupo = Nomeado(new GrupoOpcoes(titulo, itens, pagina_), nome);
  form_->addRow(grupo);
  return grupo;
}

QCheckBox* Formulario::Marca(const char* nome, const QString& texto) {
  auto* marca = Nomeado(new QCheckBox(texto, pagina_), nome);
  form_->addRow(marca);
  return marca;
}

QLabel* Formulario::Nota(const char* nome, const QString& texto) {
  auto* nota = Nomeado(new QLabel(texto, pagina_), nome);
  nota->setWordWrap(true);
  form_->addRow(nota);
  return nota;
}

QLabel* Formulario::Dica(const char* nome, const QString& texto) {
  auto* dica = Nomeado(new QLabel(pagina_), nome);
  const int lado = dica->fontMetrics().height();
  dica->setPixmap(
      pagina_->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(lado, lado));
  dica->setToolTip(texto);
  form_->addRow(dica);
  return dica;
}

void Formulario::Linha(const QString& rotulo, QWidget* controle) {
  // A name set beforehand wins. Otherwise "&Valor:" becomes "Valor", the form in which a refusal
  // quotes the field.
  if (controle->accessibleName().isEmpty() && !rotulo.isEmpty()) {
    controle->setAccessibleName(
        QString(rotulo).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
  }
  if (rotulo.isEmpty()) {
    form_->addRow(controle);
  } else {
    form_->addRow(rotulo, controle);
  }
}

// A row of several controls gives them no accessible name. Unless the page sets one, a refusal
// names such a field by its surrounding box or its object name.
void Formulario::Linha(const QString& rotulo, QLayout* controles) {
  if (rotulo.isEmpty()) {
    form_->addRow(controles);
  } else {
    form_->addRow(rotulo, controles);
  }
}

void Formulario::Bloco(QWidget* bloco, int esticar) {
  // Placed just above the buttons, so blocks appear in the order they were added.
  coluna_->insertWidget(coluna_->indexOf(botoes_), bloco, esticar);
  // A block that stretches takes over the spare height; left at 1, the stretch at the column's end
  // would share it.
  if (esticar > 0) coluna_->setStretch(coluna_->count() - 1, 0);
}

QPushButton* Formulario::Parar(PageLogic& logica) {
  auto* botao = Nomeado(new QPushButton(QStringLiteral("Parar"), pagina_), "btnParar");
  // Marks the button as one to stay usable during an operation, when the rest of the page is
  // disabled.
  botao->setProperty(kAtivoDuranteOperacao, true);
  botao->setEnabled(false);
  // logica is held by reference, so it must live as long as the page can be clicked; the
  // connection itself ends with pagina_.
  QObject::connect(botao, &QPushButton::clicked, pagina_, [&logica] { logica.Para(); });
  // The callback is kept by logica and may run after the button is gone, hence the guard.
  QPointer<QPushButton> guarda(botao);
  logica.AoAndar([guarda](bool andando) {
    if (guarda) guarda->setEnabled(andando);
  });
  botoes_->addWidget(botao);
  return botao;
}

EmAndamento* Formulario::Andamento() {
  auto* andamento = new EmAndamento(pagina_);
  // Position 0 is in front of the stretch: the label stands at the left while the buttons stay at
  // the right.
  botoes_->insertWidget(0, andamento);
  return andamento;
}

QPushButton* Formulario::Botao(const char* nome, const QString& texto) {
  auto* botao = Nomeado(new BotaoAcao(texto, pagina_), nome);
  // Enter presses the page's OK, else its first button.
  const QList<QPushButton*> outros = pagina_->findChildren<QPushButton*>();
  // With "Enviar", "OK" and "Fechar" added in that order, "Enviar" becomes the default, "OK" takes
  // it over and "Fechar" leaves it there.
  const bool temPadrao =
      std::any_of(outros.begin(), outros.end(), [](QPushButton* b) { return b->isDefault(); });
  if (BotaoAcao::EhOK(texto)) {
    // The list already holds the new button, so its own default must be set after this loop.
    for (QPushButton* outro : outros) outro->setDefault(false);
    botao->setDefault(true);
  } else if (!temPadrao) {
    botao->setDefault(true);
  }
  botoes_->addWidget(botao);
  return botao;
}

}  // namespace nimbral
