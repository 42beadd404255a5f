/* libLeitura.so (stands for Leitura.dll): reads the fiscal printer's fiscal memory (MF) and detail
 * memory (MFD) in binary form into a memory file. C linkage and the C calling convention; texts
 * are zero-terminated cp1252. Safe to call from any thread: one reading at a time, on one worker
 * thread of the library; a worker still running when the library is unloaded (or the process
 * exits) is cancelled and joined.
 *
 * Source: the printer on the port (Corbex, "COMn" mapped as the serial ports are, packet numbers
 * of the library's own), block by block; or, when SARVO_LEITURA_IMAGEM names a memory file, that
 * file, read block by block in the same way (the port is not opened). The file written is of the
 * current memory-file version; one read from an older image file keeps that file's version (its
 * text is copied as it stands).
 */
#ifndef SARVO_LEITURA_H
#define SARVO_LEITURA_H

#include "platform/StatusLeitura.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LEITURA_API __attribute__((visibility("default")))

/* Result codes of DLLReadLeMemorias (also the result of a failed reading in its status record).
 * Never 1: callers of the printer library read 1 as success. */
#define LEITURA_OK 0
#define LEITURA_ERRO_ARGUMENTO 2 /* port, file or serial empty, or flag not 0 or 1 */
#define LEITURA_ERRO_OCUPADA 3   /* a reading is already running */
#define LEITURA_ERRO_PORTA 4     /* the port cannot be opened */
#define LEITURA_ERRO_SERIE 5     /* the serial number is not the printer's */
#define LEITURA_ERRO_SILENCIO 6  /* the printer did not answer in time */
#define LEITURA_ERRO_RESPOSTA 7  /* the printer refused, or its reply was not understood */
#define LEITURA_ERRO_ARQUIVO 8   /* the memory file cannot be written */
#define LEITURA_ERRO_CANCELADA 9 /* flag 1: the reading was cancelled */
#define LEITURA_ERRO_IMAGEM 10   /* SARVO_LEITURA_IMAGEM is not a whole memory file */

/* Reads both memories of the printer on porta into the memory file arquivo, after checking that
 * serie (trailing blanks ignored) is the printer's serial number. flag 1: returns when the file is
 * complete (or the reading failed); flag 0: starts the reading and returns 0 at once. The file
 * appears only whole: a failed or cancelled reading leaves none. */
LEITURA_API int DLLReadLeMemorias(const char* porta, const char* arquivo, const char* serie,
                                  unsigned char flag);
/* A snapshot of the reading's progress into *status (status->tamanho set by the caller; only
 * fields within it are written). The end state stays until the next reading starts. 0; 2 for a
 * NULL record. */
LEITURA_API int DLLReadStatus(StatusLeitura* status);
/* Stops the running reading within 100 ms, also while it waits for the printer; nothing running:
 * no effect. 0. */
LEITURA_API int DLLReadCancelaLeitura(void);
/* Speed of later readings: 9600, 19200, 38400, 57600 or 115200; any other value keeps 115200. 0. */
LEITURA_API int DLLReadDefineBaudRate(int baud);

#ifdef __cplusplus
}
#endif

#endif
