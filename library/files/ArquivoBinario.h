// The binary path to the ATO COTEPE file: TQVNDlls binds libLeitura.so (Leitura.dll) and
// libATO17.so (ATO17.dll) and calls their functions; the library parses nothing of theirs.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "platform/StatusLeitura.h"

namespace sarvo {

// Keeps libsarvo.so's folder, made absolute, for the outside libraries: called once when the
// library loads, before the host program can change its current folder.
void GuardaPastaBiblioteca();

class TQVNDlls {
 public:
  // The one instance of the process (InstanciaQVNDlls), created on the first call: the INI
  // settings, both libraries, then DLLReadDefineBaudRate. When a library is missing: nullptr and
  // the error text in erro; nothing stays created and the next call tries again. Two threads
  // calling first get the same one instance. Never freed; the libraries are never unloaded.
  static TQVNDlls* Instancia(std::string* erro);
  // The instance when one was created, else nullptr (nothing loaded).
  static TQVNDlls* Carregada();

  // DLLReadLeMemorias(port, file, serial, flag != 0): outside 0 gives 1, other values pass
  // unchanged; 0 when the entry point is missing.
  int32_t LeMemoriasDll(const std::string& arquivo, const std::string& serie, bool flag);
  // DLLATO17GeraArquivo with the seven values: 0 gives 1, other values pass; 0 when missing.
  int32_t GeraArquivoATO17Dll(const std::string& memoria, const std::string& destino,
                              const std::string& inicio, const std::string& fim, char tipo,
                              const std::string& texto, const std::string& tipoArquivo);
  // DLLATO17Mensagem: why this thread's last DLLATO17GeraArquivo failed; empty when missing.
  std::string MensagemATO17Dll();
  void DefineBaudRateDll(int32_t baud);
  void CancelaLeituraDll();
  // 1 after DLLReadStatus(status) under the exclusive side of the lock; 0 when missing.
  int32_t LeStatusDll(StatusLeitura* status);
  // A fresh record read by LeStatusDll; its numbers and message (trailing blanks removed) copied
  // under the shared side. Zeros and an empty message when the entry point is missing.
  void CopiaStatusDll(int32_t* status, int32_t* resultado, int32_t* total, int32_t* posicao,
                      std::string* mensagem);

  const std::string& Porta() const { return porta_; }
  int32_t Baud() const { return baud_; }

 private:
  TQVNDlls() = default;
  void LeConfiguracaoDlls();
  bool CarregaDlls(std::string* erro);
  void* Funcao(void* biblioteca, const char* nome) const;

  void* leitura_ = nullptr;
  void* ato17_ = nullptr;
  std::string porta_;
  int32_t baud_ = 0;
  std::shared_mutex trava_;
};

// The ATO COTEPE file rewritten for the RJ rules beside the original ("PAF-RJ_" + its name):
// without E03 to E13 and EAD lines, E01's file type "TDM" (any case) becoming "MFD". 1 when
// written; 0 for a missing or empty file, fewer than two lines kept, or a file not written.
int32_t ConverteATO17ParaPAFRJ(class Biblioteca& b, const std::string& arquivo);

// The ATO file's name from the printer's serial number: whole, cut to 20, path separators, ".."
// and control bytes removed, trailing blanks removed, then ".txt".
std::string NomeArquivoRFDBinario(std::string_view serie);

}  // namespace sarvo
