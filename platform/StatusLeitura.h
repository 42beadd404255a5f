/* The progress record of a binary memory reading, filled by DLLReadStatus (libLeitura.so) and
 * read by libsarvo.so and the manager. 148 bytes, little-endian, no padding. */
#ifndef SARVO_STATUS_LEITURA_H
#define SARVO_STATUS_LEITURA_H

#include <stdint.h>

#define STATUS_LEITURA_TAMANHO 148
#define STATUS_LEITURA_MENSAGEM 128

/* Status codes of a reading. */
#define LEITURA_PARADA 0       /* no reading since the library was loaded */
#define LEITURA_INICIADA 96    /* started, total not known yet */
#define LEITURA_LENDO 112      /* reading: total known, position 0 to total */
#define LEITURA_TERMINADA 256  /* finished, result 0 */
#define LEITURA_FALHOU 512     /* finished with an error: result is its code */
#define LEITURA_CANCELADA 1024 /* cancelled */

typedef struct StatusLeitura {
  int32_t tamanho;   /* set by the caller: 148; only fields within it are written */
  int32_t status;    /* one of the codes above */
  int32_t resultado; /* 0, or the error code of a failed reading */
  int32_t total;     /* blocks to read */
  int32_t posicao;   /* blocks read so far */
  char mensagem[STATUS_LEITURA_MENSAGEM]; /* cp1252, blank-padded, not terminated */
} StatusLeitura;

#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(StatusLeitura) == 148, "StatusLeitura is 148 bytes");
static_assert(offsetof(StatusLeitura, tamanho) == 0 && offsetof(StatusLeitura, status) == 4 &&
                  offsetof(StatusLeitura, resultado) == 8 && offsetof(StatusLeitura, total) == 12 &&
                  offsetof(StatusLeitura, posicao) == 16 && offsetof(StatusLeitura, mensagem) == 20,
              "StatusLeitura field offsets");
#endif

#endif
