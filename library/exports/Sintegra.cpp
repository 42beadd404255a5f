// The Sintegra file exports.
#include "files/Sintegra.h"

#include <cstdint>

#include "exports/Exporta.h"
#include "files/ConversaoRFD.h"
#include "sarvo.h"

using namespace sarvo;

namespace {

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
  const DadosEmpresaSintegra empresa = Empresa(razaoSocial, endereco, numero, complemento, bairro,
                                               municipio, cep, telefone, fax, contato);
  return ExportaArquivo([&](Biblioteca& b) {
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
    return RelatorioSintegraBinario(b, opcoes, Texto(origem), Texto(destino), empresa);
  });
}

}  // extern "C"
