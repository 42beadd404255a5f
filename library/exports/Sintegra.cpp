// The Sintegra file exports.
#include "files/Sintegra.h"

#include <cstdint>

#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Exporta.h"
#include "files/ConversaoRFD.h"
#include "platform/IniFile.h"
#include "records/Texto.h"
#include "sarvo.h"

using namespace sarvo;

namespace {

// A C caller may pass null for a text it does not have. Building a std::string from a null pointer
// is undefined, so null becomes an empty string here first.
std::string Texto(const char* texto) {
  return texto ? texto : "";
}

// The company texts of a run, in the exports' order (UF comes from SARVO.INI).
DadosEmpresaSintegra Empresa(const char* razaoSocial, const char* endereco, const char* numero,
                             const char* complemento, const char* bairro, const char* municipio,
                             const char* cep, const char* telefone, const char* fax,
                             const char* contato) {
  DadosEmpresaSintegra e;
  e.razaoSocial = Texto(razaoSocial);
  e.endereco = Texto(endereco);
  e.numero = Texto(numero);
  e.complemento = Texto(complemento);
  e.bairro = Texto(bairro);
  e.municipio = Texto(municipio);
  e.cep = Texto(cep);
  e.telefone = Texto(telefone);
  e.fax = Texto(fax);
  e.contato = Texto(contato);
  return e;
}

// Record 10 names the state the file is for: without [ECF] UF in SARVO.INI nothing is generated.
int32_t SemUF(Biblioteca& b) {
  // The default is empty, so a key that is not there is refused just like one with no value. The
  // error is recorded here, and the callers need only the yes or no.
  if (!Apara(platform::IniFile(CaminhoIni()).ReadString("ECF", "UF", "")).empty()) return SARVO_OK;
  return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: [ECF] UF em SARVO.INI",
               RegistroFalha::Destacada);
}

}  // namespace

extern "C" {

int32_t Sintegra_ApagaFiles() {
  return ExportaArquivo([](Biblioteca& b) { return ApagaArquivosSintegra(b); });
}

int32_t Sarvo_RelatorioSintegraMFD(int32_t opcoes, const char* destino, const char* mes,
                                   const char* ano, const char* razaoSocial, const char* endereco,
                                   const char* numero, const char* complemento, const char* bairro,
                                   const char* municipio, const char* cep, const char* telefone,
                                   const char* fax, const char* contato) {
  // Ten arguments of one type: two swapped ones would still compile and land in each other's
  // fields, so their order must stay that of Empresa's parameters. The texts are copied before the
  // run starts, and the lambda holds them by reference, so it must not outlive this call.
  const DadosEmpresaSintegra empresa = Empresa(razaoSocial, endereco, numero, complemento, bairro,
                                               municipio, cep, telefone, fax, contato);
  return ExportaArquivo([&](Biblioteca& b) {
    // The state is checked before the report is begun: without it RelatorioSintegraMensal is not
    // called at all. SemUF has already recorded the error, so only the plain failure is returned.
    if (SemUF(b) != SARVO_OK) return SARVO_FALHA;
    return RelatorioSintegraMensal(b, opcoes, Texto(destino), Texto(mes), Texto(ano), empresa);
  });
}

int32_t Sarvo_RelatorioSintegraMFDBinario(int32_t opcoes, const char* origem, const char* destino,
                                          const char* razaoSocial, const char* endereco,
                                          const char* numero, const char* complemento,
                                          const char* bairro, const char* municipio,
                                          const char* cep, const char* telefone, const char* fax,
                                          const char* contato) {
  const DadosEmpresaSintegra empresa = Empresa(razaoSocial, endereco, numero, complemento, bairro,
                                               municipio, cep, telefone, fax, contato);
  return ExportaArquivo([&](Biblioteca& b) {
    // The same gate as in the monthly report. It depends on SARVO.INI alone, so it comes before
    // origem and destino are even turned into strings.
    if (SemUF(b) != SARVO_OK) return SARVO_FALHA;
    return RelatorioSintegraBinario(b, opcoes, Texto(origem), Texto(destino), empresa);
  });
}

}  // extern "C"
