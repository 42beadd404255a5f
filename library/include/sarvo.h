/*
 * Sarvo: fiscal-printer library. The only public header.
 *
 * Every export returns a signed 32-bit result: 1 success, 0 failure (the code and text are read
 * with Sarvo_RetornoImpressora), or a negative library code where an export says so. Text
 * arguments are zero-terminated cp1252 strings; NULL counts as empty. Text outputs go into caller
 * buffers, which must hold at least the maximum width given for that output plus the terminating
 * zero; a NULL output pointer is skipped.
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

#ifdef __cplusplus
}
#endif

#endif /* SARVO_H */
