/*
 * Answers status questions by reading named registers through LeRegistroCorbex and turning their
 * text into numbers, bit flags or ValorRetorno. The drawer reading also serves as the test of
 * whether the printer answers. The rest works on the computer's side: it hands out the last error,
 * reads the return file, and picks, tests and closes port 1. The Biblioteca object carries what
 * these functions share: the status triple, the last error and the return value.
 */
#include "commands/StatusCorbex.h"

#include <fstream>
#include <string>

#include "commands/LeitoresCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr std::string_view kCupomFiscal = "3";
constexpr int32_t kImpressoraDesligada = -6;
constexpr std::string_view kMsgPorta = "Erro Abertura Porta Serial";

// An indicator is on when the first character of its value is not "0".
bool Ligado(std::string_view valor) {
  // An empty value counts as on, so a caller must not pass a value that was not read.
  return valor.empty() || valor.front() != '0';
}

void Escreve(int32_t* saida, int32_t valor) {
  if (saida) *saida = valor;
}

int32_t Bit(int32_t valor, int32_t bit, bool ligado) {
  return ligado ? (valor | bit) : (valor & ~bit);
}

}  // namespace

int32_t LimpaErroCorbex(Biblioteca& b) {
  b.ST2 = 0;
  return LimpaErro(b);
}

// Starts from the kept byte and decides three bits anew, clearing as well as setting. Kept 0xC2,
// with no open coupon and paper present but near its end, gives 0x40: 0x02 and 0x80 are cleared
// and 0x40 is set.
int32_t RefazST1(int32_t guardado, bool cupomAberto, bool semPapel, bool poucoPapel) {
  int32_t st1 = guardado & 0xFF;
  st1 = Bit(st1, 0x02, cupomAberto);
  st1 = Bit(st1, 0x80, semPapel);
  return Bit(st1, 0x40, poucoPapel && !semPapel);
}

int32_t RefazST2(int32_t guardado) {
  return guardado & 0xFF & ~0x04;
}

int32_t VerificaEstadoImpressoraCorbex(Biblioteca& b, int32_t* ack, int32_t* st1, int32_t* st2) {
  // Every read resets the triple; the status of the previous command is put back at the end.
  const int32_t st1Guardado = b.ST1, st2Guardado = b.ST2;
  std::string documento, semPapel, poucoPapel;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "TipoDocEmEmissao", documento);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeRegistroCorbex(b, Registro::Indicador, "SemPapel", semPapel);
  if (resultado != SARVO_OK) return resultado;
  const bool acabou = Ligado(semPapel);
  if (!acabou) {
    resultado = LeRegistroCorbex(b, Registro::Indicador, "SensorPoucoPapel", poucoPapel);
    if (resultado != SARVO_OK) return resultado;
  }
  // Set only after the last read, since another read would reset the triple again.
  b.ACK = 6;
  // poucoPapel is still empty when the paper is out, and Ligado takes empty for on; testing acabou
  // first keeps that from counting as near the end.
  b.ST1 = RefazST1(st1Guardado, documento == kCupomFiscal, acabou, !acabou && Ligado(poucoPapel));
  b.ST2 = RefazST2(st2Guardado);
  Escreve(ack, b.ACK);
  Escreve(st1, b.ST1);
  Escreve(st2, b.ST2);
  return SARVO_OK;
}

int32_t FlagsFiscaisCorbex(Biblioteca& b, int32_t* flags) {
  Escreve(flags, 0);
  std::string documento, diaFechado, estado, ultimo, horarioVerao;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "TipoDocEmEmissao", documento);
  if (resultado != SARVO_OK) return resultado;
  const bool cupom = documento == kCupomFiscal;
  resultado = LeRegistroCorbex(b, Registro::Indicador, "DiaFechado", diaFechado);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeRegistroCorbex(b, Registro::Texto, "NomeEstadoFiscal", estado);
  if (resultado != SARVO_OK) return resultado;
  std::string aparado = Apara(estado);
  const bool totalizando = aparado == "ESTADO_TOTALIZANDO" || aparado == "ESTADO_PAGAMENTO";
  bool cupomRecente = cupom;
  // An open coupon already settles bit 0x20, so the last document is asked for only when none is
  // open.
  if (!cupom) {
    resultado = LeRegistroCorbex(b, Registro::Inteiro, "TipoUltimoDocEmitido", ultimo);
    if (resultado != SARVO_OK) return resultado;
    cupomRecente = ultimo == kCupomFiscal;
  }
  resultado = LeRegistroCorbex(b, Registro::Indicador, "HorarioVerao", horarioVerao);
  if (resultado != SARVO_OK) return resultado;
  int32_t valor = 0;
  valor = Bit(valor, 0x01, cupom);
  valor = Bit(valor, 0x02, totalizando);
  // Daylight saving needs exactly "11", while the day counts as closed for anything but "00", an
  // empty value included.
  valor = Bit(valor, 0x04, horarioVerao == "11");
  valor = Bit(valor, 0x08, diaFechado != "00");
  valor = Bit(valor, 0x20, cupomRecente);
  Escreve(flags, valor);
  return SARVO_OK;
}

int32_t FlagsFiscaisStrCorbex(Biblioteca& b) {
  int32_t flags = 0;
  int32_t resultado = FlagsFiscaisCorbex(b, &flags);
  // The bits used add up to at most 47, so three digits hold them. An open coupon being paid is 1
  // + 2 + 32, given as "035" when no other bit is on.
  if (resultado == SARVO_OK) b.ValorRetorno = CompletaZeros(std::to_string(flags), 3);
  return resultado;
}

int32_t LeIndicadoresCorbex(Biblioteca& b, int32_t* indicadores) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "Indicadores", valor);
  if (resultado == SARVO_OK) Escreve(indicadores, static_cast<int32_t>(PalavraIndicadores(valor)));
  return resultado;
}

int32_t VerificaZPendenteCorbex(Biblioteca& b, int32_t* pendente) {
  // Only this bit counts: a word of 132 (0x84) gives 1, one of 127 (0x7F) gives 0.
  constexpr int64_t kZPendente = 0x80;
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "Indicadores", valor);
  if (resultado == SARVO_OK)
    Escreve(pendente, (PalavraIndicadores(valor) & kZPendente) != 0 ? 1 : 0);
  return resultado;
}

int32_t CodigoEstadoFiscal(std::string_view estado) {
  struct Linha {
    std::string_view estado;
    int32_t codigo;
  };
  static constexpr Linha kEstados[] = {
      {"ESTADO_TOTALIZANDO", 8}, {"ESTADO_PAGAMENTO", 8},     {"ESTADO_GERENCIAL", 4},
      {"ESTADO_VINCULADO", 2},   {"ESTADO_VENDA_NFISCAL", 1},
  };
  // Blanks around are dropped, but letter case must match the table; an empty or unknown state
  // gives 0.
  std::string aparado = Apara(estado);
  for (const Linha& linha : kEstados) {
    if (linha.estado == aparado) return linha.codigo;
  }
  return 0;
}

int32_t StatusEstendidoMFDCorbex(Biblioteca& b, int32_t* codigo) {
  Escreve(codigo, 0);
  std::string estado;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "NomeEstadoFiscal", estado);
  if (resultado == SARVO_OK) Escreve(codigo, CodigoEstadoFiscal(estado));
  return resultado;
}

int32_t VerificaModoOperacaoCorbex(Biblioteca& b) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Indicador, "IntervencaoTecnica", valor);
  // Ligado is true for an empty value too, which therefore reports "0". Assigning a char makes a
  // text of one character.
  if (resultado == SARVO_OK) b.ValorRetorno = Ligado(valor) ? '0' : '1';
  return resultado;
}

int32_t VerificaTruncamentoCorbex(Biblioteca& b) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "Arredondamento", valor);
  if (resultado == SARVO_OK) b.ValorRetorno = valor == "1" ? '1' : '0';
  return resultado;
}

int32_t VerificaTipoImpressoraCorbex(Biblioteca& b, int32_t* tipo) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "TipoECF", valor);
  if (resultado == SARVO_OK) Escreve(tipo, 1);
  return resultado;
}

int32_t VerificaTipoImpressoraStrCorbex(Biblioteca& b) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "TipoECF", valor);
  if (resultado == SARVO_OK) {
    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows
    // it, and the "a" of "ao" is one.
    b.ValorRetorno =
        "Impressora fiscal, gaveta, autentica\xE7"
        "ao.";
  }
  return resultado;
}

int32_t VerificaEstadoGavetaCorbex(Biblioteca& b, int32_t* estado) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Indicador, "SensorGaveta", valor);
  int32_t lido =
      !valor.empty() && valor.front() >= '0' && valor.front() <= '9' ? valor.front() - '0' : 0;
  // Runs after a failed read too, so a 0 that stands for "no digit" becomes 1 here; a sensor digit
  // of 5 becomes 0.
  if (b.ModoGaveta == "1") lido = lido == 0 ? 1 : 0;
  Escreve(estado, lido);
  return resultado;
}

int32_t VerificaEstadoGavetaStrCorbex(Biblioteca& b) {
  int32_t estado = 0;
  int32_t resultado = VerificaEstadoGavetaCorbex(b, &estado);
  if (resultado == SARVO_OK) b.ValorRetorno = std::to_string(estado);
  return resultado;
}

int32_t VerificaSensorPoucoPapelMFDCorbex(Biblioteca& b) {
  std::string valor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Indicador, "SensorPoucoPapel", valor);
  b.ValorRetorno = resultado == SARVO_OK ? valor.substr(0, 1) : "0";
  return resultado;
}

// The drawer state is thrown away: only whether the read succeeded matters, and every other result
// is folded into -6.
int32_t VerificaImpressoraLigadaCorbex(Biblioteca& b) {
  int32_t estado = 0;
  return VerificaEstadoGavetaCorbex(b, &estado) == SARVO_OK ? SARVO_OK : kImpressoraDesligada;
}

int32_t HabilitaDesabilitaRetornoEstendidoMFDCorbex(Biblioteca& b, const std::string&) {
  return LeValorRetornoCorbex(b, Registro::Texto, "NumeroSerieECF");
}

int32_t VerificaReducaoZAutomatica(Biblioteca&, int32_t* automatica) {
  Escreve(automatica, 0);
  return SARVO_OK;
}

int32_t RetornoImpressora(Biblioteca& b, int32_t* codigo, char* mensagem, std::size_t maximo) {
  Escreve(codigo, b.UltimoErro);
  CopiaSaida(mensagem, b.MensagemErro, maximo);
  return SARVO_OK;
}

int32_t LeArquivoRetorno(Biblioteca& b, char* linha, std::size_t maximo) {
  std::string caminho = CaminhoArquivoRetorno(b);
  // Refused before the file is opened, so its present first line is not handed out while the flag
  // is set.
  if (b.RetornoDesatualizado) return ImpossivelGravar(b, caminho);
  std::ifstream arquivo(platform::NativePath(caminho), std::ios::binary);
  if (!platform::FileExists(caminho) || !arquivo) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao ler " + platform::NativePath(caminho));
  }
  std::string primeira;
  std::getline(arquivo, primeira);
  // Binary mode keeps the CR, and getline removes only the LF, so a line "12,50" ended by CR LF
  // must be cut here.
  if (std::size_t fim = primeira.find('\r'); fim != std::string::npos) primeira.resize(fim);
  CopiaSaida(linha, primeira, maximo);
  return SARVO_OK;
}

int32_t TestaAberturaPorta(Biblioteca& b) {
  {
    // The inner block ends the life of ini before the port is opened.
    platform::IniFile ini(CaminhoIni());
    LeConfiguracaoPorta(b, ini);
  }
  if (!AbrePorta(b, 1)) {
    return Falha(b, SARVO_ERRO_PORTA, std::string(kMsgPorta), RegistroFalha::Nenhum,
                 SARVO_ERRO_PORTA);
  }
  LimpaErroCorbex(b);
  FechaPorta(b, 1);
  return SARVO_OK;
}

std::string NomePortaCOM(std::string_view texto) {
  // At most two characters are taken: "COM12" gives COM12, "COM123" gives COM12 as well, and "COM"
  // alone gives COM1.
  std::string_view numero = texto.size() > 3 ? texto.substr(3, 2) : std::string_view();
  return "COM" + std::to_string(InteiroOuPadrao(numero, 1));
}

int32_t IniciaPorta(Biblioteca& b, const std::string& texto) {
  // The temporary IniFile is gone at the end of this statement, before TestaAberturaPorta opens
  // the same file. The name stays written even when the test fails.
  platform::IniFile(CaminhoIni()).WriteString("Sistema", "Porta", NomePortaCOM(texto));
  return TestaAberturaPorta(b);
}

int32_t FechaPortaSerialCorbex(Biblioteca& b) {
  FechaPorta(b, 1);
  return LimpaErro(b);
}

}  // namespace sarvo
