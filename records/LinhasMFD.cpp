/*
 * Picks values out of detail-tape text by blank-separated words, byte positions and labels. A
 * caller feeds lines to JanelaMFD::Adiciona, and the label and date searches then look back
 * through that window through Anterior. The remaining functions work on one line at a time: the
 * shape tests say what a line is, and the splitters cut it into fixed-size fields. The window
 * keeps views, so the text behind them must outlive their use.
 */
#include "records/LinhasMFD.h"

#include "records/Texto.h"

namespace sarvo {

namespace {

bool EhDigito(char c) {
  return c >= '0' && c <= '9';
}

// A leading blank gives an empty result, which is why the searches below trim before they cut.
std::string_view AteBranco(std::string_view texto) {
  return texto.substr(0, texto.find(' '));
}

}  // namespace

std::string_view Finais(std::string_view linha, std::size_t n) {
  return linha.size() > n ? linha.substr(linha.size() - n) : linha;
}

std::string_view PrimeiraPalavra(std::string_view texto) {
  return AteBranco(texto);
}

std::string ExtraiPalavraDaDireita(std::string_view texto, int n) {
  return PalavraDaDireita(texto, n, nullptr);
}

// The old views stay in the array but cannot be reached, since Anterior checks lidas_ first.
void JanelaMFD::Limpa() {
  lidas_ = 0;
}

void JanelaMFD::Adiciona(std::string_view linha) {
  linhas_[lidas_ % linhas_.size()] = linha;
  ++lidas_;
}

std::string_view JanelaMFD::Anterior(std::size_t i) const {
  // The second test keeps lidas_ - 1 - i from wrapping below zero while fewer than five lines are
  // in. After seven lines, i = 0 gives slot 6 % 5 = 1.
  if (i >= linhas_.size() || i >= lidas_) return {};
  return linhas_[(lidas_ - 1 - i) % linhas_.size()];
}

std::string ValorAposRotulo(const JanelaMFD& janela, std::string_view rotulo) {
  for (std::size_t i = 1; i <= 4; ++i) {
    std::string_view linha = janela.Anterior(i);
    std::size_t onde = linha.find(rotulo);
    if (onde == std::string_view::npos) continue;
    // The nearest line holding the label decides: when nothing follows the label there, the result
    // is empty and older lines are not tried.
    return std::string(AteBranco(Apara(linha.substr(onde + rotulo.size(), 48))));
  }
  return {};
}

std::string DataHoraRecente(const JanelaMFD& janela, char marca) {
  const std::size_t tamanho = marca == '/' ? 10 : 8;
  for (std::size_t i = 0; i <= 4; ++i) {
    std::string_view linha = janela.Anterior(i);
    for (std::size_t p = 0; p + 3 < linha.size(); ++p) {
      if (linha[p] != marca || linha[p + 3] != marca) continue;
      const std::size_t inicio = p >= 2 ? p - 2 : 0;
      // The blank cut shortens a two-digit year: "12/05/23 10:20" gives the ten characters
      // "12/05/23 1", then "12/05/23".
      return std::string(AteBranco(Apara(linha.substr(inicio, tamanho))));
    }
  }
  return {};
}

void LeLinhaFabricacao(std::string_view linha, std::string& serie, std::string& letraMF) {
  const std::string s = Apara(Trecho(linha, 5, 25));
  if (!s.empty() && (s.back() == 'A' || s.back() == 'B')) {
    letraMF = s.substr(s.size() - 1);
    serie = std::string(Trecho(linha, 5).substr(0, s.size() - 1));
  } else {
    letraMF = ' ';
    serie = s;
  }
  serie = serie.substr(0, 20);
}

bool EhLinhaConsumidor(std::string_view normalizada) {
  // The labels pass through the same normalisation as the line, so both sides compare in one form;
  // the static array does this once.
  static const std::string kInicios[] = {NormalizaTexto("CNPJ/CPF CONSUMIDOR:"),
                                         NormalizaTexto("CPF do adquirente:"),
                                         NormalizaTexto("Cliente:")};
  for (const std::string& inicio : kInicios) {
    if (normalizada.starts_with(inicio)) return true;
  }
  return false;
}

bool EhLinhaAliquota(std::string_view linha) {
  return linha.find('=') != std::string_view::npos && linha.find('%') != std::string_view::npos &&
         (linha.starts_with('T') || linha.starts_with('S'));
}

ItemValido ValidaLinhaItem(int modo, std::string_view linha) {
  ItemValido item;
  const std::string palavra1 = ExtraiPalavraDaDireita(linha, 1);
  if (!palavra1.empty() && palavra1.back() != '\xB0') return item;
  std::string valor;
  if (modo == 0) {
    // The empty case is kept apart because size() - 1 would wrap; the length test below then
    // rejects it.
    valor = palavra1.empty() ? palavra1 : palavra1.substr(0, palavra1.size() - 1);
  } else {
    const std::string palavra2 = ExtraiPalavraDaDireita(linha, 2);
    item.flag = palavra2 == "A" || palavra2 == "T";
    valor = ExtraiPalavraDaDireita(linha, item.flag ? 4 : 3);
  }
  const std::size_t virgula = valor.find(',');
  if (valor.size() < 4 || virgula == std::string::npos) return item;
  // For "12,345" this is 6 - 2 - 1 = 3 decimals.
  const std::size_t decimais = valor.size() - virgula - 1;
  if (decimais != 2 && decimais != 3) return item;
  std::string semVirgula = valor;
  semVirgula.erase(virgula, 1);
  // An amount shorter than six characters is checked whole: "12,34" becomes "1234".
  for (char c : Finais(semVirgula, 6)) {
    if (!EhDigito(c)) return item;
  }
  item.ok = true;
  item.decimais = static_cast<int>(decimais);
  return item;
}

void SeparaQuantidadeUnidade(std::string_view q, std::string& quantidade, std::string& unidade) {
  std::size_t fim = 0;
  while (fim < q.size() && (EhDigito(q[fim]) || q[fim] == ',' || q[fim] == '.')) ++fim;
  std::string_view numero = q.substr(0, fim);
  std::string resto(q.substr(fim));
  std::string inteiro(numero), fracao;
  if (std::size_t virgula = numero.find(','); virgula != std::string_view::npos) {
    inteiro = numero.substr(0, virgula);
    fracao = numero.substr(virgula + 1);
  }
  if (fracao.size() > 3) {
    resto = fracao.substr(3) + resto;
    fracao.resize(3);
  }
  fracao.resize(3, '0');
  std::string digitos = SomenteDigitos(inteiro + fracao);
  // "000" arises when no digit stands before the comma and the decimals are zero, so "KG" alone
  // counts as 1,000. "0KG" gives "0000" and stays zero.
  if (digitos == "000") digitos = "1000";
  quantidade = digitos.substr(0, 7);
  unidade = resto.substr(0, 3);
}

void SeparaCodigoDescricao(std::string_view linha, int k, bool ateFim, std::string& codigo,
                           std::string& descricao) {
  const std::size_t branco = linha.find(' ');
  if (branco == std::string_view::npos) return;
  const std::string r = Apara(linha.substr(branco));
  const std::size_t fimCodigo = r.find(' ');
  if (fimCodigo == std::string::npos) return;
  // Cutting the code to 14 does not move fimCodigo, so the description still starts after the
  // whole code word.
  codigo = r.substr(0, std::min<std::size_t>(fimCodigo, 14));
  if (ateFim) {
    descricao = Apara(std::string_view(r).substr(fimCodigo));
  } else {
    int posicao = 0;
    PalavraDaDireita(r, k + 3, &posicao);
    // posicao is taken as 1-based, with 0 for no such word. With k = 1, "789 ARROZ 2UN 5,00 T1
    // 10,00" has "2UN" as word 4 at offset 10, which leaves "ARROZ" between it and the code.
    const std::size_t inicio = posicao > 0 ? static_cast<std::size_t>(posicao - 1) : 0;
    descricao = inicio > fimCodigo
                    ? Apara(std::string_view(r).substr(fimCodigo, inicio - fimCodigo))
                    : std::string();
  }
  descricao = descricao.substr(0, 100);
}

}  // namespace sarvo
