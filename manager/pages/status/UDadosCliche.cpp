/*
 * Reads the till, the store, the owner's header and the registrations in five separate printer
 * calls, and shows whatever arrived. Each successful call fills its own optional values, so one
 * failure does not hide the others. The header goes through FormataCabecalho, which turns printer
 * control codes into plain lines with an expanded flag that the page shows by font size and label.
 */
#include "manager/pages/status/UDadosCliche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

namespace {

const std::string kExpandidoLiga = "\x1B! ";
const std::string kExpandidoDesliga = "\x1B!\x01";
// The literal is split because a hex escape takes every hex digit that follows: written together,
// E1 would become part of the escape.
const std::string kNegritoLiga =
    "\x1B"
    "E1";
const std::string kNegritoDesliga =
    "\x1B"
    "E0";

// The search resumes after the inserted text, so a replacement that contained the searched text
// could not loop forever.
void Substitui(std::string& texto, const std::string& de, const std::string& para) {
  for (std::size_t p = texto.find(de); p != std::string::npos;
       p = texto.find(de, p + para.size())) {
    texto.replace(p, de.size(), para);
  }
}

}  // namespace

std::vector<LinhaCabecalho> FormataCabecalho(const Texto1252& cliche) {
  // Without a zero byte find gives npos, and substr then keeps the whole text.
  std::string texto = cliche.Bytes().substr(0, cliche.Bytes().find('\0'));
  // For a text of blanks only, npos + 1 wraps to 0 and everything is erased; the loop below then
  // finds no line.
  texto.erase(texto.find_last_not_of(' ') + 1);
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  // The limit counts kept lines, not pieces. A CR LF pair yields an empty piece between its two
  // characters, which is dropped, so "A", CR, LF, "B" gives just "A" and "B".
  while (inicio <= texto.size() && linhas.size() < 4) {
    std::size_t fim = texto.find_first_of("\r\n", inicio);
    std::string linha = texto.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
    std::size_t primeiro = linha.find_first_not_of(' ');
    if (primeiro != std::string::npos) linhas.push_back(linha.substr(primeiro));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  if (linhas.size() == 4) linhas[3] += ' ';
  std::vector<LinhaCabecalho> cabecalho;
  for (std::string& linha : linhas) {
    // Must be tested before the replacements, which remove the "!" along with its marker.
    const bool expandida = linha.find('!') != std::string::npos;
    if (expandida) {
      Substitui(linha, kExpandidoDesliga, "");
      Substitui(linha, kExpandidoLiga, "");
    }
    Substitui(linha, kNegritoLiga, "<n>");
    Substitui(linha, kNegritoDesliga, "</n>");
    cabecalho.push_back({Texto1252::DeBytes(linha), expandida});
  }
  return cabecalho;
}

bool DadosCliche::Le(Valores& v) {
  return Operacao("-> Lendo dados do Clichê", [&] {
    bool todas = true;
    // Reports one read and folds it into the overall result. Leitura runs before the combination,
    // so later reads are still reported after a failure.
    auto le = [&](int32_t resultado, const char* sucesso, const char* falha) {
      bool lido = Leitura(resultado, sucesso, falha);
      todas = todas && lido;
      return lido;
    };
    Texto1252 caixa, loja = Texto1252::Brancos(4), cliche = Texto1252::Brancos(186),
                     cnpj = Texto1252::Brancos(18), ie = Texto1252::Brancos(15),
                     im = Texto1252::Brancos(20);
    if (le(ECF_NumeroCaixa(caixa), "Número do Caixa lido com sucesso!",
           "Falha ao ler número do caixa!")) {
      v.caixa = caixa;
    }
    if (le(ECF_NumeroLoja(loja), "Número da Loja lido com sucesso!",
           "Falha ao ler número da loja!")) {
      v.loja = loja;
    }
    if (le(ECF_ClicheProprietario(cliche), "Clichê do proprietário lido com sucesso!",
           "Falha ao ler clichê do proprietário!")) {
      v.cabecalho = FormataCabecalho(cliche);
    }
    // One call delivers both registrations, so they are filled together or not at all.
    if (le(ECF_CGC_IE(cnpj, ie), "CNPJ / IE lidos com sucesso!", "Falha ao ler CNPJ / IE!")) {
      v.cnpj = cnpj;
      v.ie = ie;
    }
    if (le(ECF_InscricaoMunicipalMFD(im), "IM lido com sucesso!", "Falha ao ler IM")) v.im = im;
    return todas;
  });
}

TfrmDadosCliche::TfrmDadosCliche()
    : PaginaCaptura("TfrmDadosCliche", QStringLiteral("Dados do Proprietário (Clichê)"), 39) {
  Formulario f(this);
  edtECF_ = f.Mostrador("edtECF", QStringLiteral("ECF:"));
  edtLoja_ = f.Mostrador("edtLoja", QStringLiteral("Loja:"));
  for (int i = 0; i < 4; ++i) {
    edtLinha_[i] = new QLineEdit(this);
    edtLinha_[i]->setObjectName(QStringLiteral("edtLinha%1").arg(i + 1));
    edtLinha_[i]->setReadOnly(true);
    lblExpLinha_[i] = new QLabel(QStringLiteral("Exp"), this);
    lblExpLinha_[i]->setObjectName(QStringLiteral("lblExpLinha%1").arg(i + 1));
    lblExpLinha_[i]->setEnabled(false);
    auto* linha = new QHBoxLayout;
    linha->addWidget(edtLinha_[i], 1);
    linha->addWidget(lblExpLinha_[i]);
    f.Linha(QStringLiteral("Cabeçalho:"), linha);
  }
  edtCNPJ_ = f.Mostrador("edtCNPJ", QStringLiteral("CNPJ:"));
  edtIE_ = f.Mostrador("edtIE", QStringLiteral("I.E.:"));
  edtIM_ = f.Mostrador("edtIM", QStringLiteral("I.M.:"));
  BotaoCaptura(f, "btnOk", QStringLiteral("&Capturar"));
}

void TfrmDadosCliche::Captura() {
  DadosCliche::Valores v;
  // The result is not tested because a partial reading is still worth showing; the optionals tell
  // which values came.
  logica_.Le(v);
  Mostra(edtECF_, v.caixa);
  Mostra(edtLoja_, v.loja);
  Mostra(edtCNPJ_, v.cnpj);
  Mostra(edtIE_, v.ie);
  Mostra(edtIM_, v.im);
  if (!v.cabecalho) return;
  // FormataCabecalho returns at most four lines, so the index stays within the four edits and
  // labels.
  for (std::size_t i = 0; i < v.cabecalho->size(); ++i) {
    const LinhaCabecalho& linha = (*v.cabecalho)[i];
    QFont fonte = edtLinha_[i]->font();
    fonte.setPointSize(linha.expandida ? 10 : 8);
    edtLinha_[i]->setFont(fonte);
    lblExpLinha_[i]->setEnabled(linha.expandida);
    edtLinha_[i]->setText(DeCp1252(linha.texto));
  }
}

}  // namespace nimbral
