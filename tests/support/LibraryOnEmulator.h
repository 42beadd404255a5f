// The real libsarvo.so talking to an emulated printer on a pseudo-terminal (COM1), loaded from a
// SARVO.INI written by the test, and caller buffers that show what an export wrote and whether
// it wrote past its output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"
#include "support/SentCommands.h"

namespace testing_support {

// A caller's buffer of width + 1 bytes followed by guard bytes, all filled with 'z' first.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::size_t width) : width_(width), bytes_(width + 1 + kGuard, 'z') {}
  char* data() { return bytes_.data(); }
  // The text up to the first zero byte; "<no terminator>" when the output has none.
  std::string Value() const {
    const void* end = std::memchr(bytes_.data(), '\0', bytes_.size());
    if (!end) return "<no terminator>";
    return std::string(bytes_.data(), static_cast<const char*>(end));
  }
  // Nothing written after the terminator of the value and never beyond width + 1 bytes.
  bool Untouched() const {
    std::size_t end = Value().size() + 1;
    if (end > width_ + 1) return false;
    for (std::size_t i = end; i < bytes_.size(); ++i) {
      if (bytes_[i] != 'z') return false;
    }
    return true;
  }
  // Nothing at all was written.
  bool Pristine() const { return bytes_ == std::string(bytes_.size(), 'z'); }

 private:
  static constexpr std::size_t kGuard = 8;
  std::size_t width_;
  std::string bytes_;
};

class LibraryOnEmulator {
 public:
  explicit LibraryOnEmulator(emulator::Emulator::Role role = emulator::Emulator::Role::Corbex)
      : printer(role) {}

  // Writes SARVO.INI (the printer on COM1, Path the host folder, short time-out) with extra
  // [Sistema] lines and extra sections after it, then loads the library.
  void Load(const std::string& modelo = "SARVO_KYT", const std::string& sistema = "",
            const std::string& sections = "") {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\n" + sistema + "ModeloImp=" + modelo +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=3\r\nChecaCTS=0\r\n" + sections);
    library.reset();  // unload first: a second dlopen of a loaded library would not restart it
    library = std::make_unique<LoadedLibrary>();
  }

  template <class F>
  F* Export(const char* name) const {
    return library->Get<F>(name);
  }

  // The frames received since the last call, as "command;parameters".
  std::vector<std::string> Sent() { return TakeSentCommands(printer); }

  template <class Change>
  void Model(Change change) {
    auto lock = printer.Lock();
    change(printer.Model());
  }

  // UltimoErro and MensagemErro as Sarvo_RetornoImpressora hands them over.
  struct Erro {
    int32_t codigo = 0;
    std::string mensagem;
  };
  Erro UltimoErro() const {
    Erro erro;
    std::vector<char> mensagem(4096, '\0');
    Export<int32_t(int32_t*, char*)>("Sarvo_RetornoImpressora")(&erro.codigo, mensagem.data());
    erro.mensagem = mensagem.data();
    return erro;
  }

  std::string Retorno() const { return host.Read("host/RETORNO.TXT"); }

  HostFolder host;
  emulator::Emulator printer;
  std::unique_ptr<LoadedLibrary> library;
};

}  // namespace testing_support
