/*
 * Turns library result codes into messages for the user and holds small text helpers: decimal
 * formatting, CNPJ and CPF check digits, folder choice. VerificaRetorno writes to the user log
 * and, for result 0, asks LeMensagemErro for the library's own error text; MostraErroImpressora
 * fetches that text itself and opens an error box. A refusal detail left by DefineDetalheRecusa
 * waits in shared static state until the next VerificaRetorno call takes it.
 */
#include "manager/calls/Auxiliar.h"

#include <string>
#include <utility>
#include <vector>

#include "manager/calls/ECF.h"
#include "manager/window/Janela.h"
#include "records/Texto.h"

namespace nimbral {

const std::string MsgSucesso = "Operação executada com Sucesso!";
const std::string MsgFalha = "Operação falhou!";

namespace {

// Without a zero, find gives npos and substr keeps the whole text.
std::string AteOZero(const std::string& texto) {
  return texto.substr(0, texto.find('\0'));
}

// Check digit of the weighted sum: 0 when the rest is below 2, else 11 - rest.
int DigitoCNPJ(const std::string& digitos, const std::vector<int>& pesos) {
  int soma = 0;
  // The weights decide how many digits are read, so the same 14-digit text serves both passes: 12
  // digits, then 13.
  for (std::size_t i = 0; i < pesos.size(); ++i) soma += (digitos[i] - '0') * pesos[i];
  int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

bool LeMensagemErro(std::string& mensagem) {
  int32_t codigo = 0;
  Texto1252 texto;
  int32_t resultado = ECF_RetornoImpressora(codigo, texto);
  mensagem = "Erro nº: " + std::to_string(codigo) + " - " + AteOZero(texto.Utf8());
  return resultado == 1;
}

namespace {

std::string& DetalheRecusa() {
  static std::string detalhe;
  return detalhe;
}

}  // namespace

void DefineDetalheRecusa(const std::string& detalhe) {
  DetalheRecusa() = detalhe;
}

bool VerificaRetorno(int32_t resultado) {
  std::string detalhe;
  // Taken out before the result is looked at, so a success or another code also discards it and it
  // cannot end up on a later, unrelated -2.
  std::swap(detalhe, DetalheRecusa());
  if (resultado == 1) return true;
  std::string texto;
  switch (resultado) {
    case 0:
      // LeMensagemErro fills texto even when it returns false; the fixed text then replaces it.
      if (!LeMensagemErro(texto)) texto = "Erro na comunicação.";
      break;
    case -2:
      texto = "Erro Nº: -2 - Parâmetro inválido";
      if (!detalhe.empty()) texto += ": " + detalhe;
      break;
    case -4:
      texto = "Erro Nº: -4 - Arquivo ini não encontrado ou parâmetro inválido para o nome da porta";
      break;
    case -5:
      texto = "Erro Nº: -5 - Erro ao abrir a porta de comunicação";
      break;
    case -6:
      texto = "Erro Nº: -6 - Impressora desligada ou cabo de comunicação desconectado";
      break;
    case -27:
      texto = "Erro Nº: -27 - Status da impressora diferente de 6,0,0,0 (Ack, St1, St2 e St3)";
      break;
    default:
      texto = "Erro não identificado";
  }
  frmQuadrel().AdicionaRetorno("  <- " + texto);
  return false;
}

bool MostraErroImpressora(int32_t resultado) {
  if (resultado == 1) return true;
  auto funcao = Resolve<decltype(&::Sarvo_RetornoImpressora)>("Sarvo_RetornoImpressora");
  int32_t codigo = 0;
  std::string mensagem;
  // Size 0 empties the variable, so RecolheSaida later gives it just the length of the text
  // written.
  std::vector<char> buffer = PreparaSaida(mensagem, 0);
  funcao(&codigo, buffer.data());
  RecolheSaida(buffer, mensagem);
  frmQuadrel().MostraErro(
      "Erro Nº " + std::to_string(codigo) + "\r\n" + Texto1252::DeBytes(AteOZero(mensagem)).Utf8(),
      "Erro");
  return false;
}

std::string FormataDecimal(const std::string& texto) {
  std::size_t virgula = texto.find(',');
  if (virgula == std::string::npos) return texto;
  std::string inteiro = "00" + sarvo::Apara(std::string_view(texto).substr(0, virgula));
  std::string decimais = sarvo::Apara(std::string_view(texto).substr(virgula + 1)) + "00";
  // The zeros added above guarantee two characters on each side. Extra decimals are cut, not
  // rounded: "7,999" gives "07,99".
  return inteiro.substr(inteiro.size() - 2) + "," + decimais.substr(0, 2);
}

bool CNPJValido(const std::string& texto) {
  if (texto.size() != 14 || !sarvo::EhNumerico(texto)) return false;
  int primeiro = DigitoCNPJ(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  // The thirteenth digit read here is the typed first check digit, which the return line compares
  // as well.
  int segundo = DigitoCNPJ(texto, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return primeiro == texto[12] - '0' && segundo == texto[13] - '0';
}

bool CPFValido(const std::string& texto) {
  if (texto.size() != 11 || !sarvo::EhNumerico(texto)) return false;
  // Repeated digits such as 11111111111 would satisfy the arithmetic below.
  if (texto.find_first_not_of(texto[0]) == std::string::npos) return false;
  int soma = 0;
  for (int i = 0; i < 9; ++i) soma += (texto[i] - '0') * (10 - i);
  // For 111444777 the sum is 162, the rest 8 and v is 3; a rest of 0 or 1 gives 11 or 10, which
  // becomes 0.
  int v = 11 - soma % 11;
  if (v >= 10) v = 0;
  soma = 0;
  for (int i = 0; i < 9; ++i) soma += (texto[i] - '0') * (11 - i);
  // The computed first digit joins with weight 2: 198 + 6 = 204, rest 6, so w is 5 and the number
  // ends in 35.
  soma += v * 2;
  int w = 11 - soma % 11;
  if (w >= 10) w = 0;
  return v == texto[9] - '0' && w == texto[10] - '0';
}

bool SelecionaPasta(std::string& pasta, const std::string& titulo) {
  return frmQuadrel().SelecionaPasta(pasta, titulo);
}

}  // namespace nimbral
