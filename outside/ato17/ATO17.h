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
/* The file was written without its documents (E14 to E21): the memory file is of version 1,
 * whose print images lost their line breaks. Read the memories again to have them. */
#define ATO17_SEM_DOCUMENTOS 9
/* A record of the memory file cannot be read: a Z record that is no Z, a Z, partial-totalizer or
 * counter field that is not digits or does not fit its record field (a Z's time that is no time
 * of day), or a document of the range whose print image the tape rules cannot read. Nothing
 * written; DLLATO17Mensagem names the Z (or the counters) and the field, or the COO. */
#define ATO17_ERRO_DOCUMENTO 10
/* No Z in the range ("Data solicitada inexistente", as the library's text path): nothing written. */
#define ATO17_SEM_REDUCAO 8089

/* Writes destino from memoria for the Z reductions in the range: tipo 'D' or 'M' = movement
 * dates inicio to fim, "YYYYMMDD", inclusive (a Z's movement date as its print on the tape gives
 * it, else as its record keeps it); 'C' = Z numbers (CRZ) inicio to fim. Every record carries the
 * printer's current user order as the fiscal memory keeps it; texto ("01") when it keeps none. tipoArquivo goes into E01's file-type field and selects the records: "TDM" all, "MFD"
 * without E03 to E11, "MF" only E01 to E13. Every record the library's text path writes for the
 * same Zs but E00 (the host program's software house), with the library's own layouts and tape
 * rules:
 *   E01; E02 (the user of the fiscal memory; name, address and grand total from the tape of the
 *   last Z of the range, as a conversion of that Z takes them); E05 to E10 from the fiscal
 *   memory's sections; E11 (counters at the reading);
 *   for each Z, its documents through the tape rules: E14, E15 and E21 of the coupons, E16 of
 *   every other document, and from the Z's own print its E12, E13, E17 and E18. A Z whose print
 *   is not on the tape, and every Z of a version-1 file, has its E12 and E13 from the fiscal
 *   memory's Z and TP records.
 * Lines sorted as the library's RFD file (without regard to case, cp1252), every line kept,
 * CR LF. No "EAD" line: a digital signature is the host program's to add.
 * Result ATO17_OK, ATO17_SEM_DOCUMENTOS (written, documents left out), or an error with nothing
 * written (DLLATO17Mensagem says why). */
ATO17_API int DLLATO17GeraArquivo(const char* memoria, const char* destino, const char* inicio,
                                  const char* fim, char tipo, const char* texto,
                                  const char* tipoArquivo);

/* The message of the calling thread's last DLLATO17GeraArquivo: empty after success, else why it
 * failed (cp1252). Copied into mensagem, cut to tamanho - 1 bytes and zero-terminated; the result
 * is the message's whole length. */
ATO17_API int DLLATO17Mensagem(char* mensagem, int tamanho);

#ifdef __cplusplus
}
#endif

#endif
