// The binary path to the ATO COTEPE file through libLeitura.so and libATO17.so (TQVNDlls).
// Sarvo_LeStatusGeraBinario and Sarvo_CancelaLeituraBinario do not take the exchange lock, only
// TQVNDlls's, so a host can poll and cancel from another thread while a reading runs under it.
#include "files/ArquivoBinario.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "commands/Classico.h"
#include "commands/LeitoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "exports/LeituraLimpa.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using RotaNumeroSerie = PorFamilia<NumeroSerieCorbex, NumeroSerieClassico>;

const char kMemorias[] = "Memorias.tdm";

// Stands for the message box: one line on stderr and in the diagnostic log; nothing waits.
void MostraErro(const Biblioteca& b, const std::string& erro) {
  std::string linha = erro;
  for (char& c : linha) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "Erro: %s\n", linha.c_str());
  GravaLog(b, "Erro:" + linha);
}

// The instance, or nullptr after reporting why and logging the export's return line (result 0).
TQVNDlls* Dlls(const Biblioteca& b, const char* linhaRetorno) {
  std::string erro;
  TQVNDlls* dlls = TQVNDlls::Instancia(&erro);
  if (!dlls) {
    MostraErro(b, erro);
    GravaLog(b, std::string(linhaRetorno) + "0");
  }
  return dlls;
}

// An export that does not wait for the exchange lock; no exception crosses the boundary. When no
// other export runs, it takes the lock for the rule on the last error; else the running export
// owns the last error and it is left alone.
template <class Corpo>
int32_t ExportaSemTroca(Corpo&& corpo) {
  Biblioteca& b = BibliotecaGlobal();
  std::unique_lock<std::recursive_mutex> trava(b.trava, std::try_to_lock);
  const bool externa = trava.owns_lock() && b.exportasEmCurso == 0;
  if (externa) LimpaErro(b);
  int32_t resultado = SARVO_FALHA;
  try {
    resultado = corpo(b);
  } catch (...) {
    resultado = SARVO_FALHA;
  }
  return externa ? ConcluiUltimoErro(b, resultado) : resultado;
}

// The reading library's code for a reading already running.
constexpr int32_t kLeituraOcupada = 3;

// A reading started in the background still runs on its own thread (or is opening the port):
// the printer is asked nothing and that reading's file and status stay its own. Then the
// reading library's busy code, logged; else 1. Only a loaded library can be reading.
int32_t NenhumaLeituraEmCurso(const Biblioteca& b, const char* linhaRetorno) {
  TQVNDlls* dlls = TQVNDlls::Carregada();
  if (!dlls) return SARVO_OK;
  int32_t status = 0, resultado = 0, total = 0, posicao = 0;
  std::string mensagem;
  dlls->CopiaStatusDll(&status, &resultado, &total, &posicao, &mensagem);
  if (status != LEITURA_INICIADA && status != LEITURA_LENDO) return SARVO_OK;
  GravaLog(b, "Leitura das mem\xF3rias em andamento");
  GravaLog(b, linhaRetorno + std::to_string(kLeituraOcupada));
  return kLeituraOcupada;
}

// An outside library's code other than success becomes the last error, with libATO17's own
// message when it gives one.
int32_t ResultadoATO17(Biblioteca& b, TQVNDlls& dlls, int32_t resultado) {
  if (resultado == SARVO_OK || resultado == SARVO_FALHA) return resultado;  // 0: no entry point
  std::string mensagem = dlls.MensagemATO17Dll();
  if (mensagem.empty()) mensagem = "DLLATO17GeraArquivo: " + std::to_string(resultado);
  Falha(b, resultado, mensagem);
  return resultado;
}

// The reading library's code other than success becomes the last error, with the message of
// its status when that status ended with the same code.
int32_t ResultadoLeitura(Biblioteca& b, TQVNDlls& dlls, int32_t resultado) {
  if (resultado == SARVO_OK || resultado == SARVO_FALHA) return resultado;  // 0: no entry point
  int32_t status = 0, codigo = 0, total = 0, posicao = 0;
  std::string mensagem;
  dlls.CopiaStatusDll(&status, &codigo, &total, &posicao, &mensagem);
  if (codigo != resultado || mensagem.empty())
    mensagem = "DLLReadLeMemorias: " + std::to_string(resultado);
  Falha(b, resultado, mensagem);
  return resultado;
}

int32_t LeMemoriasBinario(Biblioteca& b, const std::string& arquivo, const std::string& serie,
                          int32_t flag) {
  static const char kRetorno[] = "Retorno da fun\xE7\xE3o DLLReadLeMemorias:";
  GravaVersaoLog(b);
  int32_t resultado = NenhumaLeituraEmCurso(b, kRetorno);
  if (resultado != SARVO_OK) return resultado;
  GravaLog(b, "Testando comunica\xE7\xE3o com o ECF");
  std::string data;
  resultado = LeRegistroCorbex(b, Registro::Data, "Data", data);
  if (resultado != SARVO_OK) return resultado;
  TQVNDlls* dlls = Dlls(b, kRetorno);
  if (!dlls) return SARVO_FALHA;
  GravaLog(b, "Chamando a fun\xE7\xE3o DLLReadLeMemorias da Leitura.dll");
  resultado = dlls->LeMemoriasDll(arquivo, serie, flag != 0);
  GravaLog(b, kRetorno + std::to_string(resultado));
  return ResultadoLeitura(b, *dlls, resultado);
}

int32_t GeraArquivoATO17Binario(Biblioteca& b, const std::string& memoria,
                                const std::string& destino, const std::string& inicio,
                                const std::string& fim, int32_t tipo, const std::string& texto,
                                const std::string& tipoArquivo) {
  static const char kRetorno[] = "Retorno da fun\xE7\xE3o DLLATO17GeraArquivo:";
  GravaVersaoLog(b);
  TQVNDlls* dlls = Dlls(b, kRetorno);
  if (!dlls) return SARVO_FALHA;
  int32_t resultado = dlls->GeraArquivoATO17Dll(memoria, destino, inicio, fim,
                                                static_cast<char>(tipo & 0xFF), texto, tipoArquivo);
  GravaLog(b, kRetorno + std::to_string(resultado));
  return ResultadoATO17(b, *dlls, resultado);
}

int32_t LeStatusGeraBinario(Biblioteca& b, int32_t* status, int32_t* resultado, int32_t* total,
                            int32_t* posicao, char* mensagem) {
  static const char kRetorno[] = "Retorno da fun\xE7\xE3o DLLReadStatus: ";
  GravaVersaoLog(b);
  GravaLog(b, "Chamando a fun\xE7\xE3o DLLReadStatus da Leitura.dll");
  TQVNDlls* dlls = Dlls(b, kRetorno);
  if (!dlls) return SARVO_FALHA;
  int32_t valores[4] = {};
  std::string texto;
  dlls->CopiaStatusDll(&valores[0], &valores[1], &valores[2], &valores[3], &texto);
  int32_t* saidas[4] = {status, resultado, total, posicao};
  for (int i = 0; i < 4; ++i) {
    if (saidas[i]) *saidas[i] = valores[i];
  }
  CopiaSaida(mensagem, texto, SARVO_MAX_MENSAGEM_LEITURA);
  GravaLog(b, kRetorno + std::to_string(valores[1]) + " - " + texto);
  return SARVO_OK;
}

int32_t CancelaLeituraBinario(Biblioteca& b) {
  static const char kRetorno[] = "Retorno da fun\xE7\xE3o DLLReadCancelaLeitura:";
  GravaVersaoLog(b);
  GravaLog(b, "Chamando a fun\xE7\xE3o DLLReadCancelaLeitura da Leitura.dll");
  TQVNDlls* dlls = Dlls(b, kRetorno);
  if (!dlls) return SARVO_FALHA;
  dlls->CancelaLeituraDll();
  GravaLog(b, std::string(kRetorno) + "1");
  return SARVO_OK;
}

// The serial number as the printer gives it, whole: the reader's buffer would cut it.
int32_t LeNumeroSerie(Biblioteca& b, std::string* serie) {
  int32_t resultado =
      DespachaLeituraLimpa<RotaNumeroSerie>(b, "Sarvo_NumeroSerie", ComoLido(0, nullptr));
  *serie = b.ValorRetorno;
  return resultado;
}

int32_t GeraRFDBinario(Biblioteca& b, const std::string& inicio, const std::string& fim,
                       int32_t tipo, int32_t fonte, std::string* nome) {
  static const char kRetorno[] = "Retorno da fun\xE7\xE3o:";
  GravaVersaoLog(b);
  int32_t resultado = NenhumaLeituraEmCurso(b, kRetorno);
  if (resultado != SARVO_OK) return resultado;
  std::string serie;
  resultado = LeNumeroSerie(b, &serie);
  GravaLog(b, "Lendo as mem\xF3rias do ECF");
  if (resultado != SARVO_OK) return resultado;
  *nome = NomeArquivoRFDBinario(serie);
  TQVNDlls* dlls = Dlls(b, kRetorno);
  if (!dlls) return SARVO_FALHA;
  resultado = dlls->LeMemoriasDll(kMemorias, serie, true);
  if (resultado != SARVO_OK) return ResultadoLeitura(b, *dlls, resultado);
  char caractereTipo = tipo == 0 ? 'D' : tipo == 2 ? 'C' : 'M';
  const char* tipoArquivo = fonte == 1 ? "MF" : fonte == 2 ? "MFD" : "TDM";
  GravaLog(b, "Gerando arquivo do ATO COTEPE 1704");
  resultado =
      dlls->GeraArquivoATO17Dll(kMemorias, *nome, inicio, fim, caractereTipo, "01", tipoArquivo);
  GravaLog(b, kRetorno + std::to_string(resultado));
  return ResultadoATO17(b, *dlls, resultado);
}

}  // namespace
}  // namespace sarvo

extern "C" {

using sarvo::Argumento;
using sarvo::Biblioteca;

SARVO_API int32_t Sarvo_LeMemoriasBinario(const char* arquivo, const char* serie, int32_t flag) {
  return sarvo::Exporta([&](Biblioteca& b) {
    return sarvo::LeMemoriasBinario(b, Argumento(arquivo), Argumento(serie), flag);
  });
}

SARVO_API int32_t Sarvo_GeraArquivoATO17Binario(const char* memoria, const char* destino,
                                                const char* inicio, const char* fim, int32_t tipo,
                                                const char* texto, const char* tipoArquivo) {
  return sarvo::Exporta([&](Biblioteca& b) {
    return sarvo::GeraArquivoATO17Binario(b, Argumento(memoria), Argumento(destino),
                                          Argumento(inicio), Argumento(fim), tipo, Argumento(texto),
                                          Argumento(tipoArquivo));
  });
}

SARVO_API int32_t Sarvo_LeStatusGeraBinario(int32_t* status, int32_t* resultado, int32_t* total,
                                            int32_t* posicao, char* mensagem) {
  return sarvo::ExportaSemTroca([&](Biblioteca& b) {
    return sarvo::LeStatusGeraBinario(b, status, resultado, total, posicao, mensagem);
  });
}

SARVO_API int32_t Sarvo_CancelaLeituraBinario(void) {
  return sarvo::ExportaSemTroca([](Biblioteca& b) { return sarvo::CancelaLeituraBinario(b); });
}

SARVO_API int32_t Sarvo_GeraRFDBinario(const char* inicio, const char* fim, int32_t tipo,
                                       int32_t fonte, char* nomeArquivo) {
  return sarvo::Exporta([&](Biblioteca& b) {
    std::string nome;
    int32_t resultado =
        sarvo::GeraRFDBinario(b, Argumento(inicio), Argumento(fim), tipo, fonte, &nome);
    if (!nome.empty()) sarvo::CopiaSaida(nomeArquivo, nome, SARVO_MAX_NOME_ARQUIVO_RFD);
    return resultado;
  });
}

SARVO_API int32_t Sarvo_ConverteATO17ParaPAFRJ(const char* arquivo) {
  return sarvo::Exporta([&](Biblioteca& b) {
    sarvo::GravaVersaoLog(b);
    return sarvo::ConverteATO17ParaPAFRJ(b, Argumento(arquivo));
  });
}

SARVO_API int32_t Sarvo_GeraRFDBinarioRJ(const char* inicio, const char* fim, int32_t tipo) {
  return sarvo::Exporta([&](Biblioteca& b) {
    std::string nome;
    int32_t resultado = sarvo::GeraRFDBinario(b, Argumento(inicio), Argumento(fim), tipo, 2, &nome);
    if (resultado == SARVO_OK) resultado = sarvo::ConverteATO17ParaPAFRJ(b, nome);
    sarvo::GravaLog(b, "Retorno da fun\xE7\xE3o:" + std::to_string(resultado));
    return resultado;
  });
}

}  // extern "C"
