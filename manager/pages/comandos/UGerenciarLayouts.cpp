/*
 * Page that edits, stores, clears, exports and imports cheque layouts. The grid and the export
 * both read dmQuadrel's cheque list; a change of grid row fills the edit boxes, and saving
 * collects their texts into an EdicaoLayout. TfrmGerenciaLayouts only gathers input and forwards
 * clicks, while GerenciaLayouts checks the input, asks for confirmation and does the work inside
 * Operacao. The position boxes, the list's columns and the file's lines are tied together by the
 * index into kPosicoesCheque.
 */
#include "manager/pages/comandos/UGerenciarLayouts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>

#include "manager/calls/Auxiliar.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/pages/comandos/ChequesIni.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/GradeLista.h"

namespace nimbral {

bool GerenciaLayouts::SalvaLayout(const EdicaoLayout& edicao) {
  LayoutCheque layout;
  layout.nome = edicao.nome.toStdString();
  bool numeros = true;
  // Decimal, so the padded "001" from the grid is saved as 1.
  layout.banco = edicao.banco.toInt(&numeros);
  // Each toInt overwrites numeros, so the loop must stop at the first failure or a later good
  // number would hide it.
  for (size_t i = 0; i < layout.posicoes.size() && numeros; ++i) {
    layout.posicoes[i] = edicao.posicoes[i].toInt(&numeros);
  }
  if (!numeros) {
    Informa("Digite apenas números nas posições e no número do banco");
    return false;
  }
  // Asked only after the numbers have passed, so nobody confirms a layout that cannot be saved.
  if (!Confirma("Deseja realmente salvar layout de cheque?")) return false;
  return Operacao("-> Salvando Layout de Cheque.", [&] {
    TdmQuadrel& dm = dmQuadrel();
    return dm.Grava("salvar layout", "SALVAR_CHEQUE", ParametrosCheque(layout),
                    dm.ibListaCheques());
  });
}

bool GerenciaLayouts::LimpaBase() {
  if (!Confirma("Deseja realmente limpar a base de cheques?")) return false;
  return LimparBase();
}

// Clears without asking; LimpaBase puts the question first.
bool GerenciaLayouts::LimparBase() {
  return Operacao("-> Limpando Base de Layouts", [] {
    TdmQuadrel& dm = dmQuadrel();
    return dm.Grava("limpar base", "LIMPAR_CHEQUES", {}, dm.ibListaCheques());
  });
}

bool GerenciaLayouts::GeraArquivo() {
  if (!Confirma("Deseja realmente gerar o arquivo?")) return false;
  return Operacao("-> Gerando arquivo cheques.ini", [] {
    // Every line is built before the file is touched.
    std::vector<LayoutCheque> layouts;
    std::string erro;
    // The rows come from the open list, not from a new query, and a row with an empty position
    // stops the export before GravaLinhas runs, leaving an existing file as it was.
    if (!LayoutsDaLista(dmQuadrel(), layouts, erro) ||
        !GravaLinhas(CaminhoChequesIni(), LinhasChequesIni(layouts), erro)) {
      Informa("Erro ao salvar arquivo: " + erro);
      return false;
    }
    return true;
  });
}

// The clear's lines and the layouts' lines are written once the transaction is committed.
bool GerenciaLayouts::ImportaArquivo() {
  if (!Confirma("Deseja realmente importar a base de cheques?")) return false;
  return Operacao(
      "-> Importando base do arquivo cheques.ini",
      [] {
        Log("  -> Abrindo arquivo cheques.ini");
        // The same path the export writes, so an exported file can be imported back unchanged.
        const auto linhas = LeLinhas(CaminhoChequesIni());
        if (!linhas) {
          Log("  <- Arquivo cheques.ini não encontrado!");
          return false;
        }
        Log("  <- Arquivo aberto, informações lidas com sucesso!");
        std::vector<LayoutCheque> layouts;
        std::string erro;
        // The whole file is parsed before the database is touched: one bad position, even in the
        // last block, leaves the table as it was.
        if (!LeLinhasChequesIni(*linhas, layouts, erro)) {
          MostraErro(erro);
          return false;
        }
        // Clear and inserts share one transaction, so a failure at any layout brings the former
        // rows back.
        if (!SubstituiLayouts(dmQuadrel(), layouts, erro)) {
          Informa("Erro ao inserir layout: " + erro);
          Log("  <- " + MsgFalha);
          Log("<- " + MsgFalha);
          return false;
        }
        Log("-> Limpando Base de Layouts");
        Log("<- " + MsgSucesso);
        for (const LayoutCheque& layout : layouts) {
          Log("  <- Layout do Banco:" + layout.nome + " inserido com sucesso!");
        }
        return true;
      },
      Fechamento::SoNoSucesso);
}

namespace {

// The printed fields as the page numbers them, with the file-order indexes of their H and V
// positions (-1: the field is printed on the city's line).
struct CampoCheque {
  const char* rotulo;
  int h, v;
};
// "1. Valor" has 8 and 14, which are HPosValor and VPosValor. Together the entries use each index
// from 0 to 14 exactly once; the constructor creates the boxes from this table, and
// PreencheValores and btSalvarLayoutClick use every box, so an index left out would leave one
// without a widget.
constexpr CampoCheque kCampos[] = {
    {"1. Valor", 8, 14},
    {"2. Valor por Extenso - 1ª linha", 3, 10},
    {"3. Valor por Extenso - 2ª linha", 4, 11},
    {"4. Favorecido", 5, 12},
    {"5. Mensagem Especial", 7, 13},
    {"6. Cidade", 1, 9},
    {"7. Dia", 2, -1},
    {"8. Mês", 6, -1},
    {"9. Ano", 0, -1},
};

// The grid's bank numbers as the pages show them.
class NumeroBancoNaGrade : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Changes only the painted text: the model keeps the number 1 while the cell shows "001". A
  // value that is not a number is shown in the default way.
  QString displayText(const QVariant& valor, const QLocale& local) const override {
    bool numero = false;
    const int banco = valor.toInt(&numero);
    return numero ? TextoBanco(banco) : QStyledItemDelegate::displayText(valor, local);
  }
};

// The object name is built from the key, so index 8 gives "edtHPosValor".
QSpinBox* Posicao(size_t indice, QWidget* dono) {
  auto* campo = new QSpinBox(dono);
  campo->setObjectName(QStringLiteral("edt") + QString::fromLatin1(kPosicoesCheque[indice]));
  // In tenths of a millimetre, up to 300 mm. setValue also clamps to this range, so a larger
  // stored value would show as 3000.
  campo->setRange(0, 3000);
  return campo;
}

}  // namespace

TfrmGerenciaLayouts::TfrmGerenciaLayouts()
    : PageWidget("TfrmGerenciaLayouts", QStringLiteral("Gerenciar Layouts"), 77) {
  Formulario f(this);
  // The grid beside the box of the current layout.
  auto* lado = new QWidget(this);
  auto* linhaLado = new QHBoxLayout(lado);
  linhaLado->setContentsMargins(0, 0, 0, 0);
  grdLayout_ = new GradeLista("grdLayout", dmQuadrel().ibListaCheques(),
                              {{QStringLiteral("NUM_BANCO"), QStringLiteral("Número do Banco")},
                               {QStringLiteral("NOME_BANCO"), QStringLiteral("Nome do Banco")}},
                              lado);
  // The column is looked up by name and so follows the query's column order. The view does not
  // take ownership of a delegate; the grid as its parent deletes it.
  grdLayout_->setItemDelegateForColumn(
      dmQuadrel().ibListaCheques()->record().indexOf(QStringLiteral("NUM_BANCO")),
      new NumeroBancoNaGrade(grdLayout_));
  linhaLado->addWidget(grdLayout_, 1);

  auto* caixa = new QGroupBox(QStringLiteral("Posições"), lado);
  caixa->setToolTip(
      QStringLiteral("Todos os valores aqui mostrados estão em unidades de 1/10 mm (décimos de "
                     "milimetros). Para os campos dia/mes/ano, a posição vertical é a mesma da "
                     "cidade."));
  auto* grade = new QGridLayout(caixa);
  grade->addWidget(new QLabel(QStringLiteral("H"), caixa), 0, 1, Qt::AlignHCenter);
  grade->addWidget(new QLabel(QStringLiteral("V"), caixa), 0, 2, Qt::AlignHCenter);
  // Row 0 holds the H and V headings.
  int linha = 1;
  for (const CampoCheque& campo : kCampos) {
    grade->addWidget(new QLabel(QString::fromUtf8(campo.rotulo), caixa), linha, 0);
    posicoes_[campo.h] = Posicao(campo.h, caixa);
    grade->addWidget(posicoes_[campo.h], linha, 1);
    // Day, month and year get no V box, because they share the city's vertical position.
    if (campo.v >= 0) {
      posicoes_[campo.v] = Posicao(campo.v, caixa);
      grade->addWidget(posicoes_[campo.v], linha, 2);
    }
    ++linha;
  }
  edtNumeroBanco_ = new EnhEdit(caixa);
  edtNumeroBanco_->setObjectName(QStringLiteral("edtNumeroBanco"));
  // Nine digits always fit the 32-bit bank number: 999999999 is below 2147483647.
  edtNumeroBanco_->setMaxDigits(9);
  edtNomeBanco_ = new QLineEdit(caixa);
  edtNomeBanco_->setObjectName(QStringLiteral("edtNomeBanco"));
  edtNomeBanco_->setMaxLength(60);
  grade->addWidget(new QLabel(QStringLiteral("Número do Banco:"), caixa), linha, 0);
  // linha goes on from the loop: after nine fields the number is in row 10, the name in 11 and the
  // button in 12.
  grade->addWidget(edtNumeroBanco_, linha++, 1, 1, 2);
  grade->addWidget(new QLabel(QStringLiteral("Nome do Banco:"), caixa), linha, 0);
  grade->addWidget(edtNomeBanco_, linha++, 1, 1, 3);
  auto* btSalvarLayout = new QPushButton(QStringLiteral("Salvar Layout"), caixa);
  btSalvarLayout->setObjectName(QStringLiteral("btSalvarLayout"));
  grade->addWidget(btSalvarLayout, linha, 1, 1, 2);
  grade->setColumnStretch(3, 1);
  linhaLado->addWidget(caixa, 1);
  f.Bloco(lado, 1);

  connect(btSalvarLayout, &QPushButton::clicked, this, &TfrmGerenciaLayouts::btSalvarLayoutClick);
  connect(f.Botao("btLimparBase", QStringLiteral("Limpar Base de Cheques")), &QPushButton::clicked,
          this, &TfrmGerenciaLayouts::btLimparBaseClick);
  connect(f.Botao("btImportar", QStringLiteral("Importar de Cheques.ini")), &QPushButton::clicked,
          this, &TfrmGerenciaLayouts::btImportarClick);
  connect(f.Botao("btGerar", QStringLiteral("Gerar Cheques.ini")), &QPushButton::clicked, this,
          &TfrmGerenciaLayouts::btGerarClick);
  // Connected only now that every box exists, since PreencheValores writes to all of them.
  connect(grdLayout_, &GradeLista::linhaMudou, this, &TfrmGerenciaLayouts::PreencheValores);
  // Row changes before the connection went unheard, so the current row is shown by a direct call.
  PreencheValores();
}

void TfrmGerenciaLayouts::Abre() {
  grdLayout_->setFocus();
}

void TfrmGerenciaLayouts::PreencheValores() {
  const QSqlRecord registro = grdLayout_->Registro();
  // Without a current row the boxes keep what they show.
  if (registro.isEmpty()) return;
  edtNumeroBanco_->setText(TextoBanco(registro.value(QStringLiteral("NUM_BANCO")).toInt()));
  edtNomeBanco_->setText(registro.value(QStringLiteral("NOME_BANCO")).toString());
  for (size_t i = 0; i < posicoes_.size(); ++i) {
    // The columns are the keys in upper case: HPosValor is read from HPOSVALOR.
    const QVariant valor = registro.value(QString::fromLatin1(kPosicoesCheque[i]).toUpper());
    if (valor.isNull()) {
      // An empty box instead of 0 keeps a missing position visible; if it is still empty on
      // saving, SalvaLayout refuses the layout.
      posicoes_[i]->clear();
    } else {
      posicoes_[i]->setValue(valor.toInt());
    }
  }
}

void TfrmGerenciaLayouts::btSalvarLayoutClick() {
  EdicaoLayout edicao;
  edicao.banco = edtNumeroBanco_->text();
  edicao.nome = edtNomeBanco_->text();
  // cleanText and not value(): value() would still return a number for an emptied box, while the
  // empty text fails the number check.
  for (size_t i = 0; i < posicoes_.size(); ++i) edicao.posicoes[i] = posicoes_[i]->cleanText();
  logica_.SalvaLayout(edicao);
}

void TfrmGerenciaLayouts::btLimparBaseClick() {
  logica_.LimpaBase();
}

// No reload is needed here, because SubstituiLayouts reopens the list once its transaction has
// begun.
void TfrmGerenciaLayouts::btImportarClick() {
  logica_.ImportaArquivo();
}

void TfrmGerenciaLayouts::btGerarClick() {
  logica_.GeraArquivo();
  // Runs whatever GeraArquivo returned, so also after the user answers no.
  grdLayout_->PrimeiraLinha();
}

}  // namespace nimbral
