#include "files/RFDPorData.h"

#include <algorithm>
#include <string>

#include "commands/DocumentosCorbex.h"
#include "commands/LeitoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "files/ConverteMFD.h"
#include "files/Sintegra.h"
#include "records/RegistrosRFD.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kContadorReducoes = 9;
constexpr int kReducaoDepuracao = 121;
constexpr int kNenhumaReducao = 9999;

// Clears the range and SintegraAtivo however the run ends.
struct LimpaFaixa {
  Biblioteca& b;
  ~LimpaFaixa() {
    b.RFDDataInicial.clear();
    b.RFDDataFinal.clear();
    b.SintegraAtivo = false;
  }
};

void LogFaixa(const Biblioteca& b, std::string_view passo, std::string_view inicio,
              std::string_view fim, int primeiro, int ultimo) {
  GravaLog(b, "*** " + std::string(passo) + "(" + std::string(inicio) + "," + std::string(fim) +
                  "Inicio=" + std::to_string(primeiro) + "," + std::to_string(ultimo));
}

// The Z number of a "REDUÇÕES DIÁRIAS" line ("NNNN dd/mm/yyyy ..."), 0 when it is not one.
int NumeroDaLinha(std::string_view linha) {
  if (linha.size() < 5 || linha[4] != ' ' || !EhNumerico(linha.substr(0, 4))) return 0;
  return InteiroOuPadrao(linha.substr(0, 4), 0);
}

int32_t SemReducaoNaFaixa(Biblioteca& b) {
  return Falha(b, kErroCMDDataInvalida, "ErroCMDDataInvalida - Data solicitada inexistente.",
               RegistroFalha::Destacada, SARVO_FALHA);
}

// The first Z printed after the end date, by the printer's date of each Z: 1 with it in n.
// Without one: UltimoErro 8089 and its message, and the failed read's result or 0.
int32_t ReducaoDepoisDoFim(Biblioteca& b, std::string_view fim, int& n) {
  std::string valor;
  int32_t resultado = LeContador(b, kContadorReducoes, valor);
  const int reducoes = resultado == SARVO_OK ? InteiroOuPadrao(valor, 0) : 0;
  for (int z = 1; resultado == SARVO_OK && z <= reducoes; ++z) {
    resultado =
        LeRegistroCorbex(b, Registro::Data, "DataReducao[" + std::to_string(z) + "]", valor);
    if (resultado == SARVO_OK && ComparaDatas(fim, valor) < 0) {
      n = z;
      return SARVO_OK;
    }
  }
  SemReducaoNaFaixa(b);
  return resultado == SARVO_OK ? SARVO_FALHA : resultado;
}

// The Zs of the range: 1 with the first and last numbers, else the result to give.
int32_t ReducoesDaFaixa(Biblioteca& b, std::string_view inicio, std::string_view fim, int& primeiro,
                        int& ultimo) {
  int32_t resultado = SARVO_OK;
  if (b.ModoDepuracao) {
    primeiro = ultimo = kReducaoDepuracao;
  } else {
    resultado = FaixaReducoesPorData(b, b.RFDDataInicial, b.RFDDataFinal, primeiro, ultimo);
  }
  LogFaixa(b, "Debug2", inicio, fim, primeiro, ultimo);
  if (resultado == SARVO_FALHA && b.UltimoErro != kErroCMDDataInvalida &&
      primeiro == kNenhumaReducao) {
    // The reading was made but named no Z.
    return SemReducaoNaFaixa(b);
  }
  if (resultado != SARVO_OK && b.UltimoErro == kErroCMDDataInvalida) {
    resultado = ReducaoDepoisDoFim(b, b.RFDDataFinal, primeiro);
    ultimo = primeiro;
  }
  return resultado;
}

// The Z just converted has its movement date in the run's range (so it made a file).
bool ReducaoNaFaixa(const Biblioteca& b) {
  const std::string& data = b.RFD.DataMovimentoRFD;  // yyyymmdd
  if (data.size() != 8) return false;
  return DataNoIntervalo(data.substr(6, 2) + "/" + data.substr(4, 2) + "/" + data.substr(0, 4),
                         b.RFDDataInicial, b.RFDDataFinal);
}

// Converts Zs primeiro..ultimo, stopping at the first failure; 1001 on the last one (a Z not
// made yet) counts as success, and leaves no error behind. When no Z of the range had its
// movement date in it, no RFD file was written: 8089, unless a Sintegra month is being made.
int32_t ConverteReducoes(Biblioteca& b, int primeiro, int ultimo) {
  int32_t resultado = SARVO_OK;
  bool algumaNaFaixa = b.ModoDepuracao;
  for (int n = primeiro; n <= ultimo; ++n) {
    resultado = ConverteMFD(b, std::to_string(n));
    if (resultado == SARVO_OK) {
      algumaNaFaixa = algumaNaFaixa || ReducaoNaFaixa(b);
      continue;
    }
    if (n == ultimo && b.UltimoErro == kErroReducaoInexistente) {
      resultado = SARVO_OK;
      LimpaErro(b);
    }
    break;
  }
  // A Sintegra month without Zs still gives its (empty) file.
  if (resultado == SARVO_OK && !algumaNaFaixa && !b.SintegraAtivo) return SemReducaoNaFaixa(b);
  return resultado;
}

// The Sintegra file of the run, after its conversions; the range stands for the period when no
// Z gave a 60M.
int32_t FechaSintegra(Biblioteca& b) {
  return MontaArquivoSintegra(b, b.RFD,
                              InverteData(b.RFDDataInicial) + InverteData(b.RFDDataFinal));
}

}  // namespace

int32_t FaixaReducoesPorData(Biblioteca& b, std::string_view inicio, std::string_view fim,
                             int& primeiro, int& ultimo) {
  const int32_t resultado = EmiteLeituraMFSerialData(b, false, inicio, fim);
  if (resultado != SARVO_OK) return resultado;
  const std::string arquivo = b.Path + "LEITMF.TXT";
  // A failed download is its own cause, not a range without Zs.
  const int32_t download = BaixaImpressaoArquivo(b, arquivo);
  if (download != SARVO_OK) return download;
  GravaLog(b, "***(CMD) Analisando arq:" + arquivo);
  return FaixaDaLeituraMF(b, LeArquivo(arquivo).value_or(""), primeiro, ultimo) ? SARVO_OK
                                                                                : SARVO_FALHA;
}

bool FaixaDaLeituraMF(const Biblioteca& b, std::string_view texto, int& primeiro, int& ultimo) {
  int menor = kNenhumaReducao, maior = 0;
  bool naSecao = false;
  for (std::string_view linha : LinhasPreenchidas(texto)) {
    naSecao = naSecao || ContemTexto(linha,
                                     "REDU\xC7\xD5"
                                     "ES DI\xC1RIAS");
    if (!naSecao) continue;
    if (const int n = NumeroDaLinha(linha); n != 0) {
      maior = std::max(maior, n);
      menor = std::min(menor, n);
    }
    GravaLog(b, "***Lido(" + std::to_string(menor) + "," + std::to_string(maior) + ")=>" +
                    std::string(linha));
  }
  primeiro = menor;
  ultimo = maior;
  return menor != kNenhumaReducao && maior != 0;
}

int32_t ConverteMFDPorData(Biblioteca& b, std::string_view inicio, std::string_view fim) {
  const LimpaFaixa limpa{b};
  b.RFDDataInicial = FormataData(inicio);
  b.RFDDataFinal = FormataData(fim);
  int chaveInicio = 0, chaveFim = 0;
  if (!DataValida(b.RFDDataInicial, chaveInicio) || !DataValida(b.RFDDataFinal, chaveFim) ||
      chaveInicio > chaveFim) {
    return Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido", RegistroFalha::Destacada);
  }
  LogFaixa(b, "Debug1", inicio, fim, 0, 0);
  int primeiro = 0, ultimo = 0;
  int32_t resultado = ReducoesDaFaixa(b, inicio, fim, primeiro, ultimo);
  if (resultado != SARVO_OK) return resultado;
  if (PastaRFDTempPropria(b) != SARVO_OK) return SARVO_FALHA;
  SetaEmiteLMF(b, 0);
  ApagaArquivosSintegra(b);
  ApagaArquivosRFD(b);
  LogFaixa(b, "Debug3", inicio, fim, primeiro, ultimo);
  if (b.ModoDepuracao) {
    AvisoDepuracao(b, "Modo Debug3 - Nao deve ser usado em producao");
  } else {
    ++ultimo;
  }
  GravaLog(b, "*** Lendo intervalo(" + std::to_string(primeiro) + " ate " + std::to_string(ultimo));
  resultado = ConverteReducoes(b, primeiro, ultimo);
  if (b.SintegraAtivo && resultado == SARVO_OK) resultado = FechaSintegra(b);
  SetaEmiteLMF(b, 1);
  return resultado;
}

}  // namespace sarvo
