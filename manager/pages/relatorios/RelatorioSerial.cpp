#include "manager/pages/relatorios/RelatorioSerial.h"

#include <QAction>
#include <fstream>
#include <sstream>

#include "manager/calls/Auxiliar.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/window/Janela.h"
#include "platform/Folders.h"

namespace nimbral {

std::vector<std::string> QuebraRelatorio(std::string_view imagem) {
  constexpr char kEsc = 27;
  std::vector<std::string> linhas;
  std::string linha;
  for (std::size_t i = 0; i < imagem.size(); ++i) {
    const char c = imagem[i];
    if (c == '\n') {
      linhas.push_back(linha);
      linha.clear();
    } else if (c == kEsc) {
      ++i;
    } else {
      linha += c;
      if (linha.size() == static_cast<std::size_t>(ColunasImpressao)) {
        linhas.push_back(linha);
        linha.clear();
      }
    }
  }
  if (!linha.empty()) linhas.push_back(linha);
  return linhas;
}

std::optional<std::vector<std::string>> LeRelatorioSerial() {
  std::ifstream arquivo(platform::NativePath("IMPR.TXT"), std::ios::binary);
  if (!arquivo) return std::nullopt;
  std::stringstream conteudo;
  conteudo << arquivo.rdbuf();
  std::vector<std::string> linhas;
  for (const std::string& linha : QuebraRelatorio(conteudo.str())) {
    linhas.push_back(DeCp1252(Texto1252::DeBytes(linha)).toStdString());
  }
  return linhas;
}

MemoRelatorio::MemoRelatorio(std::string nomeSugerido, QWidget* parent)
    : QPlainTextEdit(parent), nomeSugerido_(std::move(nomeSugerido)) {
  setObjectName(QStringLiteral("Memo1"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* salvar = new QAction(QStringLiteral("Salvar"), this);
  salvar->setObjectName(QStringLiteral("Salvar1"));
  connect(salvar, &QAction::triggered, this, &MemoRelatorio::Salvar1Click);
  addAction(salvar);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MemoRelatorio::Mostra(const std::vector<std::string>& linhas) {
  QStringList texto;
  for (const std::string& linha : linhas) texto << QString::fromStdString(linha);
  setPlainText(texto.join('\n'));
}

std::vector<std::string> MemoRelatorio::Linhas() const {
  std::vector<std::string> linhas;
  if (document()->isEmpty()) return linhas;
  for (const QString& linha : toPlainText().split('\n')) linhas.push_back(linha.toStdString());
  return linhas;
}

void MemoRelatorio::Salvar1Click() {
  std::string arquivo = nomeSugerido_;
  if (!frmQuadrel().SalvaArquivo(arquivo, "txt", "TXT (*.txt)")) return;
  std::string erro;
  if (!GravaLinhas(arquivo, Linhas(), erro)) frmQuadrel().MostraErro(erro, "Nimbral");
}

}  // namespace nimbral
