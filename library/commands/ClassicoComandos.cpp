#include "commands/ClassicoComandos.h"

#include "core/Biblioteca.h"
#include "core/Texto.h"
#include "platform/Cp1252.h"

namespace sarvo {
namespace {

constexpr int kLarguraValor = 15;

// Tax field of a sale: F00, I00, N00, T00 for the rate 16, else "T" + the rate in two digits.
std::string CampoAliquota(std::string_view aliquota) {
  if (aliquota == "FF") return "F00";
  if (aliquota == "II") return "I00";
  if (aliquota == "NN") return "N00";
  int32_t valor = 0;
  if (TextoParaInteiro(aliquota, &valor) && valor == 16) return "T00";
  return "T" + CompletaZeros(aliquota, 2);
}

// Quantity and price mark: "-" on family 1; family 2 tells three price decimals ("H") from two.
char MarcaItem(uint8_t familia, int32_t decimais) {
  if (familia == FamiliaClassico640) return '-';
  return decimais == 3 ? 'H' : 'G';
}

// The second print line of a sale by measure, as the printer prints it under the description.
std::string LinhaMedida(std::string_view unidade) {
  std::string linha;
  if (!unidade.empty()) {
    switch (unidade.front()) {
      case 'K':
        linha = "Peso ";
        break;
      case 'L':
        linha = "Litro";
        break;
      case 'M':
        linha = "Metro";
        break;
      default:
        break;
    }
  }
  const std::string u(unidade);
  return linha + "(" + u + ") X Preco(R$/" + u + ")         Valor";
}

std::string DataSeisDigitos(std::string_view data) {
  if (SomenteDigitos(data).size() <= 6) return CompletaZeros(data, 6);
  const std::string completa = CompletaZeros(data, 8);
  return completa.substr(0, 4) + completa.substr(6, 2);
}

}  // namespace

std::string ComandoLinhaTextoClassico(uint8_t familia, std::string_view texto) {
  return "260" + CompletaEspacos(texto, familia == FamiliaClassico650 ? 48 : 40);
}

std::string ComandoAbreCupomClassico(uint8_t familia, std::string_view consumidor) {
  if (familia == FamiliaClassico650) return "10" + CompletaEspacos(consumidor, 28);
  return "10";
}

int LarguraQuantidadeClassico(uint8_t familia) {
  return familia == FamiliaClassico650 ? 7 : 6;
}

bool ComandoVendeItemClassico(uint8_t familia, const ItemClassico& item, std::string* comando) {
  const int largura = LarguraQuantidadeClassico(familia);
  if (SomenteDigitos(item.quantidade).size() > static_cast<std::size_t>(largura)) return false;
  std::string texto = "11";
  texto += MarcaItem(familia, item.decimais);
  texto += CompletaZeros(item.quantidade, largura);
  texto += CompletaZeros(item.precoUnitario, 11);
  texto += CampoAliquota(item.aliquota);
  texto += "&" + CompletaZeros(item.desconto, kLarguraValor);
  texto += CompletaEspacos(item.unidade, 2);
  texto += CompletaZeros(item.codigo, 13);
  if (platform::UpperCp1252(item.unidade) == "UN") {
    texto += "0" + CompletaEspacos(item.descricao, 20);
  } else {
    texto +=
        "2" + CompletaEspacos(item.descricao, 38) + CompletaEspacos(LinhaMedida(item.unidade), 38);
  }
  *comando = std::move(texto);
  return true;
}

std::string ComandoCancelaItemClassico(std::string_view item) {
  return "12" + CompletaZeros(item, 3);
}

std::string ComandoLeituraMFDatasClassico(std::string_view inicio, std::string_view fim) {
  return "17" + DataSeisDigitos(inicio) + DataSeisDigitos(fim);
}

std::string ComandoLeituraMFReducoesClassico(std::string_view inicio, std::string_view fim) {
  return "18" + CompletaZeros(inicio, 4) + CompletaZeros(fim, 4);
}

std::string ComandoIniciaFechamentoClassico(std::string_view flag, std::string_view valor) {
  return (flag == "A" ? "06@&" : "06&") + CompletaZeros(valor, kLarguraValor);
}

std::string ComandoFormaPagamentoClassico(std::string_view meio, std::string_view valor,
                                          int32_t dinheiro) {
  int32_t numero = 0;
  const int64_t forma = TextoParaInteiro(meio, &numero) ? int64_t{numero} + dinheiro - 1 : dinheiro;
  return "07" + CompletaZeros(std::to_string(forma), 2) + CompletaZeros(valor, kLarguraValor) + "1";
}

std::string ComandoPagamentoFechamentoClassico(std::string_view meio) {
  return "07" + CompletaZeros(meio, 2) + std::string(kLarguraValor, '0') + "0";
}

std::string ComandoFechaCupomClassico(std::string_view mensagem) {
  return "08S" + CompletaZeros(std::to_string(mensagem.size()), 3) + std::string(mensagem);
}

std::string ComandoValorNaoFiscalClassico(std::string_view meio, std::string_view valor) {
  return "23" + CompletaZeros(meio, 2) + CompletaZeros(valor, kLarguraValor) + "%0000";
}

std::string ComandoLeRegistradorClassico(int registrador) {
  return "34M" + CompletaZeros(std::to_string(registrador), 2);
}

}  // namespace sarvo
