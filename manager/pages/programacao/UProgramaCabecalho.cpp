/*
 * Reads, edits and writes the four header lines together with the store and till numbers. Each
 * line lives in two places, its text in the edit and its expanded flag in expandida_; Linha joins
 * them and MostraLinha splits them again. The event filter records which line was last entered or
 * left, and the format buttons change that line. Captura turns the printer's bytes into lines, and
 * Grava builds the bytes again from the lines after a question.
 */
#include "manager/pages/programacao/UProgramaCabecalho.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/EnhEdit.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool ProgramaCabecalho::Captura(std::optional<Dados>& dados) {
  // Cleared first and filled after all three calls succeed, so the caller never sees a header from
  // one reading beside numbers from another.
  dados.reset();
  return Operacao("-> Obtendo Dados do Cabeçalho", [&] {
    Texto1252 cliche = Texto1252::Brancos(255), loja = Texto1252::Brancos(4),
              caixa = Texto1252::Brancos(4);
    if (!Verifica(ECF_ClicheProprietario(cliche)) || !Verifica(ECF_NumeroLoja(loja)) ||
        !Verifica(ECF_NumeroCaixa(caixa))) {
      return false;
    }
    const std::string& bytes = cliche.Bytes();
    // The header is cut at its first NUL byte. Without one, find returns npos and substr takes the
    // whole buffer. FormataCabecalho gets the raw bytes, while the two numbers pass through Lido.
    dados = Dados{FormataCabecalho(bytes.substr(0, bytes.find('\0'))), Lido(loja), Lido(caixa)};
    return true;
  });
}

bool ProgramaCabecalho::Grava(const std::array<LinhaEditavel, 4>& linhas, const std::string& loja,
                              const std::string& caixa) {
  if (!Confirma("Você tem certeza que deseja realizar o cadastro do Cabeçalho do ECF?",
                "Confirmação!")) {
    return false;
  }
  return Executa("-> Programando Cabeçalho ... ", [&] {
    // MontaCabecalho already yields printer bytes, so they go in through DeBytes; converting them
    // as UTF-8 could damage them. The store and till texts come from the screen and do need
    // DeUtf8.
    return ECF_DefineDadosCabecalho(Texto1252::DeBytes(MontaCabecalho(linhas)),
                                    Texto1252::DeUtf8(loja), Texto1252::DeUtf8(caixa), "", "", "");
  });
}

TfrmProgramaCabecalho::TfrmProgramaCabecalho()
    : PageWidget("TfrmProgramaCabecalho", QStringLiteral("Cadastro de dados do Cabeçalho"), 13) {
  Formulario f(this);
  for (int i = 0; i < 4; ++i) {
    edtLinha_[i] = new QLineEdit(this);
    edtLinha_[i]->setObjectName(QStringLiteral("edtLinha%1").arg(i + 1));
    if (i < 3) edtLinha_[i]->setMaxLength(48);
    edtLinha_[i]->installEventFilter(this);
    lblExpLinha_[i] = new QLabel(QStringLiteral("Exp"), this);
    lblExpLinha_[i]->setObjectName(QStringLiteral("lblExpLinha%1").arg(i + 1));
    lblLinha_[i] = new QLabel(this);
    lblLinha_[i]->setObjectName(QStringLiteral("lblLinha%1").arg(i + 1));
    // Room for three digits keeps the edit from changing width as the counter grows from 9 to 10.
    lblLinha_[i]->setMinimumWidth(lblLinha_[i]->fontMetrics().horizontalAdvance("000"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(edtLinha_[i], 1);
    linha->addWidget(lblExpLinha_[i]);
    linha->addWidget(lblLinha_[i]);
    f.Linha(QStringLiteral("Linha %1:").arg(i + 1), linha);
    // MostraLinha uses the edit and both labels of the line, so it can run once all three exist.
    // It starts the line empty and not expanded.
    MostraLinha(i, {});
    connect(edtLinha_[i], &QLineEdit::textChanged, this, [this, i] { AtualizaContador(i); });
  }
  edtNumLoja_ =
      f.Numero("edtNumLoja", QStringLiteral("Número da Loja:"), 4, 0, QStringLiteral("0"));
  edtNumECF_ = f.Numero("edtNumECF", QStringLiteral("Número do ECF:"), 4, 0, QStringLiteral("0"));

  auto* formatacao = new QGroupBox(QStringLiteral("Formatação"), this);
  formatacao->setObjectName(QStringLiteral("gbFormatacao"));
  auto* botoes = new QHBoxLayout(formatacao);
  auto botao = [&](const char* nome, const QString& texto, auto acao) {
    auto* b = new QPushButton(texto, formatacao);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFocusPolicy(Qt::NoFocus);  // the line being formatted keeps the focus
    botoes->addWidget(b);
    connect(b, &QPushButton::clicked, this, acao);
  };
  botao("btnExpandido", QStringLiteral("&Expandido"), [this] { Expandido(); });
  botao("btnAbreNegrito", QStringLiteral("Abre &Negrito"), [this] { InsereTag(kTagNegrito); });
  botao("btnFechaNegrito", QStringLiteral("Fecha Ne&grito"), [this] { InsereTag(kTagFimNegrito); });
  botao("btnCentralizar", QStringLiteral("Cen&tralizar"), [this] { Centralizar(); });
  botoes->addWidget(
      IconeDica(formatacao, "imgDica",
                QStringLiteral("Ao ativar formatação, atenção para o número de caracteres por "
                               "linha. (48 normais / 18 expandidos)")));
  botoes->addStretch(1);
  f.Linha(QString(), formatacao);

  btnCapturar_ = f.Botao("btnCapturar", QStringLiteral("Capturar"));
  QPushButton* gravar = f.Botao("btnGravar", QStringLiteral("Gravar"));
  connect(btnCapturar_, &QPushButton::clicked, this, &TfrmProgramaCabecalho::btnCapturarClick);
  connect(gravar, &QPushButton::clicked, this, &TfrmProgramaCabecalho::btnGravarClick);
}

void TfrmProgramaCabecalho::Abre() {
  btnCapturar_->setFocus();
  btnCapturarClick();
}

void TfrmProgramaCabecalho::btnCapturarClick() {
  std::optional<ProgramaCabecalho::Dados> dados;
  // A failed capture leaves the fields as they were, including anything typed.
  if (!logica_.Captura(dados) || !dados) return;
  for (int i = 0; i < 4; ++i) {
    // A line the header lacks is skipped, so its edit keeps its former text and flag.
    if (dados->linhas[i]) MostraLinha(i, *dados->linhas[i]);
  }
  edtNumLoja_->setText(QString::fromStdString(dados->loja));
  edtNumECF_->setText(QString::fromStdString(dados->caixa));
}

void TfrmProgramaCabecalho::btnGravarClick() {
  std::array<LinhaEditavel, 4> linhas;
  for (int i = 0; i < 4; ++i) linhas[i] = Linha(i);
  logica_.Grava(linhas, edtNumLoja_->text().toStdString(), edtNumECF_->text().toStdString());
}

LinhaEditavel TfrmProgramaCabecalho::Linha(int i) const {
  return {edtLinha_[i]->text().toStdString(), expandida_[i]};
}

void TfrmProgramaCabecalho::MostraLinha(int i, const LinhaEditavel& linha) {
  expandida_[i] = linha.expandida;
  lblExpLinha_[i]->setEnabled(linha.expandida);
  QFont fonte = edtLinha_[i]->font();
  fonte.setPointSize(linha.expandida ? 10 : 8);
  edtLinha_[i]->setFont(fonte);
  edtLinha_[i]->setText(QString::fromStdString(linha.texto));
  // Needed besides the textChanged connection: setText emits nothing when the text is unchanged,
  // and the constructor calls this before connecting.
  AtualizaContador(i);
}

void TfrmProgramaCabecalho::AtualizaContador(int i) {
  lblLinha_[i]->setText(QString::number(TamanhoLinhaCabecalho(Linha(i).texto)));
}

bool TfrmProgramaCabecalho::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < 4; ++i) {
    if (objeto != edtLinha_[i]) continue;
    switch (evento->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // Stored from 1 so that 0 can mean that no line has had the focus yet. Leaving a line also
        // keeps it current, so a format button still has a target after the focus moved elsewhere.
        linhaAtual_ = i + 1;
        AtualizaContador(i);
        break;
      case QEvent::KeyPress: {
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        // Keys that edit or move carry no printable text: an arrow gives an empty string and
        // Backspace a control character. They pass, so a full line can still be shortened.
        const bool caractere = !texto.isEmpty() && texto.at(0).isPrint();
        // Returning true swallows the key before the edit sees it.
        if (caractere && !AceitaCaractere(Linha(i))) return true;
        break;
      }
      default:
        break;
    }
  }
  return PageWidget::eventFilter(objeto, evento);
}

void TfrmProgramaCabecalho::Expandido() {
  if (linhaAtual_ == 0) return;
  const int i = linhaAtual_ - 1;
  // AlternaExpandido returns a new text and flag, and MostraLinha applies both, with the font at
  // 10 points when expanded and 8 when not.
  MostraLinha(i, AlternaExpandido(Linha(i)));
  edtLinha_[i]->setFocus();
  // The cursor goes to the end without selecting, so the next key adds to the line instead of
  // replacing it.
  edtLinha_[i]->end(false);
}

void TfrmProgramaCabecalho::InsereTag(const char* tag) {
  if (linhaAtual_ == 0) return;
  QLineEdit* edit = edtLinha_[linhaAtual_ - 1];
  edit->setFocus();
  // QLineEdit inserts at the cursor and replaces a selection: with "LOJA" selected, the opening
  // tag takes its place rather than going in front of it.
  edit->insert(QString::fromLatin1(tag));
  AtualizaContador(linhaAtual_ - 1);
}

void TfrmProgramaCabecalho::Centralizar() {
  if (linhaAtual_ == 0) return;
  const int i = linhaAtual_ - 1;
  // The expanded flag goes along with the text and stays as it is; the counter follows through
  // textChanged.
  edtLinha_[i]->setText(QString::fromStdString(Centraliza(Linha(i))));
}

}  // namespace nimbral
