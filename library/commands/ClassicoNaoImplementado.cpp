/*
 * Answers three classic calls without building any printer command, returning what the shared
 * helpers report.
 */
#include "commands/Classico.h"
#include "core/Biblioteca.h"

namespace sarvo {

int32_t DadosUltimaReducaoClassico(Biblioteca& b) {
  const int32_t resultado = NaoImplementado(b, "Dados Ultima Reducao");
  // Assigned after NaoImplementado, so the eight blanks stand whatever that call leaves there.
  b.ValorRetorno = std::string(8, ' ');
  return resultado;
}

int32_t TotalDocTrocoClassico(Biblioteca& b) {
  return ComandoInexistente(b, "SARVO650_TotalDocTroco");
}

int32_t TotalDiaTrocoClassico(Biblioteca& b) {
  return ComandoInexistente(b, "Sarvo_TotalDiaTroco");
}

}  // namespace sarvo
