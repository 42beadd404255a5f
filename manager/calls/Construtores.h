// Command builders: wrappers that turn their arguments into a named Corbex command with a
// parameter text and send it through Sarvo_ExecutaComando or Sarvo_ExecutaLeitura, and the
// unlogged raw pass-throughs.
//
// A piece is " Name=value", the value bare, "quoted" or #hashed#; optional pieces are left out
// when their argument is empty. Texts are cp1252 bytes. Because the raw exports pass the
// parameter text through untouched, a builder keeps caller texts from changing the command: a
// '"' inside a quoted value is sent as the printer's escape \x22, and a bare or hashed value may
// hold only the characters of its form (letters, digits, ',' and '.'; digits, '/' and ':');
// any other value gives -2 (invalid parameter) without calling the library or logging.
#pragma once

#include <cstdint>
#include <string>

namespace nimbral {

// Unlogged: Sarvo_ExecutaComando with the texts as given.
int32_t ECF_ExecutaComando(const std::string& comando, const std::string& parametros);
// Unlogged: resposta is set to 4096 blanks, filled by Sarvo_ExecutaLeitura, then trimmed.
int32_t ECF_ExecutaLeitura(const std::string& comando, const std::string& parametros,
                           std::string& resposta);
// Unlogged builder of "IniciaFitaDetalhe".
int32_t ECF_IniciaFitaDetalhe(const std::string& numSerie, const std::string& cnpj,
                              const std::string& inscricaoEstadual,
                              const std::string& inscricaoMunicipal, const std::string& senha);

// modo 0: "COOInicial=0"; modo 1: dates (dd/mm/yyyy); any other: COO numbers.
int32_t ECF_EmiteLeituraFitaDetalhe(const std::string& inicio, const std::string& fim,
                                    int32_t modo);
// tipo "Entrada" (exactly) gives TipoNaoFiscal=Yes, any other non-empty text No.
int32_t ECF_DefineNaoFiscal(const std::string& cod, const std::string& nome,
                            const std::string& descricao, const std::string& tipo);
int32_t ECF_ExcluiNaoFiscal(const std::string& cod, const std::string& nome);
int32_t ECF_ExcluiGerencial(const std::string& cod, const std::string& nome);
int32_t ECF_ExcluiDepartamento(const std::string& cod, const std::string& nome);
int32_t ECF_DefineMeioPagamento(const std::string& cod, const std::string& descricao,
                                const std::string& nome, const std::string& permiteVinculado);
int32_t ECF_ExcluiMeioPagamento(const std::string& cod, const std::string& nome);
// tipo "ICMS" (exactly) gives AliquotaICMS=Yes, any other non-empty text No.
int32_t ECF_DefineAliquota(const std::string& cod, const std::string& percentual,
                           const std::string& descricao, const std::string& tipo);
int32_t ECF_ExcluiAliquota(const std::string& cod, const std::string& percentual);
int32_t ECF_ProgramaRelogio(const std::string& data, const std::string& hora);
int32_t ECF_DefineDadosCabecalho(const std::string& texto, const std::string& loja,
                                 const std::string& ecf, const std::string& alturaLogotipo,
                                 const std::string& larguraLogotipo, const std::string& logotipo);
// The password reaches the printer; the call log shows "****" in its place.
int32_t ECF_DefineProprietario(const std::string& cnpj, const std::string& inscricaoEstadual,
                               const std::string& inscricaoMunicipal, const std::string& senha);

// Readers: resposta is set to 2048 blanks, filled, trimmed, and logged as Retorno.
int32_t ECF_LeNaoFiscal(const std::string& cod, const std::string& nome, std::string& resposta);
int32_t ECF_LeDepartamento(const std::string& cod, const std::string& nome, std::string& resposta);
int32_t ECF_LeAliquota(const std::string& cod, const std::string& percentual,
                       std::string& resposta);

}  // namespace nimbral
