// Test builds of libLeitura.so and libATO17.so. Built with RECORD_LEITURA or RECORD_ATO17, each
// call appends one line to the file named by SARVO_OUTSIDE_RECORD ("DLLReadLeMemorias(COM1,
// Memorias.tdm,ABC,1)"); the reading and file functions return SARVO_OUTSIDE_RESULT (default 0),
// and DLLReadStatus fills the record from SARVO_OUTSIDE_STATUS ("status;result;total;position;
// message", the message blank-padded); DLLATO17Mensagem gives SARVO_OUTSIDE_MESSAGE. Built with
// neither: a library without the entry points.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "outside/ato17/ATO17.h"
#include "outside/leitura/Leitura.h"

#if defined(RECORD_LEITURA) || defined(RECORD_ATO17)
namespace {

void Record(const std::string& line) {
  const char* path = std::getenv("SARVO_OUTSIDE_RECORD");
  if (!path) return;
  if (FILE* file = std::fopen(path, "ab")) {
    std::fputs((line + "\n").c_str(), file);
    std::fclose(file);
  }
}

std::string Text(const char* text) {
  return text ? text : "<NULL>";
}

int Result() {
  const char* result = std::getenv("SARVO_OUTSIDE_RESULT");
  return result ? std::atoi(result) : 0;
}

}  // namespace
#endif

#ifdef RECORD_LEITURA
int DLLReadLeMemorias(const char* porta, const char* arquivo, const char* serie,
                      unsigned char flag) {
  Record("DLLReadLeMemorias(" + Text(porta) + "," + Text(arquivo) + "," + Text(serie) + "," +
         std::to_string(flag) + ")");
  return Result();
}

int DLLReadStatus(StatusLeitura* status) {
  Record("DLLReadStatus(" + std::to_string(status->tamanho) + ")");
  const char* given = std::getenv("SARVO_OUTSIDE_STATUS");
  if (!given) return 0;
  char message[STATUS_LEITURA_MENSAGEM + 1] = {};
  int read = std::sscanf(given, "%d;%d;%d;%d;%128[^\n]", &status->status, &status->resultado,
                         &status->total, &status->posicao, message);
  std::memset(status->mensagem, ' ', sizeof status->mensagem);
  if (read == 5) std::memcpy(status->mensagem, message, std::strlen(message));
  return 0;
}

int DLLReadCancelaLeitura(void) {
  Record("DLLReadCancelaLeitura()");
  return 0;
}

int DLLReadDefineBaudRate(int baud) {
  Record("DLLReadDefineBaudRate(" + std::to_string(baud) + ")");
  return 0;
}
#endif

#ifdef RECORD_ATO17
int DLLATO17GeraArquivo(const char* memoria, const char* destino, const char* inicio,
                        const char* fim, char tipo, const char* texto, const char* tipoArquivo) {
  Record("DLLATO17GeraArquivo(" + Text(memoria) + "," + Text(destino) + "," + Text(inicio) + "," +
         Text(fim) + "," + std::string(1, tipo) + "," + Text(texto) + "," + Text(tipoArquivo) +
         ")");
  return Result();
}

// The message of a failure: SARVO_OUTSIDE_MESSAGE, else empty.
int DLLATO17Mensagem(char* mensagem, int tamanho) {
  const char* given = std::getenv("SARVO_OUTSIDE_MESSAGE");
  const std::string text = given ? given : "";
  if (mensagem && tamanho > 0) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(tamanho - 1));
    std::memcpy(mensagem, text.data(), n);
    mensagem[n] = '\0';
  }
  return static_cast<int>(text.size());
}
#endif
