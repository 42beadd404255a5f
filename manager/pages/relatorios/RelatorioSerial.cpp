/*
 * Turns the report file left by a serial reading into display lines and shows them in a read-only
 * memo that can save them. LeRelatorioSerial loads the file and passes it through
 * LinhasDoRelatorio, which drops the empty lines that do not exist on paper. MemoRelatorio keeps
 * the lines only as its own text, so saving writes what Linhas splits back out of it.
 */
#include "manager/pages/relatorios/RelatorioSerial.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScrollBar>

#include "manager/calls/Auxiliar.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/window/Janela.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

constexpr int kColunasCondensadas = 57;

bool EncheALinha(const std::string& linha) {
  // Columns are counted on the decoded text, since an accented letter takes two bytes in UTF-8: 47
  // plain letters and one "ã" are 49 bytes but 48 columns.
  const qsizetype colunas = QString::fromStdString(linha).size();
  return colunas == ColunasImpressao || colunas == kColunasCondensadas;
}

}  // namespace

std::vector<std::string> LinhasDoRelatorio(const std::vector<std::string>& renderizadas) {
  std::vector<std::string> linhas;
  for (std::size_t i = 0; i < renderizadas.size(); ++i) {
    linhas.push_back(renderizadas[i]);
    if (EncheALinha(renderizadas[i]) && i + 1 < renderizadas.size() &&
        renderizadas[i + 1].empty()) {
      // Skips just one empty line, so a real blank line after a full one survives: full, empty,
      // empty gives full, empty.
      ++i;
    }
  }
  return linhas;
}

std::optional<std::vector<std::string>> LeRelatorioSerial() {
  std::optional<std::vector<std::string>> renderizadas = LeLinhas("IMPR2.TXT");
  if (!renderizadas) return std::nullopt;
  return LinhasDoRelatorio(*renderizadas);
}

namespace {

// A font whose characters all have one width: the system's fixed font when it is one (with
// some font sets it resolves to a proportional family), else the first fixed-pitch family
// installed.
QFont FonteDeLarguraFixa() {
  QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // QFont holds only the request; QFontInfo tells which font was really found, so each candidate
  // is tested through it.
  if (QFontInfo(fonte).fixedPitch()) return fonte;
  fonte.setStyleHint(QFont::TypeWriter);
  fonte.setFixedPitch(true);
  if (QFontInfo(fonte).fixedPitch()) return fonte;
  for (const QString& familia : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(familia)) continue;
    QFont fixa(familia);
    fixa.setPointSizeF(fonte.pointSizeF());
    if (QFontInfo(fixa).fixedPitch()) return fixa;
  }
  return fonte;
}

}  // namespace

MemoRelatorio::MemoRelatorio(std::string nomeSugerido, QWidget* parent)
    : QPlainTextEdit(parent), nomeSugerido_(std::move(nomeSugerido)) {
  setObjectName(QStringLiteral("Memo1"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The report's columns line up as printed: a fixed-width font, wide enough for a whole line.
  setFont(FonteDeLarguraFixa());
  // Needs the font already set, as it measures 48 letters in it, then adds both frames, both
  // margins and the scroll bar, which is always shown. Longer condensed lines do not wrap.
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(ColunasImpressao, QLatin1Char('M'))) +
                  2 * (frameWidth() + static_cast<int>(document()->documentMargin())) +
                  verticalScrollBar()->sizeHint().width());
  auto* salvar = new QAction(QStringLiteral("Salvar"), this);
  salvar->setObjectName(QStringLiteral("Salvar1"));
  connect(salvar, &QAction::triggered, this, &MemoRelatorio::Salvar1Click);
  addAction(salvar);
  // The menu is built from the widget's own actions, so "Salvar" replaces the editor's standard
  // items.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MemoRelatorio::Mostra(const std::vector<std::string>& linhas) {
  QStringList texto;
  for (const std::string& linha : linhas) texto << QString::fromStdString(linha);
  setPlainText(texto.join('\n'));
}

std::vector<std::string> MemoRelatorio::Linhas() const {
  std::vector<std::string> linhas;
  // Splitting an empty text would give one empty line, not none.
  if (document()->isEmpty()) return linhas;
  for (const QString& linha : toPlainText().split('\n')) linhas.push_back(linha.toStdString());
  return linhas;
}

void MemoRelatorio::Salvar1Click() {
  // A copy goes to the dialog, so nomeSugerido_ is offered unchanged the next time.
  std::string arquivo = nomeSugerido_;
  if (!frmQuadrel().SalvaArquivo(arquivo, "txt", "TXT (*.txt)")) return;
  std::string erro;
  if (!GravaLinhas(arquivo, Linhas(), erro)) frmQuadrel().MostraErro(erro, "Nimbral");
}

}  // namespace nimbral
