// Command builders: wrappers that turn their arguments into a named Corbex command with a
// parameter text and send it through Sarvo_ExecutaComando or Sarvo_ExecutaLeitura, and the
// unlogged raw pass-throughs.
//
// A piece is " Name=value", the value bare, "quoted" or #hashed#; optional pieces are left out
// when their argument is empty. Because the raw exports pass the
// parameter text through untouched, a builder keeps caller texts from changing the command: a
// '"' inside a quoted value is sent as the printer's escape \x22, and a bare or hashed value may
// hold only the characters of its form (letters, digits, ',' and '.'; digits, '/' and ':');
// any other value gives -2 (invalid parameter) without calling the library or logging.
#pragma once

#include <cstdint>
#include <string>

#include "manager/calls/Texto1252.h"

namespace nimbral {

// Unlogged: Sarvo_ExecutaComando with the texts as given.
int32_t ECF_ExecutaComando(const Texto1252& comando, const Texto1252& parametros);
// Unlogged: resposta is set to 4096 blanks, filled by Sarvo_ExecutaLeitura, then trimmed.
int32_t ECF_ExecutaLeitura(const Texto1252& comando, const Texto1252& parametros,
                           Texto1252& resposta);
// Unlogged builder of "IniciaFitaDetalhe".
int32_t ECF_IniciaFitaDetalhe(const Texto1252& numSerie, const Texto1252& cnpj,
                              const Texto1252& inscricaoEstadual,
                              const Texto1252& inscricaoMunicipal, const Texto1252& senha);

// modo 0: "COOInicial=0"; modo 1: dates (dd/mm/yyyy); any other: COO numbers.
int32_t ECF_EmiteLeituraFitaDetalhe(const Texto1252& inicio, const Texto1252& fim, int32_t modo);
// tipo "Entrada" (exactly) gives TipoNaoFiscal=Yes, any other non-empty text No.
int32_t ECF_DefineNaoFiscal(const Texto1252& cod, const Texto1252& nome, const Texto1252& descricao,
                            const Texto1252& tipo);
int32_t ECF_ExcluiNaoFiscal(const Texto1252& cod, const Texto1252& nome);
int32_t ECF_ExcluiGerencial(const Texto1252& cod, const Texto1252& nome);
int32_t ECF_ExcluiDepartamento(const Texto1252& cod, const Texto1252& nome);
int32_t ECF_DefineMeioPagamento(const Texto1252& cod, const Texto1252& descricao,
                                const Texto1252& nome, const Texto1252& permiteVinculado);
int32_t ECF_ExcluiMeioPagamento(const Texto1252& cod, const Texto1252& nome);
// tipo "ICMS" (exactly) gives AliquotaICMS=Yes, any other non-empty text No.
int32_t ECF_DefineAliquota(const Texto1252& cod, const Texto1252& percentual,
                           const Texto1252& descricao, const Texto1252& tipo);
int32_t ECF_ExcluiAliquota(const Texto1252& cod, const Texto1252& percentual);
int32_t ECF_ProgramaRelogio(const Texto1252& data, const Texto1252& hora);
int32_t ECF_DefineDadosCabecalho(const Texto1252& texto, const Texto1252& loja,
                                 const Texto1252& ecf, const Texto1252& alturaLogotipo,
                                 const Texto1252& larguraLogotipo, const Texto1252& logotipo);
// The password reaches the printer; the call log shows "****" in its place.
int32_t ECF_DefineProprietario(const Texto1252& cnpj, const Texto1252& inscricaoEstadual,
                               const Texto1252& inscricaoMunicipal, const Texto1252& senha);

// Readers: resposta is set to 2048 blanks, filled, trimmed, and logged as Retorno.
int32_t ECF_LeNaoFiscal(const Texto1252& cod, const Texto1252& nome, Texto1252& resposta);
int32_t ECF_LeDepartamento(const Texto1252& cod, const Texto1252& nome, Texto1252& resposta);
int32_t ECF_LeAliquota(const Texto1252& cod, const Texto1252& percentual, Texto1252& resposta);

}  // namespace nimbral
