// A host program folder of its own for the targets that read and write files: SARVO_HOST_DIR and
// the other folders point into a fresh temporary folder (the current directory stays, as libFuzzer
// names its corpus folders from it), and SARVO.INI names a port that does not exist, so every
// printer exchange fails at once and no print image reaches the current directory. The folder is
// on the memory file system (/dev/shm) when there is one: a conversion opens some 160 files per
// input, which on a disk holds the search to a few inputs a second.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

class FuzzHost {
 public:
  FuzzHost() {
    std::error_code erro;
    std::string modelo = std::filesystem::is_directory("/dev/shm", erro)
                             ? "/dev/shm/sarvo-fuzz-XXXXXX"
                             : "/tmp/sarvo-fuzz-XXXXXX";
    const char* pasta = mkdtemp(modelo.data());
    if (!pasta) std::abort();
    root_ = pasta;
    for (const char* variavel :
         {"SARVO_HOST_DIR", "SARVO_SYSTEM_DIR", "SARVO_WINDOWS_DIR", "SARVO_DEV_DIR"}) {
      setenv(variavel, pasta, 1);
    }
    Write("SARVO.INI",
          "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM99\r\nPath=C:\\\r\nPathRFD=C:\\\r\n"
          "TimeOutComandos=1\r\nLMFAutomatico=0\r\n[ECF]\r\nUF=SP\r\n");
  }
  ~FuzzHost() {
    std::error_code erro;
    std::filesystem::remove_all(root_, erro);
  }
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;
  // Writes a file of the host folder (its folder must exist).
  void Write(std::string_view nome, std::string_view texto) const {
    std::FILE* arquivo = std::fopen((root_ + "/" + std::string(nome)).c_str(), "wb");
    if (!arquivo) std::abort();
    std::fwrite(texto.data(), 1, texto.size(), arquivo);
    std::fclose(arquivo);
  }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

// The parts of an input separated by the byte 0x1E; missing parts are empty.
inline std::vector<std::string_view> Parts(std::string_view texto, std::size_t quantas) {
  std::vector<std::string_view> partes;
  while (partes.size() + 1 < quantas) {
    const std::size_t fim = texto.find('\x1E');
    if (fim == std::string_view::npos) break;
    partes.push_back(texto.substr(0, fim));
    texto.remove_prefix(fim + 1);
  }
  partes.push_back(texto);
  partes.resize(quantas);
  return partes;
}

}  // namespace fuzzing
