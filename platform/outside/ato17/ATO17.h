/* libATO17.so (stands for ATO17.dll): writes the ATO COTEPE/ICMS 17/04 file from a memory file of
 * libLeitura.so. C linkage and the C calling convention; texts are zero-terminated cp1252.
 * Reentrant: calls from several threads at once are independent. */
#ifndef SARVO_ATO17_H
#define SARVO_ATO17_H

#ifdef __cplusplus
extern "C" {
#endif

#define ATO17_API __attribute__((visibility("default")))

#define ATO17_OK 0
#define ATO17_ERRO_ARGUMENTO 2  /* memoria or destino empty */
#define ATO17_ERRO_MEMORIA 3    /* the memory file cannot be read */
#define ATO17_ERRO_ESTRANHO 4   /* not a memory file of libLeitura.so */
#define ATO17_ERRO_INCOMPLETO 5 /* a memory file cut short or damaged */
#define ATO17_ERRO_INTERVALO 6  /* inicio or fim not a date (or number) or inicio after fim */
#define ATO17_ERRO_TIPO 7       /* tipo not "D", "M" or "C", or tipoArquivo not TDM, MF or MFD */
#define ATO17_ERRO_DESTINO 8    /* the destination cannot be written */

/* Writes destino from memoria for the Z reductions in the range: tipo 'D' or 'M' = movement
 * dates inicio to fim, "YYYYMMDD", inclusive; 'C' = Z numbers (CRZ) inicio to fim. texto is the
 * user order ("01"). tipoArquivo goes into E01's file-type field and selects the records: "TDM"
 * all, "MFD" without E03 to E11, "MF" only E01 to E13. Lines sorted as text without regard to
 * case, repeated lines once, CR LF, and a last line "EAD" + the CRC-32 of the lines before it
 * (8 upper-case hex digits). Records written: E01, E02, E11 (counters at the reading), E12 and
 * E13 of each Z of the range. */
ATO17_API int DLLATO17GeraArquivo(const char* memoria, const char* destino, const char* inicio,
                                  const char* fim, char tipo, const char* texto,
                                  const char* tipoArquivo);

#ifdef __cplusplus
}
#endif

#endif
