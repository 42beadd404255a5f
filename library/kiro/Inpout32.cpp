#include "kiro/Inpout32.h"

#include <atomic>
#include <mutex>

#include "platform/OutsideLibrary.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using FuncaoOut32 = void (*)(short, short);
using FuncaoInp32 = short (*)(short);

std::mutex carga;
std::atomic<void*> modulo{nullptr};
std::atomic<FuncaoOut32> out32{nullptr};
std::atomic<FuncaoInp32> inp32{nullptr};

}  // namespace

int32_t CarregaInpout32() {
  std::lock_guard<std::mutex> trava(carga);
  if (modulo.load()) return SARVO_OK;
  void* carregado = platform::LoadOutsideLibrary(kBibliotecaInpout32);
  if (!carregado) return SARVO_FALHA;
  auto* escreve = reinterpret_cast<FuncaoOut32>(platform::OutsideFunction(carregado, "Out32"));
  auto* le = reinterpret_cast<FuncaoInp32>(platform::OutsideFunction(carregado, "Inp32"));
  // Without both functions nothing would reach the port while every send reported success.
  if (!escreve || !le) {
    platform::ReleaseOutsideLibrary(carregado);
    return SARVO_FALHA;
  }
  out32 = escreve;
  inp32 = le;
  modulo = carregado;
  return SARVO_OK;
}

// Addresses above 0x7FFF travel as negative shorts, as the library's signature has them.
void EscrevePortaParalela(int32_t endereco, uint8_t valor) {
  if (FuncaoOut32 funcao = out32.load()) funcao(static_cast<short>(endereco), valor);
}

uint8_t LePortaParalela(int32_t endereco) {
  FuncaoInp32 funcao = inp32.load();
  return funcao ? static_cast<uint8_t>(funcao(static_cast<short>(endereco))) : 128;
}

}  // namespace sarvo
