// The national identification code of the printer model, read in every family.
#include <cstdint>
#include <string>

#include "commands/DocumentosCorbex.h"
#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "exports/Exporta.h"
#include "sarvo.h"

namespace sarvo {
namespace {

// A failed read hands nothing back; a model not in the table hands back the empty text.
int32_t LeCodigoNacionalIdentificacao(Biblioteca& b, char* codigo) {
  std::string firmware, modelo;
  int32_t resultado = LeContador(b, 1, firmware);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeContador(b, 102, modelo);
  if (resultado != SARVO_OK) return resultado;
  b.ValorRetorno = CodigoNacionalIdentificacao(modelo, firmware);
  if (b.ValorRetorno.empty()) {
    resultado = Falha(b, SARVO_ERRO_MODELO_NAO_CADASTRADO, "Modelo nao cadastrado",
                      RegistroFalha::Destacada);
  }
  DevolvePrimeiro(b, ComoLido(SARVO_MAX_CODIGO_NACIONAL, codigo));
  return resultado;
}

}  // namespace
}  // namespace sarvo

extern "C" SARVO_API int32_t Sarvo_LeCodigoNacionalIdentificacaoECF(char* codigo) {
  return sarvo::Executa<sarvo::TodaFamilia<sarvo::LeCodigoNacionalIdentificacao>>(__func__, codigo);
}
