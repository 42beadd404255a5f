/*
 * Appends call records to a text file named after the current date. Each public function takes one
 * process-wide lock, builds a Registro, which opens the file, hands it the record's lines in order
 * and lets its destructor close the file. The file is opened anew for each record, so the first
 * record after midnight goes to a new day's file.
 */
#include "manager/calls/LogDLL.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "records/Texto.h"

namespace nimbral {

using sarvo::CompletaZeros;

namespace {

constexpr std::string_view kTracos = "----------------";

// A function-local static is built on first use, thread-safely, so the lock is ready even for a
// call made during static initialisation.
std::mutex& TravaDoLog() {
  static std::mutex trava;
  return trava;
}

// "hh:mm:ss:zzz" from the clock read now; the separator does not follow the locale.
std::string Carimbo() {
  platform::LocalTime t = platform::ToLocalTime(platform::CurrentClock().WallNow());
  return CompletaZeros(t.hour, 2) + ":" + CompletaZeros(t.minute, 2) + ":" +
         CompletaZeros(t.second, 2) + ":" + CompletaZeros(t.millisecond, 3);
}

std::string NomeDoArquivo() {
  platform::LocalTime t = platform::ToLocalTime(platform::CurrentClock().WallNow());
  return platform::CurrentDirectory() + "logDLL-" + CompletaZeros(t.year, 4) +
         CompletaZeros(t.month, 2) + CompletaZeros(t.day, 2) + ".txt";
}

// One record, appended under the lock. Lines are produced one at a time, so each time stamp is
// read when its line is written.
class Registro {
 public:
  // Opens the day's file; novo tells whether it was created now.
  Registro() : nome_(NomeDoArquivo()) {
    // This must come before fopen: mode "ab" creates a missing file, and afterwards it would no
    // longer look new.
    struct stat info {};
    novo_ = ::stat(nome_.c_str(), &info) != 0;
    arquivo_ = std::fopen(nome_.c_str(), "ab");
    if (!arquivo_) Falha();
  }
  ~Registro() {
    // fclose flushes the buffer, so a full disk may show only here.
    if (arquivo_ && std::fclose(arquivo_) != 0) Falha();
  }
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;

  bool Novo() const { return novo_; }

  void Linha(std::string_view texto) {
    if (!arquivo_) return;
    if (std::fwrite(texto.data(), 1, texto.size(), arquivo_) != texto.size() ||
        std::fwrite("\r\n", 1, 2, arquivo_) != 2) {
      // Reported before fclose, which may change the errno that Falha prints. The null pointer
      // then makes later lines no-ops and keeps the destructor from closing twice.
      Falha();
      std::fclose(arquivo_);
      arquivo_ = nullptr;
    }
  }

 private:
  void Falha() {
    // One report per record, however many steps fail.
    if (reportado_) return;
    reportado_ = true;
    std::fprintf(stderr, "nimbral: call log %s: %s\n", nome_.c_str(), std::strerror(errno));
  }

  std::string nome_;
  std::FILE* arquivo_ = nullptr;
  bool novo_ = false;
  bool reportado_ = false;
};

}  // namespace

void LogDLL(std::string_view chamada, std::string_view dados, int32_t resultado) {
  // Declared before the Registro, so the lock is released only after the file is closed.
  std::lock_guard<std::mutex> trava(TravaDoLog());
  Registro registro;
  if (registro.Novo()) registro.Linha(kTracos);
  registro.Linha(Carimbo() + " > " + std::string(chamada));
  registro.Linha(Carimbo() + " > Retorno da DLL: " + std::to_string(resultado) +
                 (resultado == 1 ? " (SUCESSO)" : " (ERRO)"));
  if (resultado != 1) return;
  if (!dados.empty()) registro.Linha(dados);
  registro.Linha(kTracos);
}

void LogRetornoImpressora(int32_t codigo, std::string_view mensagem) {
  std::lock_guard<std::mutex> trava(TravaDoLog());
  Registro registro;
  registro.Linha(Carimbo() + " > Sarvo_RetornoImpressora(iCode, strMsg);");
  registro.Linha("iCode=" + std::to_string(codigo));
  registro.Linha("strMsg=" + std::string(mensagem));
  registro.Linha(kTracos);
}

}  // namespace nimbral
