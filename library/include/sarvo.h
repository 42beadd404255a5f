/*
 * Sarvo: fiscal-printer library. The only public header.
 *
 * Every export returns a signed 32-bit result: 1 success, 0 failure (the code and text are read
 * with Sarvo_RetornoImpressora), or a negative library code where an export says so. Text
 * arguments are zero-terminated cp1252 strings; NULL counts as empty. Text outputs go into caller
 * buffers, which must hold at least the maximum width given for that output plus the terminating
 * zero; a NULL output pointer is skipped.
 *
 * Output widths: an output padded to n ("n digits, zeros on the left", "n characters, blanks on
 * the right") is always exactly n bytes. An output handed back as read has a SARVO_MAX_...
 * constant beside its export; a longer value is cut to it. The library never reads an output
 * buffer before writing it.
 *
 * Reader exports also rewrite RETORNO.TXT in the [Sistema] Path folder with their first value
 * (one line ended by CR LF), whatever their result; second values go to their buffers only. Use
 * the buffers only when the result is 1.
 *
 * An operation the configured printer lacks gives 0 with UltimoErro -3 ("Nao Implementado:" and
 * a name) or -2 ("Comando Inexistente para este modelo:" and a name; the status triple then
 * reads 6, 4, 1).
 */
#ifndef SARVO_H
#define SARVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SARVO_API __attribute__((visibility("default")))

/* Raw Corbex commands; work in every printer family. */

/* Sends one Corbex command with its parameter text, both passed through untouched. */
SARVO_API int32_t Sarvo_ExecutaComando(const char* comando, const char* parametros);

/* As Sarvo_ExecutaComando; resposta receives the data field of the last complete reply (also
 * when this exchange failed), at most SARVO_MAX_LEITURA bytes plus the zero; RETORNO.TXT is
 * rewritten with it. */
#define SARVO_MAX_LEITURA 4096
SARVO_API int32_t Sarvo_ExecutaLeitura(const char* comando, const char* parametros, char* resposta);

/* Identity of the printer model; works in every printer family. */

/* codigo receives the national identification code of the printer's model and firmware (six
 * digits, at most SARVO_MAX_CODIGO_NACIONAL bytes plus the zero), also written to RETORNO.TXT.
 * A model not registered gives 0 with UltimoErro -12 "Modelo nao cadastrado" and an empty value;
 * a failed read of the firmware or model gives its result and leaves codigo and RETORNO.TXT alone. */
#define SARVO_MAX_CODIGO_NACIONAL 6
SARVO_API int32_t Sarvo_LeCodigoNacionalIdentificacaoECF(char* codigo);

#ifdef __cplusplus
}
#endif

#endif /* SARVO_H */
