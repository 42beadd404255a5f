// Opening, hand-over files, sales and item operations of the Corbex coupon.
#include "commands/CupomCorbex.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "commands/DocumentosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/ReplaceFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Two implied decimals: 1000 stands for 10,00.
constexpr FormaNumero kCentavos = FormaNumero::Implicitas2;

// Builds one quoted parameter, such as Unidade="Un". Only the text goes through TextoEntreAspas;
// the name is written as it is, so it must be a fixed parameter name.
std::string EntreAspas(std::string_view nome, std::string_view texto) {
  return std::string(nome) + "=\"" + TextoEntreAspas(texto) + "\"";
}

// Rewrites a hand-over file with the lines, each ended by CR LF. A failed write leaves the file
// the next step would read as it was, never empty or cut.
int32_t GravaLinhas(Biblioteca& b, std::string_view arquivo,
                    std::initializer_list<std::string_view> linhas) {
  std::string conteudo;
  for (std::string_view linha : linhas) {
    conteudo += linha;
    conteudo += "\r\n";
  }
  if (platform::ReplaceFile(platform::NativePath(arquivo), conteudo)) return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar " + platform::NativePath(arquivo));
}

// The lines of AUMENTA.TXT joined by a line feed; the file is deleted. Lines end at CR LF, LF or
// CR; a break at the very end starts no empty line.
std::string ConsomeAumentaDescricao() {
  // Binary mode keeps CR and LF as stored, which the loop below needs to tell the three line
  // endings apart.
  std::ifstream arquivo(platform::NativePath(kArquivoAumentaDescricao), std::ios::binary);
  std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  // Closed before the delete, since Windows refuses to delete a file that is still open this way.
  arquivo.close();
  ApagaArquivo(kArquivoAumentaDescricao);
  std::string descricao;
  for (std::size_t i = 0; i < conteudo.size(); ++i) {
    char c = conteudo[i];
    if (c != '\r' && c != '\n') {
      descricao += c;
      continue;
    }
    // CR LF counts as one break, so its LF is skipped, and a line feed is added only when more
    // text follows. "AB", CR LF, "CD", CR LF gives AB and CD with one line feed between them and
    // none at the end.
    if (c == '\r' && i + 1 < conteudo.size() && conteudo[i + 1] == '\n') ++i;
    if (i + 1 < conteudo.size()) descricao += '\n';
  }
  return descricao;
}

// The tax part of a sale's parameters: special codes, a percentage (more than two characters) or
// the code of a programmed rate as given.
struct Aliquota {
  // The complete name=value pair, ready to stand at the head of the VendeItem parameters.
  std::string parte;
  // Tells EnviaVenda to add the AliquotaICMS choice, and the sales to check the rate as a number.
  bool percentual = false;
  // False only for a rate code that may not be sent without quotes. The sales must test it before
  // sending anything.
  bool valida = true;
};

// "ii" gives CodAliquota=-3, "1800" gives PercentualAliquota=18,00 and "T1" gives CodAliquota=T1.
// Case is ignored for the special codes only; any other code goes out as the caller wrote it.
Aliquota ParteAliquota(std::string_view aliquota) {
  static constexpr std::pair<std::string_view, std::string_view> kEspeciais[] = {
      {"FF", "-2"}, {"II", "-3"}, {"NN", "-4"}, {"FS", "-11"}, {"IS", "-12"}, {"NS", "-13"},
  };
  std::string maiusculas = platform::UpperCp1252(aliquota);
  for (auto [sigla, codigo] : kEspeciais) {
    if (maiusculas == sigla) return {"CodAliquota=" + std::string(codigo)};
  }
  if (aliquota.size() > 2) return {"PercentualAliquota=" + FormataValor(aliquota), true};
  // This is the one branch that sends caller text unchanged and unquoted, so it carries its own
  // check. A percentage is checked later by NumerosValidos in the sales.
  return {"CodAliquota=" + std::string(aliquota), false, ValorSemAspasValido(aliquota)};
}

// VendeItem; a percentage is first offered as ICMS and, refused with 8005, once as service tax.
int32_t EnviaVenda(Biblioteca& b, const Aliquota& aliquota, std::string_view resto) {
  std::string parametros = aliquota.parte + " " + std::string(resto);
  if (!aliquota.percentual) return EnviaComandoCorbex(b, "VendeItem", parametros);
  int32_t resultado = EnviaComandoCorbex(b, "VendeItem", "AliquotaICMS=true " + parametros);
  // Only 8005 earns the second attempt; any other refusal is returned at once. The result is
  // tested as well, so the error code counts only when this sale failed.
  if (resultado != SARVO_OK && b.UltimoErro == kErroAliquotaNaoProgramada) {
    resultado = EnviaComandoCorbex(b, "VendeItem", "AliquotaICMS=false " + parametros);
  }
  return resultado;
}

// Quantity of VendeItem by the quantity type: "F" carries three implied decimals (1500 is 1,500);
// any other is a decimal number ("I" first reduced to its digits).
std::string QuantidadeVenda(std::string_view tipo, std::string_view quantidade) {
  std::string maiusculo = platform::UpperCp1252(tipo);
  if (maiusculo == "F") return FormataValorTresDecimais(quantidade);
  std::string texto = maiusculo == "I" ? SomenteDigitos(quantidade) : std::string(quantidade);
  // CompletaDecimais changes the text in place. The "F" branch returns before this because its
  // decimals are already implied in the digits.
  CompletaDecimais(3, texto);
  return FormataValorTresDecimais(texto);
}

// Type "F" carries three implied decimals and "I" counts whole units; any other is a decimal
// number.
FormaNumero FormaQuantidade(std::string_view tipo) {
  // The form chosen here is what NumerosValidos checks before VendeItemCorbex sends anything, and
  // QuantidadeVenda then converts the same text. A new quantity type has to be added in both.
  if (platform::UpperCp1252(tipo) == "F") return FormaNumero::Implicitas3;
  if (platform::UpperCp1252(Apara(tipo)) == "I") return FormaNumero::Inteiro;
  return FormaNumero::Decimal3;
}

// Works on a copy because CompletaDecimais changes its argument, which leaves the caller's value
// untouched.
std::string ComDecimais(int n, std::string_view valor) {
  std::string texto(valor);
  CompletaDecimais(n, texto);
  return texto;
}

// Product name of a department sale sold by a measure: the description in 30 columns and the
// heading of the measure.
std::string NomeComMedida(std::string_view descricao, std::string_view unidade) {
  std::string tipo;
  if (!unidade.empty()) {
    // Only the first letter chooses the heading, and only in upper case. "KG" gives "Peso (KG)"
    // followed by a price heading with R$/KG, while an unknown letter leaves just the unit in
    // brackets.
    switch (unidade.front()) {
      case 'K':
        tipo = "Peso ";
        break;
      case 'L':
        tipo = "Litro";
        break;
      case 'M':
        tipo = "Metro";
        break;
      default:
        break;
    }
  }
  std::string u(unidade);
  return CompletaEspacos(descricao, 30) + tipo + "(" + u + ")    X    Preco(R$/" + u +
         ")            Valor";
}

}  // namespace

int32_t AbreCupomCorbex(Biblioteca& b, const std::string& consumidor) {
  // Blanks alone count as no consumer and send no parameter. A text that has content goes out with
  // its outer blanks, since the trimmed copy serves only the test.
  std::string parametros = Apara(consumidor).empty() ? "" : EntreAspas("IdConsumidor", consumidor);
  int32_t resultado = EnviaComandoCorbex(b, "AbreCupomFiscal", parametros);
  if (resultado != SARVO_OK) return resultado;
  // The coupon is already open at this point, so a 0 from this reading does not mean that the
  // opening was refused.
  return AtualizaICMSCupom(b, false);
}

// Each consumer field is left out when blank, independently of the others. Unlike AbreCupomCorbex,
// this opening takes no ICMS reading and returns the printer's answer directly.
int32_t AbreCupomMFDCorbex(Biblioteca& b, const std::string& consumidor, const std::string& nome,
                           const std::string& endereco) {
  std::string parametros;
  if (!Apara(consumidor).empty()) parametros += EntreAspas("IdConsumidor", consumidor);
  if (!Apara(nome).empty()) parametros.append(" ").append(EntreAspas("NomeConsumidor", nome));
  if (!Apara(endereco).empty()) {
    parametros.append(" ").append(EntreAspas("EnderecoConsumidor", endereco));
  }
  return EnviaComandoCorbex(b, "AbreCupomFiscal", parametros);
}

int32_t IdentificaConsumidorCorbex(Biblioteca& b, const std::string& consumidor,
                                   const std::string& nome, const std::string& endereco) {
  // Three lines are written even when a value is empty, so each value keeps its place in the file.
  return GravaLinhas(b, kArquivoIdConsumidor, {consumidor, nome, endereco});
}

// The text waits in the file until the next VendeItemCorbex, which uses it in place of its own
// description. A second call before that sale replaces the first text.
int32_t AumentaDescricaoItemCorbex(Biblioteca& b, const std::string& descricao) {
  return GravaLinhas(b, kArquivoAumentaDescricao, {descricao});
}

int32_t VendeItemCorbex(Biblioteca& b, const std::string& codigo, const std::string& descricao,
                        const std::string& aliquota, const std::string& tipoQuantidade,
                        const std::string& quantidade, int32_t casasDecimais,
                        const std::string& valorUnitario, const std::string& tipoDesconto,
                        const std::string& desconto) {
  // The existence of the file decides, not its content: an empty one replaces the description with
  // an empty name.
  std::string nome =
      platform::FileExists(kArquivoAumentaDescricao) ? ConsomeAumentaDescricao() : descricao;
  Aliquota parte = ParteAliquota(aliquota);
  if (!parte.valida) return ParametroInvalido(b, "CodAliquota");
  // An empty text is passed when the rate is a code, so that T1 or FF is not judged as a number.
  // The price form follows casasDecimais exactly as the conversion further down does.
  if (!NumerosValidos(b, {{"PercentualAliquota", parte.percentual ? aliquota : "", kCentavos},
                          {"Quantidade", quantidade, FormaQuantidade(tipoQuantidade)},
                          {"PrecoUnitario", valorUnitario,
                           casasDecimais == 3 ? FormaNumero::Implicitas3 : kCentavos},
                          {"Desconto", desconto, FormaNumero::Decimal2}})) {
    return SARVO_FALHA;
  }
  // Comes after the argument checks, so a bad argument is refused before this step. If it fails,
  // VendeItem is not sent.
  int32_t resultado = AtualizaICMSCupom(b, false);
  if (resultado != SARVO_OK) return resultado;

  // With 3 decimal places "1500" is 1,500; with any other number of places it is 15,00.
  std::string preco =
      casasDecimais == 3 ? FormataValorTresDecimais(valorUnitario) : FormataValor(valorUnitario);
  // Type "I" is sold as "Un". Any other type text is itself sent as the unit, so "F" goes out as
  // Unidade="F".
  std::string unidade = platform::UpperCp1252(Apara(tipoQuantidade)) == "I" ? "Un" : tipoQuantidade;
  std::string resto = EntreAspas("CodProduto", codigo) + " " + EntreAspas("NomeProduto", nome) +
                      " PrecoUnitario=" + preco +
                      " Quantidade=" + QuantidadeVenda(tipoQuantidade, quantidade) + " " +
                      EntreAspas("Unidade", unidade);
  resultado = EnviaVenda(b, parte, resto);
  if (resultado != SARVO_OK) return resultado;

  // The discount is a decimal number, not implied cents, so its decimals are completed before the
  // zero test and the formatting.
  std::string valorDesconto = ComDecimais(2, desconto);
  if (ValorZero(valorDesconto)) return SARVO_OK;
  std::string campo = tipoDesconto == "%" ? "ValorPercentual" : "ValorAcrescimo";
  // The minus sign is what makes this a discount, as the same command with a positive value is a
  // surcharge. The item has been sold by now, so a failure here concerns the discount alone.
  return EnviaComandoCorbex(b, "AcresceItemFiscal",
                            "Cancelar=false " + campo + "=-" + FormataValor(valorDesconto));
}

int32_t VendeItemDepartamentoCorbex(Biblioteca& b, const std::string& codigo,
                                    const std::string& descricao, const std::string& aliquota,
                                    const std::string& valorUnitario, const std::string& quantidade,
                                    const std::string& acrescimo, const std::string& desconto,
                                    const std::string& departamento, const std::string& unidade) {
  Aliquota parte = ParteAliquota(aliquota);
  if (!parte.valida) return ParametroInvalido(b, "CodAliquota");
  // Price and department go out without quotes, so they must pass the character check as well as
  // the number check below.
  if (!ValorSemAspasValido(valorUnitario)) return ParametroInvalido(b, "PrecoUnitario");
  if (!ValorSemAspasValido(departamento)) return ParametroInvalido(b, "CodDepartamento");
  // Here the price is a decimal number of up to three places, unlike the implied decimals of
  // VendeItemCorbex, so the two sales do not take the same price text.
  if (!NumerosValidos(b, {{"PercentualAliquota", parte.percentual ? aliquota : "", kCentavos},
                          {"PrecoUnitario", valorUnitario, FormaNumero::Decimal3},
                          {"Quantidade", quantidade, FormaNumero::Decimal3},
                          {"Acrescimo", acrescimo, FormaNumero::Decimal2},
                          {"Desconto", desconto, FormaNumero::Decimal2},
                          {"CodDepartamento", departamento, FormaNumero::Inteiro}})) {
    return SARVO_FALHA;
  }
  int32_t resultado = AtualizaICMSCupom(b, false);
  if (resultado != SARVO_OK) return resultado;

  // "UN" in any case keeps the plain description. Any other unit, the empty one included, turns
  // the name into the padded description with its measure heading.
  std::string nome =
      platform::UpperCp1252(unidade) == "UN" ? descricao : NomeComMedida(descricao, unidade);
  std::string resto = EntreAspas("CodProduto", codigo) + " " + EntreAspas("NomeProduto", nome) +
                      " PrecoUnitario=" + ComDecimais(3, valorUnitario) +
                      " Quantidade=" + FormataValorTresDecimais(ComDecimais(3, quantidade)) + " " +
                      EntreAspas("Unidade", unidade) + " CodDepartamento=" + departamento;
  resultado = EnviaVenda(b, parte, resto);
  if (resultado != SARVO_OK) return resultado;

  std::string valorDesconto = ComDecimais(2, desconto);
  std::string valorAcrescimo = ComDecimais(2, acrescimo);
  // At most one adjustment is sent. The discount goes first and returns, so a surcharge given
  // along with a non-zero discount is not sent.
  if (!ValorZero(valorDesconto)) {
    return EnviaComandoCorbex(b, "AcresceItemFiscal",
                              "Cancelar=false ValorAcrescimo=-" + FormataValor(valorDesconto));
  }
  if (!ValorZero(valorAcrescimo)) {
    return EnviaComandoCorbex(b, "AcresceItemFiscal",
                              "Cancelar=false ValorAcrescimo=" + FormataValor(valorAcrescimo));
  }
  // Reached only with both adjustments zero, so this is the success of the sale itself.
  return resultado;
}

int32_t AcrescimoDescontoItemMFDCorbex(Biblioteca& b, const std::string& item,
                                       const std::string& flag, const std::string& tipo,
                                       const std::string& valor) {
  // The item number is sent without quotes, so its characters are checked before it joins the
  // command.
  if (!ValorSemAspasValido(item)) return ParametroInvalido(b, "NumItem");
  if (!NumerosValidos(b, {{"Valor", valor, kCentavos}})) return SARVO_FALHA;
  std::string campo = tipo == "%" ? "ValorPercentual" : "ValorAcrescimo";
  // ValorComSinal turns the flag into the sign of the value, so one command serves surcharge and
  // discount.
  return EnviaComandoCorbex(
      b, "AcresceItemFiscal",
      "Cancelar=false NumItem=" + item + " " + campo + "=" + ValorComSinal(flag, valor));
}

// The flag is ignored: the command carries only the item number and does not say whether a
// surcharge or a discount is to be cancelled.
int32_t CancelaAcrescimoDescontoItemMFDCorbex(Biblioteca& b, const std::string&,
                                              const std::string& item) {
  if (!ValorSemAspasValido(item)) return ParametroInvalido(b, "NumItem");
  return EnviaComandoCorbex(b, "AcresceItemFiscal", "Cancelar=true NumItem=" + item);
}

int32_t CancelaItemAnteriorCorbex(Biblioteca& b) {
  // No item is named here. CancelaItemGenericoCorbex sends the same command with NumItem to pick
  // one.
  return EnviaComandoCorbex(b, "CancelaItemFiscal", "");
}

int32_t CancelaItemGenericoCorbex(Biblioteca& b, const std::string& item) {
  if (!ValorSemAspasValido(item)) return ParametroInvalido(b, "NumItem");
  return EnviaComandoCorbex(b, "CancelaItemFiscal", "NumItem=" + item);
}

}  // namespace sarvo
