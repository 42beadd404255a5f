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
 * the buffers only when the result is 1. A reader whose RETORNO.TXT cannot be rewritten still
 * gives its result and buffer; the file is then not current (see Sarvo_LeArquivoRetorno).
 *
 * Caller texts that a Corbex frame carries between double quotes travel with '"', '{', '}' and ';'
 * written as \x22, \x7B, \x7D and \x3B (the printer prints them as given), so no text can end its
 * quotes or carry a command of its own; backslashes pass unchanged.
 *
 * An operation the configured printer lacks gives 0 with UltimoErro -3 ("Nao Implementado:" and
 * a name) or -2 ("Comando Inexistente para este modelo:" and a name; the status triple then
 * reads 6, 4, 1).
 *
 * What every integrator must know:
 *  - Every export that reaches the printer can give SARVO_ERRO_PORTA (-5, the port cannot be
 *    opened) and fail with UltimoErro SARVO_ERRO_COMUNICACAO (-1, no complete reply within
 *    [Sistema] TimeOutComandos seconds), whether or not its own comment names them; in file
 *    mode ([Sistema] ConfigRede=1) -8 names the exchange file that could not be replaced.
 *  - The last error: each call starts with none; a call that succeeds leaves none, and one that
 *    fails always leaves a code and a message (a failure that has no reason of its own: its
 *    negative result, or -1, and "Falha sem motivo informado"). Read them right after the call.
 *  - One state per process: the settings, the last error and the last values read are shared
 *    by every thread. Calls are serialised: a call from a second thread waits until the running
 *    one returns (a call made again from the same thread while one runs, as from a signal
 *    handler, fails with -1 "Impressora ocupada"). Only Sarvo_LeStatusGeraBinario and
 *    Sarvo_CancelaLeituraBinario do not wait: another thread may call them while
 *    Sarvo_LeMemoriasBinario or Sarvo_GeraRFDBinario runs (they then leave the last error to it).
 *  - The host program folder (SARVO.INI, RFDTEMP, the default Path) is the folder of the
 *    running executable. For a program run by an interpreter (Python, Java, ...) that is the
 *    interpreter's folder: set SARVO_HOST_DIR to the folder that holds your SARVO.INI before the
 *    library is loaded. SARVO.INI is read when the library loads and rewritten with the keys it
 *    completes; writers take SARVO.INI.lock beside it (flock), so keep that file writable and do
 *    not delete it while a program runs. SARVO.INI may be saved in cp1252 or as UTF-16 with its
 *    byte-order mark; it is written back in the encoding it has.
 *  - Texts: every text argument and output is cp1252 (Windows Latin-1), one byte per character.
 *    A caller in a UTF-8 language converts before the call (Python: text.encode("cp1252"), and
 *    bytes.decode("cp1252") for outputs); UTF-8 bytes passed as they are print as two characters
 *    and do not fit the widths the printer counts.
 *  - The [Sistema] keys a host program meets first: ModeloImp (the family, above), Porta
 *    ("COM1"), TimeOutComandos (seconds, default 10, at least 5), Path (RETORNO.TXT and the
 *    exchange files, default the host program folder), SANGRIA and SUPRIMENTO (the non-fiscal
 *    totalizer codes of cash-out and cash-in, defaults "1" and "0"; they must name totalizers the
 *    printer has programmed), EspacamentoDocumentos (paper advance after documents).
 *  - Outside libraries, loaded on first use and never unloaded: libLeitura.so and libATO17.so from
 *    the folder libsarvo.so was loaded from (made absolute when libsarvo.so loads, so a later
 *    change of the current folder does not move it); libinpout32.so from the host program folder.
 *    Then, for each, the system's search by bare name (LD_LIBRARY_PATH, the loader cache, the
 *    system folders), except that when LD_LIBRARY_PATH holds an empty or relative entry only its
 *    absolute entries and /lib, /usr/lib, their multiarch and 64-bit folders and /usr/local/lib
 *    are tried. The current folder is never searched. A libinpout32.so without Out32 or Inp32
 *    counts as missing.
 */
#ifndef SARVO_H
#define SARVO_H

/* The library's version: SARVO_VERSION_MAJOR is the number of the SONAME (libsarvo.so.1); a
 * program built with this header runs with any libsarvo.so.1. */
#define SARVO_VERSION_MAJOR 1
#define SARVO_VERSION_MINOR 0
#define SARVO_VERSION_PATCH 0

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SARVO_API __attribute__((visibility("default")))

/* Results. Every export gives SARVO_OK or SARVO_FALHA, or a negative library code where its
 * comment says so. After SARVO_FALHA, Sarvo_RetornoImpressora reads UltimoErro: the printer's own
 * error number (positive) or one of the library codes below, with its text in MensagemErro. */
#define SARVO_OK 1
#define SARVO_FALHA 0
/* No complete reply within the time-out, CTS low too long, the library busy with another call
 * on the same thread ("Falha de comunica\xE7\xE3o", "Impressora ocupada"), or an internal error
 * ("Erro interno", memory exhausted). */
#define SARVO_ERRO_COMUNICACAO (-1)
/* -2 has two meanings. The command is not available for this printer model: "Comando Inexistente
 * para este modelo:" and a name, the status triple then 6, 4, 1. */
#define SARVO_ERRO_COMANDO_INEXISTENTE (-2)
/* Or an invalid parameter refused before anything is sent: "Parametro invalido" (the exports
 * that give it say so: the RFD and Sintegra runs by date, the Z reduction's date and time, a tax
 * rate, the application id, bar-code settings, printing on a cheque's back). */
#define SARVO_ERRO_PARAMETRO_RECUSADO (-2)
/* The operation is not implemented for this printer family: "Nao Implementado:" and a name. */
#define SARVO_ERRO_NAO_IMPLEMENTADO (-3)
/* The serial port cannot be opened: "Erro Abertura Porta Serial". */
#define SARVO_ERRO_PORTA (-5)
/* Classic families: an argument that does not fit its field, or a printer that does not answer
 * Sarvo_VerificaImpressoraLigada; nothing is sent. */
#define SARVO_ERRO_RECUSADO (-6)
/* A parameter that is not of its form: "Parametro invalido: " and the parameter's name (or the
 * reason); nothing is sent. The RFD conversion also gives it for a printer reply it cannot read
 * ("Resposta invalida de " and the register). */
#define SARVO_ERRO_PARAMETRO_INVALIDO (-7)
/* A file or folder that cannot be found, read, written or created (the Path folder, RETORNO.TXT,
 * the RFD and Sintegra files, CHEQUES.INI, SARVO.INI): the text names it. */
#define SARVO_ERRO_ARQUIVO (-8)
/* Kiro: "Impressora offline ou desligada". */
#define SARVO_ERRO_IMPRESSORA_DESLIGADA (-10)
/* Kiro on the parallel port: libinpout32.so cannot be loaded, or lacks Out32 or Inp32. */
#define SARVO_ERRO_INPOUT32 (-11)
/* The printer's model and firmware are not in the model table: "Modelo nao cadastrado". */
#define SARVO_ERRO_MODELO_NAO_CADASTRADO (-12)

/* Printer families. [Sistema] ModeloImp in SARVO.INI chooses the family the exports' comments
 * name:
 *   family 0, Corbex: "SARVO_KYT" (the default), "SARVO_R4" and "SARVO_QT4100RP" (models with a
 *     paper cutter, used after documents when [Sistema] HabilitaCorte is not 0; the second
 *     prints every bar-code kind, the others ITF only) and any other value;
 *   family 1, classic: "SARVO_640";
 *   family 2, classic: "SARVO_650";
 *   family 4, Kiro receipt printer on the parallel port: "SARVO_KIRO_LPT";
 *   family 5, Kiro receipt printer on a serial port: "SARVO_KIRO_SERIAL".
 * The value is compared as written, case included. */

/* Bounds of what the printer may send (not output widths). One Corbex reply (serial line or
 * STATUS.TXT) holds at most SARVO_LIMITE_RESPOSTA bytes: a longer one fails as no reply (0,
 * UltimoErro -1 "Falha de comunica\xE7\xE3o"). A print image downloaded to a file (detail tape,
 * serial readings) holds at most SARVO_LIMITE_IMAGEM_IMPRESSAO bytes: past it the download stops
 * with -8 (also in UltimoErro) and "Imagem de impressao maior que 1073741824 bytes". It also stops
 * with -8 after SARVO_LIMITE_TROCAS_IMPRESSAO pieces ("Imagem de impressao sem fim apos 1048576
 * trocas"), after SARVO_LIMITE_SEGUNDOS_IMPRESSAO seconds ("Imagem de impressao sem fim apos 28800
 * segundos"), and at a successful reply that carries no TextoImpressao ("Resposta sem
 * TextoImpressao"). */
#define SARVO_LIMITE_RESPOSTA 65536
#define SARVO_LIMITE_IMAGEM_IMPRESSAO 1073741824
#define SARVO_LIMITE_TROCAS_IMPRESSAO 1048576
#define SARVO_LIMITE_SEGUNDOS_IMPRESSAO 28800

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

/* Fiscal coupon. Family 0 (Corbex) serves all of them; the classic families serve AbreCupom,
 * AbreCupomMFD (id only), VendeItem, CancelaItemGenerico, IniciaFechamentoCupom,
 * EfetuaFormaPagamento, FechaCupom, TerminaFechamentoCupom, CancelaCupom and CancelaCupomMFD; any
 * other family gets -3 (IniciaFechamentoCupomMFD with flag "X" gives -2 in family 0).
 *
 * Numbers are read one way in every export that takes them (amounts, quantities, percentages,
 * counts, the non-fiscal exports and cheques included): blanks around and leading zeros are
 * allowed. Where the decimals are implied (amounts in cents unless said otherwise: 1000 is
 * 10,00) the text is digits, or digits with one ',' or '.' exactly where those decimals start
 * (10,00 and 10.00 are 10,00; 1,5 is refused, not read as 0,15); a count is digits only; a
 * decimal number has digits with at most one ',' or '.' and no more decimals than its form
 * carries (two for amounts, three for quantities and department prices). A sign, a letter, a
 * blank inside, a second separator (no thousands separators) or a separator out of its place
 * gives 0 with UltimoErro -7 "Parametro invalido: " and the parameter's name, and nothing is
 * sent. The classic families take amounts as digits only. Texts sent between quotes travel escaped (above). Item numbers, tax codes such as
 * "T1", the department and its price, the payment means and the reversal amount travel without
 * quotes and accept only digits, letters, ',' and '.', never an empty text: anything else gives 0
 * with UltimoErro -7 "Parametro invalido: " and the parameter's name, and nothing is sent.
 *
 * Hand-over files in the current directory: ID.TXT (consumer lines, printed by the next close)
 * and AUMENTA.TXT (long description of the next item sold with Sarvo_VendeItem). */

/* Deletes ID.TXT first, in every family. The consumer id is sent when not blank; the coupon-ICMS
 * opening reading follows a successful open and its result is returned. */
SARVO_API int32_t Sarvo_AbreCupom(const char* consumidor);
/* As Sarvo_AbreCupom, with the consumer's name and address too (each when not blank); no
 * coupon-ICMS reading. */
SARVO_API int32_t Sarvo_AbreCupomMFD(const char* consumidor, const char* nome,
                                     const char* endereco);
/* Rewrites ID.TXT with the three lines; sends nothing. 0 with UltimoErro -8 when it cannot be
 * written (the earlier file then stays as it was). Call it after the open, which deletes the
 * file. */
SARVO_API int32_t Sarvo_IdentificaConsumidor(const char* consumidor, const char* nome,
                                             const char* endereco);
/* Rewrites AUMENTA.TXT with the description; sends nothing. 0 with UltimoErro -8 when it cannot
 * be written. */
SARVO_API int32_t Sarvo_AumentaDescricaoItem(const char* descricao);

/* aliquota: "FF", "II", "NN", "FS", "IS", "NS"; one or two characters: the code of a programmed
 * rate; longer: a percentage in hundredths (1800 or 18,00 = 18,00 %), sold as ICMS or, when the printer
 * has no such ICMS rate, as service tax. tipoQuantidade: "I" whole units, digits only (unit
 * "Un"), "F" the quantity with three implied decimals (1500 or 1,500), any other the unit itself
 * with a decimal quantity (1,5).
 * casasDecimais 3 reads valorUnitario with three decimals (10000 is 10,000), else two (1000 is
 * 10,00). A non-zero desconto follows as an item discount: a decimal number (1,5 is 1,50; 2 is
 * 2,00), an amount, or with tipoDesconto "%" a percentage (1,5 is 1,50 %). Family 0 uses
 * AUMENTA.TXT instead of descricao and deletes it, also when the sale fails. */
SARVO_API int32_t Sarvo_VendeItem(const char* codigo, const char* descricao, const char* aliquota,
                                  const char* tipoQuantidade, const char* quantidade,
                                  int32_t casasDecimais, const char* valorUnitario,
                                  const char* tipoDesconto, const char* desconto);
/* valorUnitario, quantidade, acrescimo and desconto are decimal numbers (10,5 is 10,50; the
 * price keeps three decimals, 10,5 is 10,500); acrescimo and desconto are amounts; only the
 * discount is applied when both are given. A unit other than "UN" prints the description in 30
 * columns with the measure's heading. */
SARVO_API int32_t Sarvo_VendeItemDepartamento(const char* codigo, const char* descricao,
                                              const char* aliquota, const char* valorUnitario,
                                              const char* quantidade, const char* acrescimo,
                                              const char* desconto, const char* departamento,
                                              const char* unidade);
/* flag "A" a surcharge, any other a discount; tipo "%" a percentage, any other an amount. valor
 * in hundredths: "10" is 0,10 % or 0,10; "1000" (or "10,00") is 10,00 % or 10,00. */
SARVO_API int32_t Sarvo_AcrescimoDescontoItemMFD(const char* item, const char* flag,
                                                 const char* tipo, const char* valor);
SARVO_API int32_t Sarvo_CancelaAcrescimoDescontoItemMFD(const char* flag, const char* item);
SARVO_API int32_t Sarvo_CancelaItemAnterior(void);
SARVO_API int32_t Sarvo_CancelaItemGenerico(const char* item);

/* Subtotal surcharge (flag "A") or discount; tipo "%" a percentage, any other an amount. valor in
 * hundredths: "10" is 0,10 % or 0,10. A zero value sends nothing and gives 1. */
SARVO_API int32_t Sarvo_IniciaFechamentoCupom(const char* flag, const char* tipo,
                                              const char* valor);
/* flag "A" the surcharge only, "D" the discount only, "X" -2, any other both. tipo "%"
 * percentages, any other amounts; acrescimo and desconto in hundredths as in
 * Sarvo_IniciaFechamentoCupom ("250" is 2,50 % or 2,50). */
SARVO_API int32_t Sarvo_IniciaFechamentoCupomMFD(const char* flag, const char* tipo,
                                                 const char* acrescimo, const char* desconto);
/* tipo "$" an amount, any other a percentage; valor in hundredths: "10"
 * is 0,10 % (or 0,10 with "$"), "1000" is 10,00 %. A zero value is sent too. */
SARVO_API int32_t Sarvo_AcrescimoDescontoSubtotalMFD(const char* flag, const char* tipo,
                                                     const char* valor);
SARVO_API int32_t Sarvo_CancelaAcrescimoDescontoSubtotalMFD(const char* flag);

/* meio: "DINHEIRO" (any case, blanks around it) for cash, "-2" or digits for a means code, else
 * the means' name. valor in cents ("1000" and "10,00" are 10,00; "1,5" is refused).
 * texto: its first 80 characters are printed with the payment. */
SARVO_API int32_t Sarvo_EfetuaFormaPagamento(const char* meio, const char* valor);
SARVO_API int32_t Sarvo_EfetuaFormaPagamentoDescricaoForma(const char* meio, const char* valor,
                                                           const char* texto);
/* parcelas and descricao are not sent; parcelas, when given, is digits only (else 0 with
 * UltimoErro -7 "Parametro invalido: Parcelas", nothing sent). */
SARVO_API int32_t Sarvo_EfetuaFormaPagamentoMFD(const char* meio, const char* valor,
                                                const char* parcelas, const char* descricao);
/* valor in the printer's form (10,00). A means name the printer does not know gives 0 with the
 * printer's error; an empty means gives 0 with UltimoErro -7 "Parametro invalido:
 * CodMeioPagamento". */
SARVO_API int32_t Sarvo_EstornoFormasPagamento(const char* origem, const char* destino,
                                               const char* valor);

/* Subtotal surcharge or discount, payment (when meio is not empty) and close with the message:
 * every step runs, and only the close's result is returned. valor as in
 * Sarvo_IniciaFechamentoCupom (hundredths of the amount or percentage), valorPago in cents. */
SARVO_API int32_t Sarvo_FechaCupom(const char* meio, const char* flag, const char* tipo,
                                   const char* valor, const char* valorPago,
                                   const char* mensagem);
/* Pays the coupon's total with meio and closes; stops at the first failure. */
SARVO_API int32_t Sarvo_FechaCupomResumido(const char* meio, const char* mensagem);
/* Sarvo_FechaCupom with only the message. */
SARVO_API int32_t Sarvo_TerminaFechamentoCupom(const char* mensagem);
SARVO_API int32_t Sarvo_CupomAdicionalMFD(void);
/* The printer accepts or refuses the cancel by its own rules. */
SARVO_API int32_t Sarvo_CancelaCupom(void);
/* Sarvo_CancelaCupom; the three texts are not used. */
SARVO_API int32_t Sarvo_CancelaCupomMFD(const char* texto1, const char* texto2,
                                        const char* texto3);

/* Kiro receipt printers ([Sistema] ModeloImp SARVO_KIRO_LPT: parallel port at the hexadecimal
 * base address [Sistema] Endereco, through libinpout32.so; SARVO_KIRO_SERIAL: serial port
 * [Sistema] Porta at [Sistema] BAUD, 8N1). The port settings are read from SARVO.INI again at
 * every send and every serial status request.
 *
 * Sends return 1 sent; 0 with UltimoErro -2 (a fiscal printer family: "Comando Inexistente para
 * este modelo:Funcoes da Impressora Kiro"), -1 (a send already running), -10 ("Impressora
 * offline ou desligada": busy for 1 s on a byte, CTS low for 2 s, a serial write cut short) or
 * -11 (libinpout32.so, which stands for INPOUT32.DLL, cannot be loaded; tried again at every
 * call); -5 when the serial port cannot be opened ("Erro Abertura Porta Serial"). A parallel send
 * that fails part-way has sent the bytes before the one not taken. Text arguments are sent up to
 * their terminating zero. */

/* The text as it is (CTS checked). */
SARVO_API int32_t Kiro_EnviaBuffer(const char* texto);
/* The text between style switches, each pair only when asked: fonte 1 (ESC "M1" ... ESC "M0"),
 * sublinhado (ESC "-1" / "-0"), italico (ESC "4" / "5"), negrito (ESC "E" / "F"), expandido
 * (ESC "W1" / "W0"); the others count when not 0. */
SARVO_API int32_t Kiro_EnviaBufferFormatado(const char* texto, int32_t fonte, int32_t italico,
                                            int32_t sublinhado, int32_t expandido,
                                            int32_t negrito);
/* Exactly quantidade bytes of bytes, NUL bytes included, no CTS check; NULL or quantidade <= 0
 * sends nothing. */
SARVO_API int32_t Kiro_EnviaComando(const char* bytes, int32_t quantidade);
/* Drawer pulse ESC "v" "2" (no CTS check). */
SARVO_API int32_t Kiro_AcionaGaveta(void);
/* vezes pulses ESC "v" chr(d), d = duracao held within 50 .. 200, each followed by a wait of
 * pausa + d milliseconds. The last send's result; 0 when vezes <= 0. */
SARVO_API int32_t Kiro_AcionaSonlux(int32_t vezes, int32_t duracao, int32_t pausa);
/* modo 1: full cut ESC "w"; any other: ESC "m". */
SARVO_API int32_t Kiro_AcionaGuilhotina(int32_t modo);
/* GS "V" chr(n). */
SARVO_API int32_t Kiro_AcionaGuilhotinaParcial(int32_t n);
/* Barcodes GS "k" m codigo NUL; CODE39, CODE93 and CODE128 as GS "k" m length codigo, and a
 * codigo longer than 255 bytes gives 0 with UltimoErro -7, nothing sent. */
SARVO_API int32_t Kiro_ImprimeCodigoBarrasUPCA(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasUPCE(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasEAN13(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasEAN8(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE39(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE93(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE128(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasITF(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODABAR(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasISBN(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasMSI(const char* codigo);
SARVO_API int32_t Kiro_ImprimeCodigoBarrasPLESSEY(const char* codigo);
/* GS "k" 0x80 p1 p2 p3 p4, the length of codigo (low byte first) and codigo; a codigo longer
 * than 65535 bytes gives 0 with UltimoErro -7, nothing sent. */
SARVO_API int32_t Kiro_ImprimeCodigoBarrasPDF417(int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                                 const char* codigo);
/* GS "h" altura, GS "w" largura, GS "H" posicaoHri, GS "f" fonteHri, GS "k" 0x84 and valor
 * (low byte first), in one send. */
SARVO_API int32_t Kiro_ConfiguraCodigoBarras(int32_t altura, int32_t largura, int32_t posicaoHri,
                                             int32_t fonteHri, int32_t valor);
/* GS "W" and largura (low byte first). */
SARVO_API int32_t Kiro_AjustaLarguraPapel(int32_t largura);
/* Not implemented, in every family: 0 with UltimoErro -3 ("Nao Implementado:Kiro" and
 * "Nao Implementado:Kiro_ImprimeBitmap"); the arguments are ignored. */
SARVO_API int32_t Kiro_ImprimeBmpEspecial(const char* arquivo, int32_t argumento2,
                                          int32_t argumento3, int32_t argumento4);
SARVO_API int32_t Kiro_ImprimeBitmap(const char* arquivo, int32_t argumento2);
/* States: 1 or 2 as below; 0 with UltimoErro -10 when the printer is off line (no status byte
 * within 2 s on the serial port); 0 with the -2 report in the fiscal families. On the parallel
 * port the drawer and near-end queries always give 0 with UltimoErro -3 ("Nao Implementado:Gaveta
 * na porta paralela", "Nao Implementado:Pouco papel na porta paralela"), and a query without
 * libinpout32.so (or with one lacking Out32 or Inp32) gives 0 with -11. A serial request that cannot be sent gives 0 with its error
 * (-5 port not opened). */
/* 1 on line; serial: CTS on (-5 when the port cannot be opened). */
SARVO_API int32_t Kiro_VerificaOnLine(void);
/* 2 paper near its end, 1 not. */
SARVO_API int32_t Kiro_VerificaPoucoPapel(void);
/* 2 paper end (parallel: or not selected), 1 paper present. */
SARVO_API int32_t Kiro_VerificaFimPapel(void);
/* 1 drawer signal on, 2 off. */
SARVO_API int32_t Kiro_VerificaEstadoGaveta(void);

/* SarvoCupom_: the same operations under a second name (same arguments, same bytes, same
 * results), and the last error. */

/* As Sarvo_RetornoImpressora: codigo := UltimoErro, mensagem gets MensagemErro (at most
 * SARVO_MAX_MENSAGEM bytes plus the zero). Always 1. */
SARVO_API int32_t SarvoCupom_RetornoImpressora(int32_t* codigo, char* mensagem);
SARVO_API int32_t SarvoCupom_EnviaBuffer(const char* texto);
SARVO_API int32_t SarvoCupom_EnviaBufferFormatado(const char* texto, int32_t fonte,
                                                  int32_t italico, int32_t sublinhado,
                                                  int32_t expandido, int32_t negrito);
SARVO_API int32_t SarvoCupom_EnviaComando(const char* bytes, int32_t quantidade);
SARVO_API int32_t SarvoCupom_VerificaOnLine(void);
SARVO_API int32_t SarvoCupom_VerificaPoucoPapel(void);
SARVO_API int32_t SarvoCupom_VerificaFimPapel(void);
SARVO_API int32_t SarvoCupom_VerificaEstadoGaveta(void);
SARVO_API int32_t SarvoCupom_AcionaGaveta(void);
SARVO_API int32_t SarvoCupom_AcionaSonlux(int32_t vezes, int32_t duracao, int32_t pausa);
SARVO_API int32_t SarvoCupom_AcionaGuilhotina(int32_t modo);
SARVO_API int32_t SarvoCupom_AcionaGuilhotinaParcial(int32_t n);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasUPCA(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasUPCE(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasEAN13(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasEAN8(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE39(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE93(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE128(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasITF(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODABAR(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasISBN(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasMSI(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasPLESSEY(const char* codigo);
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasPDF417(int32_t p1, int32_t p2, int32_t p3,
                                                       int32_t p4, const char* codigo);
SARVO_API int32_t SarvoCupom_ConfiguraCodigoBarras(int32_t altura, int32_t largura,
                                                   int32_t posicaoHri, int32_t fonteHri,
                                                   int32_t valor);
SARVO_API int32_t SarvoCupom_ImprimeBmpEspecial(const char* arquivo, int32_t argumento2,
                                                int32_t argumento3, int32_t argumento4);
SARVO_API int32_t SarvoCupom_ImprimeBitmap(const char* arquivo, int32_t argumento2);
SARVO_API int32_t SarvoCupom_AjustaLarguraPapel(int32_t largura);

/* Readers of counters, totals and identity. Family 0 (Corbex) serves every one; the classic
 * families serve NumeroCupom, NumeroCaixa, NumeroIntervencoes, NumeroReducoes, SubTotal,
 * GrandeTotal, VendaBruta, VendaLiquida, Descontos, Cancelamentos, Acrescimos, NumeroSerie,
 * VersaoFirmware, DataHoraImpressora, DataHoraReducao and DataMovimento (TotalDocTroco and
 * TotalDiaTroco give -2 there); any other family gets -3.
 *
 * Values are texts: amounts as digits in cents, dates ddmmyy, times hhmmss, counters as digits.
 * "n digits" outputs are padded with zeros on the left (the rightmost n kept), "n characters"
 * outputs with blanks on the right; both are exactly n bytes. The first output is also written
 * to RETORNO.TXT. Every output is emptied before the reading, so after a failure it holds its
 * empty form (n zeros, n blanks or the empty text), never a value an earlier call read. */

/* Counters and amounts as the printer keeps them, no padding. */
#define SARVO_MAX_CONTADOR 20
#define SARVO_MAX_VALOR 20

/* 6 digits. */
SARVO_API int32_t Sarvo_NumeroCupom(char* numero);
/* 4 digits each. */
SARVO_API int32_t Sarvo_NumeroCaixa(char* numero);
SARVO_API int32_t Sarvo_NumeroLoja(char* numero);
SARVO_API int32_t Sarvo_NumeroIntervencoes(char* numero);
SARVO_API int32_t Sarvo_NumeroReducoes(char* numero);
SARVO_API int32_t Sarvo_NumeroSubstituicoesProprietario(char* numero);
SARVO_API int32_t Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD(char* numero);
/* At most SARVO_MAX_CONTADOR bytes each. */
SARVO_API int32_t Sarvo_NumeroCuponsCancelados(char* numero);
SARVO_API int32_t Sarvo_NumeroOperacoesNaoFiscais(char* numero);
SARVO_API int32_t Sarvo_UltimoItemVendido(char* numero);
SARVO_API int32_t Sarvo_ContadorCupomFiscalMFD(char* numero);
SARVO_API int32_t Sarvo_ContadorFitaDetalheMFD(char* numero);
SARVO_API int32_t Sarvo_ContadorRelatoriosGerenciaisMFD(char* numero);
SARVO_API int32_t Sarvo_ContadorComprovantesCreditoMFD(char* numero);
SARVO_API int32_t Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD(char* numero);
SARVO_API int32_t Sarvo_ReducoesRestantesMFD(char* numero);
/* Free bytes of the detail memory. */
SARVO_API int32_t Sarvo_TotalLivreMFD(char* bytes);
/* Minutes spent issuing fiscal documents (the two are the same reading). */
SARVO_API int32_t Sarvo_MinutosImprimindo(char* minutos);
SARVO_API int32_t Sarvo_MinutosEmitindoDocumentosFiscaisMFD(char* minutos);
/* Minutes switched on (the two are the same reading). */
SARVO_API int32_t Sarvo_MinutosLigada(char* minutos);
SARVO_API int32_t Sarvo_TempoOperacionalMFD(char* minutos);

/* 14 digits each, in cents (00000000001050 is 10,50): the open document's subtotal, day totals. */
SARVO_API int32_t Sarvo_SubTotal(char* valor);
SARVO_API int32_t Sarvo_VendaBruta(char* valor);
SARVO_API int32_t Sarvo_VendaLiquida(char* valor);
SARVO_API int32_t Sarvo_Descontos(char* valor);
SARVO_API int32_t Sarvo_Cancelamentos(char* valor);
/* The coupon's ICMS kept by the coupon-ICMS line, no printer traffic; 14 digits, in cents. */
SARVO_API int32_t Sarvo_TotalIcmsCupom(char* valor);
/* 18 digits, in cents. */
SARVO_API int32_t Sarvo_GrandeTotal(char* valor);
/* Digits in cents, at most SARVO_MAX_VALOR bytes each. */
SARVO_API int32_t Sarvo_SubTotalComprovanteNaoFiscalMFD(char* valor);
SARVO_API int32_t Sarvo_Acrescimos(char* valor);
SARVO_API int32_t Sarvo_TotalDocTroco(char* valor);
SARVO_API int32_t Sarvo_TotalDiaTroco(char* valor);
SARVO_API int32_t Sarvo_ValorPagoUltimoCupom(char* valor);
/* The gross sales of the last Z reduction, digits in cents. */
SARVO_API int32_t Sarvo_GrandeTotalUltimaReducaoMFD(char* valor);

/* Identity texts, as the printer keeps them. */
#define SARVO_MAX_NUMERO_SERIE 20
#define SARVO_MAX_VERSAO_FIRMWARE 20
#define SARVO_MAX_MODELO 30
#define SARVO_MAX_SIMBOLO_MOEDA 4
#define SARVO_MAX_CLICHE 1024
#define SARVO_MAX_CNPJ 20
#define SARVO_MAX_INSCRICAO 20
SARVO_API int32_t Sarvo_NumeroSerie(char* serie);
SARVO_API int32_t Sarvo_NumeroSerieMemoriaMFD(char* serie);
SARVO_API int32_t Sarvo_VersaoFirmware(char* versao);
SARVO_API int32_t Sarvo_ModeloImpressora(char* modelo);
SARVO_API int32_t Sarvo_SimboloMoeda(char* simbolo);
/* The owner's header lines. */
SARVO_API int32_t Sarvo_ClicheProprietario(char* cliche);
SARVO_API int32_t Sarvo_CNPJMFD(char* cnpj);
SARVO_API int32_t Sarvo_InscricaoEstadualMFD(char* inscricao);
SARVO_API int32_t Sarvo_InscricaoMunicipalMFD(char* inscricao);

/* cnpj 18 characters, ie 15 characters; ie is read only when cnpj was. Sarvo_CGC_IE is the
 * same export under its old name. */
SARVO_API int32_t Sarvo_CNPJ_IE(char* cnpj, char* ie);
SARVO_API int32_t Sarvo_CGC_IE(char* cnpj, char* ie);
/* The printer's clock: data ddmmyy, hora hhmmss (6 bytes each); hora is read only when data was. */
SARVO_API int32_t Sarvo_DataHoraImpressora(char* data, char* hora);
/* Date ddmmyy and time hhmmss of the last Z reduction (6 bytes each; the classic families give
 * no time). */
SARVO_API int32_t Sarvo_DataHoraReducao(char* data, char* hora);
/* The last document's date and time as ddmmyyhhmmss, 12 bytes. */
SARVO_API int32_t Sarvo_DataHoraUltimoDocumentoMFD(char* dataHora);
/* The date the fiscal day opened (ddmmyy); "000000" and 1 when no day is open. 6 bytes. */
SARVO_API int32_t Sarvo_DataMovimento(char* data);
/* The date of movement of the last Z reduction (ddmmyy), 6 bytes. */
SARVO_API int32_t Sarvo_DataMovimentoUltimaReducaoMFD(char* data);
/* The grand total at the start of the day and now, 18 digits each, in cents. */
SARVO_API int32_t Sarvo_InicioFimGTsMFD(char* inicial, char* final);
/* The first COO of the day and the current COO, 6 digits each. */
SARVO_API int32_t Sarvo_InicioFimCOOsMFD(char* inicial, char* final);
/* marca 15 characters, modelo 20 characters, tipo 7 characters, read in that order; stops at the
 * first failure. */
SARVO_API int32_t Sarvo_MarcaModeloTipoImpressoraMFD(char* marca, char* modelo, char* tipo);

/* The day's amount paid with a means: "DINHEIRO" (any case, blanks around it) or "-2" for cash,
 * digits for a means code, else the means' name as the printer knows it. A name the printer does
 * not know gives 0 with the printer's error, an empty means 0 with UltimoErro -7 "Parametro
 * invalido: CodMeioPagamento". Digits in cents, at most SARVO_MAX_VALOR bytes. The MFD
 * export is the same reading. */
SARVO_API int32_t Sarvo_ValorFormaPagamento(const char* meio, char* valor);
SARVO_API int32_t Sarvo_ValorFormaPagamentoMFD(const char* meio, char* valor);
/* The day's amount of a non-fiscal totalizer given by its index (digits) or its name, digits in
 * cents, at most SARVO_MAX_VALOR bytes. The MFD export is the same reading. */
SARVO_API int32_t Sarvo_ValorTotalizadorNaoFiscal(const char* totalizador, char* valor);
SARVO_API int32_t Sarvo_ValorTotalizadorNaoFiscalMFD(const char* totalizador, char* valor);
/* The name of managerial report indice (digits only, else 0 with UltimoErro -7 and nothing sent),
 * at most SARVO_MAX_NOME_GERENCIAL bytes. */
#define SARVO_MAX_NOME_GERENCIAL 60
SARVO_API int32_t Sarvo_LeNomeRelatorioGerencial(const char* indice, char* nome);

/* Free share of the detail memory as "dd,dd%" (6 bytes); a full memory gives "00,00%". */
SARVO_API int32_t Sarvo_PercentualLivreMFD(char* percentual);
/* Size class of the detail memory in bytes ("8388608" to "268435456"), "0" when it is full; at
 * most SARVO_MAX_TAMANHO_MFD bytes. */
#define SARVO_MAX_TAMANHO_MFD 9
SARVO_API int32_t Sarvo_TamanhoTotalMFD(char* tamanho);

/* The serial number scrambled byte by byte (as long as the serial number, at most
 * SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO bytes). A serial number of printable ASCII characters
 * gives only bytes 0xA0 to 0xFF: no zero byte, no line break, nothing cp1252 leaves undefined.
 * Other families: 0 with UltimoErro -3, serie and RETORNO.TXT left as they are. */
#define SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO 30
SARVO_API int32_t Sarvo_NumeroSerieCriptografado(char* serie);
/* Undoes the scramble of texto; no printer traffic, every family, always 1. */
SARVO_API int32_t Sarvo_NumeroSerieDescriptografado(const char* texto, char* serie);

/* Sarvo_CNPJ_IE, Sarvo_NumeroSerie, Sarvo_DataHoraImpressora, Sarvo_NumeroCaixa and
 * Sarvo_GrandeTotal in turn, stopping at the first result other than 1. cnpj 18 characters, data
 * and hora 6 bytes, serie the serial number (SARVO_MAX_NUMERO_SERIE; the state registration is
 * not handed back), caixa 4 digits, grandeTotal 18 digits. RETORNO.TXT ends with the last value
 * read. */
SARVO_API int32_t Sarvo_LeParametrosPAF(char* cnpj, char* data, char* hora, char* serie,
                                        char* caixa, char* grandeTotal);

/* Whole printer tables, each as one text of fixed-width records joined by "," (never ending with
 * ","), to be cut by position. Amounts are digits in cents, zeros on the left; names blanks on the
 * right. An empty slot of a table gives its record with blank name and zero amounts. */

/* Tax rates of slots 0 to 15: 16 entries of 4 digits (1800 = 18,00 %, "0000" empty), 79 bytes;
 * on families 1 and 2 the 16 rates each after its kind ("T", "S", or "-" for an empty slot), 80
 * bytes. After a failure, the entries read so far. */
#define SARVO_MAX_ALIQUOTAS 80
SARVO_API int32_t Sarvo_RetornoAliquotas(char* aliquotas);
/* Only the service-tax (ISS) or the ICMS rates, 4 digits each: at most 79 bytes. */
SARVO_API int32_t Sarvo_VerificaAliquotasIss(char* aliquotas);
SARVO_API int32_t Sarvo_VerificaAliquotasICMS(char* aliquotas);
/* Only the slot numbers ("00" to "15") of the ISS or the ICMS rates: at most 47 bytes. */
#define SARVO_MAX_INDICE_ALIQUOTAS 47
SARVO_API int32_t Sarvo_VerificaIndiceAliquotasIss(char* indices);
SARVO_API int32_t Sarvo_VerificaIndiceAliquotasICMS(char* indices);

/* Payment means: cash, then codes 0 to 14, then padding records up to 52. Each record is the
 * name (16), the day amount (20), the amount in the current document (20) and "1" when a linked
 * receipt is allowed, else "0": 57 bytes, 3015 in all. Families 1 and 2: the 16 names of the
 * classic means, 16 bytes each (256). Kiro printers: -2. */
#define SARVO_MAX_FORMAS_PAGAMENTO 3015
SARVO_API int32_t Sarvo_VerificaFormasPagamento(char* formas);
/* The same with amounts of 14 digits and 20 records: 45 bytes each, 919 in all. Family 0. */
#define SARVO_MAX_FORMAS_PAGAMENTO_MFD 919
SARVO_API int32_t Sarvo_VerificaFormasPagamentoMFD(char* formas);
/* Departments 0 to 19: day value (20), day quantity (20), name (10); 1019 bytes. */
#define SARVO_MAX_DEPARTAMENTOS 1019
SARVO_API int32_t Sarvo_VerificaDepartamentos(char* departamentos);

/* Counts of the non-fiscal totalizers 0 to 8, 4 digits each: 44 bytes (after a failure, the
 * entries read so far). The MFD export is the same reading. */
#define SARVO_MAX_CONTADORES_NAO_FISCAIS 44
SARVO_API int32_t Sarvo_ContadoresTotalizadoresNaoFiscais(char* contadores);
SARVO_API int32_t Sarvo_ContadoresTotalizadoresNaoFiscaisMFD(char* contadores);
/* Names of the non-fiscal totalizers 0 to 8 (0 to 14 for MFD), 19 bytes each: 179 (299) bytes.
 * Always 1: a totalizer that cannot be read, or a silent printer, gives a blank name. */
#define SARVO_MAX_TOTALIZADORES_NAO_FISCAIS 179
#define SARVO_MAX_TOTALIZADORES_NAO_FISCAIS_MFD 299
SARVO_API int32_t Sarvo_VerificaTotalizadoresNaoFiscais(char* nomes);
SARVO_API int32_t Sarvo_VerificaTotalizadoresNaoFiscaisMFD(char* nomes);
/* Non-fiscal totalizers 0 to 9: count (4), day value (20), name (19), then 40 padding records:
 * 2199 bytes. MFD: name (19), day value (14), then 20 padding records: 1019 bytes. Always 1. */
#define SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS 2199
#define SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS_MFD 1019
SARVO_API int32_t Sarvo_VerificaRecebimentoNaoFiscal(char* recebimentos);
SARVO_API int32_t Sarvo_VerificaRecebimentoNaoFiscalMFD(char* recebimentos);
/* Managerial reports 0 to 19: times opened (4), name (17), then 10 padding records: 659 bytes. */
#define SARVO_MAX_RELATORIOS_GERENCIAIS 659
SARVO_API int32_t Sarvo_VerificaRelatorioGerencialMFD(char* relatorios);

/* The last Z reduction's data as the printer keeps it, cut into 16 pieces of 2, 18, 14, 14, 64,
 * 266, 14, 14, 126, 36, 6, 6, 2, 6, 14 and 14 characters: 631 bytes. */
#define SARVO_MAX_DADOS_ULTIMA_REDUCAO 631
SARVO_API int32_t Sarvo_DadosUltimaReducao(char* dados);
/* The last Z reduction in 37 fields (mode, CRO, CRZ, counters, grand total, tax totals, the
 * reduction's discounts, surcharges and cancellations, non-fiscal totals, rates, date of
 * movement): 1278 bytes. Family 0. */
#define SARVO_MAX_DADOS_ULTIMA_REDUCAO_MFD 1278
SARVO_API int32_t Sarvo_DadosUltimaReducaoMFD(char* dados);

/* The day's partial totalizers, amounts of 14 digits (GT 18) in fields joined by ",": the 16
 * tax-rate totals run together (224), ICMS exemption, non-incidence and substitution, the 9
 * non-fiscal totals run together (126), cash-out, cash-in and GT: 445 bytes. The MFD layout adds
 * the ISSQN totals, discounts, surcharges and cancellations and holds 30 non-fiscal totals (the
 * printer's 15, 13 zero-filled, cash-out, cash-in) and zero-filled room: 18 fields, 889 bytes.
 * Family 0. Empty after a failure. */
#define SARVO_MAX_TOTALIZADORES_PARCIAIS 445
#define SARVO_MAX_TOTALIZADORES_PARCIAIS_MFD 889
SARVO_API int32_t Sarvo_VerificaTotalizadoresParciais(char* totalizadores);
SARVO_API int32_t Sarvo_VerificaTotalizadoresParciaisMFD(char* totalizadores);
/* Date (ddmmyy, 6 bytes) and time (hhmmss, 6 bytes) the basic software was recorded, from the
 * complete fiscal-memory reading of reduction 1 (downloaded into Path + "LEITMF.TXT"). The
 * buffers and RETORNO.TXT (the date) are written only on result 1; family 0. */
#define SARVO_MAX_DATA_SOFTWARE_BASICO 6
#define SARVO_MAX_HORA_SOFTWARE_BASICO 6
SARVO_API int32_t Sarvo_DataHoraSoftwareBasico(char* data, char* hora);

/* Printer state and the serial port. Integer outputs may be NULL (skipped). */

/* The status triple: ack 6; st1 the status the previous library command left (0 to 255) with
 * 0x80 paper out, 0x40 paper near its end (never together with 0x80) and 0x02 fiscal coupon open
 * as read now; st2 as left (0 to 255, 1 after an error reply) with 0x04 cleared. Works in every
 * family (the query is sent in the Corbex protocol). The outputs are written only on result 1. */
SARVO_API int32_t Sarvo_VerificaEstadoImpressora(int32_t* ack, int32_t* st1, int32_t* st2);
/* The same; st3 is not used. */
SARVO_API int32_t Sarvo_VerificaEstadoImpressoraMFD(int32_t* ack, int32_t* st1, int32_t* st2,
                                                    int32_t* st3);
/* The same as decimal texts of at most 3 bytes each, written only on result 1 (no RETORNO.TXT). */
SARVO_API int32_t Sarvo_VerificaEstadoImpressoraStr(char* ack, char* st1, char* st2);

/* Fiscal flags: 0x01 coupon open, 0x02 coupon totalizing or being paid, 0x04 daylight saving,
 * 0x08 fiscal day closed, 0x20 coupon open or the last document a coupon. 0 until every reading
 * succeeded. Families 0, 1 and 2. */
SARVO_API int32_t Sarvo_FlagsFiscais(int32_t* flags);
/* The same as three digits ("033"), family 0. */
SARVO_API int32_t Sarvo_FlagsFiscaisStr(char* flags);
/* The printer's indicator word (0x0001 technical intervention, 0x0020 day closed, 0x0040 day
 * open, 0x0080 Z reduction pending, 0x0100 paper out, 0x0400 document open ...); written only on
 * success. */
SARVO_API int32_t Sarvo_LeIndicadores(int32_t* indicadores);
/* 1 when a Z reduction is pending, else 0; written only on success. */
SARVO_API int32_t Sarvo_VerificaZPendente(int32_t* pendente);
/* 8 coupon totalizing or being paid, 4 managerial report, 2 linked receipt, 1 non-fiscal
 * receipt, 0 anything else; set to 0 first. Works in every family (Corbex). */
SARVO_API int32_t Sarvo_StatusEstendidoMFD(int32_t* estado);
/* "1" normal operation, "0" technical intervention (1 byte). Families 0, 1 and 2. */
SARVO_API int32_t Sarvo_VerificaModoOperacao(char* modo);
/* "1" the printer truncates, "0" it rounds (1 byte). */
SARVO_API int32_t Sarvo_VerificaTruncamento(char* truncamento);
/* 1 once the printer type could be read. */
SARVO_API int32_t Sarvo_VerificaTipoImpressora(int32_t* tipo);
/* The type's description, at most SARVO_MAX_TIPO_IMPRESSORA bytes. */
#define SARVO_MAX_TIPO_IMPRESSORA 40
SARVO_API int32_t Sarvo_VerificaTipoImpressoraStr(char* tipo);
/* The drawer sensor, "0" or "1" (1 byte); [Sistema] ModoGaveta=1 inverts it. */
SARVO_API int32_t Sarvo_VerificaEstadoGavetaStr(char* estado);
/* The paper near-end sensor, "1" near its end, "0" not (also when the reading fails); 1 byte.
 * Families 0, 1 and 2. */
SARVO_API int32_t Sarvo_VerificaSensorPoucoPapelMFD(char* sensor);
/* 1 when the printer answers; -6 when it does not or refuses (UltimoErro keeps the reason). */
SARVO_API int32_t Sarvo_VerificaImpressoraLigada(void);
/* Always 0 and result 1; every family. */
SARVO_API int32_t Sarvo_VerificaReducaoZAutomatica(int32_t* automatica);
/* Reads the serial number; the flag is not used. */
SARVO_API int32_t Sarvo_HabilitaDesabilitaRetornoEstendidoMFD(const char* flag);

/* The last error: its code and its message (at most SARVO_MAX_MENSAGEM bytes). Always 1. */
#define SARVO_MAX_MENSAGEM 2048
SARVO_API int32_t Sarvo_RetornoImpressora(int32_t* codigo, char* mensagem);
/* The first line of RETORNO.TXT in the [Sistema] Path folder (at most SARVO_MAX_ARQUIVO_RETORNO
 * bytes) and 1. A missing file gives 0 with UltimoErro -8 "Erro ao ler " and its path. After a
 * rewrite that failed (the older file is removed when the folder allows it) it gives 0 with -8
 * "Impossivel Gravar " and the path until a reader rewrites the file: an older value is never
 * handed back as the last one. */
#define SARVO_MAX_ARQUIVO_RETORNO 6144
SARVO_API int32_t Sarvo_LeArquivoRetorno(char* linha);

/* Writes "COM" + characters 4 and 5 of porta (1 when they are no number: "COM" gives COM1) to
 * [Sistema] Porta for good, then tests it as Sarvo_AbrePortaSerial. Every family. */
SARVO_API int32_t Sarvo_IniciaPorta(const char* porta);
/* Reads the port settings again and opens and closes the printer's port: 1 with the last error
 * cleared, or -5 with UltimoErro -5 "Erro Abertura Porta Serial". Every family. */
SARVO_API int32_t Sarvo_AbrePortaSerial(void);
/* Closes the printer's port and empties the error message; 1. Family 0. */
SARVO_API int32_t Sarvo_FechaPortaSerial(void);

/* --- Cheques (family 0, the model with a cheque station, SubModelo 1) -----------------------
 * Other Corbex models: 0 with UltimoErro -2; the other families: 0 with UltimoErro -3.
 * Sarvo_ImprimeCheque prints the cheque inserted with the positions of the bank's section of
 * CHEQUES.INI in the host program folder (the section named as banco is given, else the one of
 * the same number: "001" finds [1]; a bank without a section prints at the printer's own
 * positions); without that file it returns -8 (also in UltimoErro) and sends nothing. valor in
 * cents (15000 and 150,00 are 150,00; "R$150,00" and "1.234,50" give -7 as in the coupon); data ddmmyy or ddmmyyyy;
 * an empty cidade / favorecido takes the default of Sarvo_IncluiCidadeFavorecido; cidade prints
 * at most 27 characters, favorecido 45, mensagem 160 on two lines of 80. */
SARVO_API int32_t Sarvo_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                      const char* cidade, const char* data, const char* mensagem);
/* As Sarvo_ImprimeCheque; verso starting with "1" (printing on the back) returns -2 (also in
 * UltimoErro, "Parametro invalido") and sends nothing. ultimo is not used. */
SARVO_API int32_t Sarvo_ImprimeChequeMFD(const char* banco, const char* valor,
                                         const char* favorecido, const char* cidade,
                                         const char* data, const char* mensagem,
                                         const char* verso, const char* ultimo);
/* The CMC7 line of the inserted cheque (the printer may take up to 40 s), at most SARVO_MAX_CMC7
 * bytes plus the zero, also written to RETORNO.TXT; meaningful only when the result is 1. */
#define SARVO_MAX_CMC7 64
SARVO_API int32_t Sarvo_LeituraCheque(char* cmc7);
/* *estado: 3 a cheque is in the station, 1 none (also when the read fails). */
SARVO_API int32_t Sarvo_VerificaStatusCheque(int32_t* estado);
/* Default city and payee for cheques printed without them (SARVO.INI [Opcional]); 1. Nothing is
 * sent. */
SARVO_API int32_t Sarvo_IncluiCidadeFavorecido(const char* cidade, const char* favorecido);
/* No model offers these: 0 with UltimoErro -3 on the model with a cheque station, -2 on the other
 * Corbex models. */
SARVO_API int32_t Sarvo_CancelaImpressaoCheque(void);
SARVO_API int32_t Sarvo_ImprimeCopiaCheque(void);

/* --- Barcodes, authentication, drawer and paper (fiscal printers) ---------------------------
 * Barcodes print inside the document in issue (ESC/POS GS k as escaped bytes of the free text):
 * ITF on every Corbex model; UPC-A, UPC-E, EAN-13, EAN-8, CODE39 and CODABAR only on sub-model 1
 * (elsewhere 0, UltimoErro -2). Control bytes, '"', '{', '}' and ';' of the data travel escaped.
 * Family 0; the classic families report -3. No text outputs. */
SARVO_API int32_t Sarvo_CodigoBarrasUPCAMFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasUPCEMFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasEAN13MFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasEAN8MFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasCODE39MFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasITFMFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasCODABARMFD(const char* codigo);
/* Kinds no model prints: always 0 with UltimoErro -2 (-3 outside family 0). */
SARVO_API int32_t Sarvo_CodigoBarrasCODE128MFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasCODE93MFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasISBNMFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasMSIMFD(const char* codigo);
SARVO_API int32_t Sarvo_CodigoBarrasPLESSEYMFD(const char* codigo);
/* Barcode height, width, position and font of the readable text (each 0 to 255, else 0 with
 * UltimoErro -2 "Parametro invalido" and nothing sent); the margin is not sent. */
SARVO_API int32_t Sarvo_ConfiguraCodigoBarrasMFD(int32_t altura, int32_t largura, int32_t posicao,
                                                 int32_t fonte, int32_t margem);
/* Available on no model: 0 with UltimoErro -2 in every family; the arguments are not used. */
SARVO_API int32_t Sarvo_TerminaFechamentoCupomCodigoBarrasMFD(const char* p1, const char* p2,
                                                              const char* p3, const char* p4,
                                                              const char* p5, const char* p6,
                                                              const char* p7, const char* p8,
                                                              const char* p9, const char* p10);
/* Authentication of the inserted document: sub-model 1 of family 0 (else -2), families 1-2. */
SARVO_API int32_t Sarvo_Autenticacao(void);
/* The same with linhas line feeds before the text (an integer up to 9; any other text counts
 * as 9). Family 0. */
SARVO_API int32_t Sarvo_AutenticacaoMFD(const char* linhas, const char* texto);
/* Opens the cash drawer. Families 0, 1 and 2. */
SARVO_API int32_t Sarvo_AcionaGaveta(void);
/* The drawer sensor, 0 or 1 ([Sistema] ModoGaveta=1 inverts it); family 0 writes it in every
 * case (1 with ModoGaveta=1 after a failed reading): use it only on result 1. */
SARVO_API int32_t Sarvo_VerificaEstadoGaveta(int32_t* estado);
/* Advances linhas lines (when above 0), then, unless tipoCorte is 9, cuts after 500 ms (also
 * after a refused advance): the cut's result, or the advance's failure (its result and
 * UltimoErro) when the advance was refused. Every family (Corbex commands). */
SARVO_API int32_t Sarvo_AvancaCorta(int32_t linhas, int32_t tipoCorte);
/* Cuts the paper; a type above 9 is sent as 0. Family 0. */
SARVO_API int32_t Sarvo_AcionaGuilhotinaMFD(int32_t tipoCorte);

/* Non-fiscal documents. Family 0 (Corbex) serves all of them; the classic families serve
 * AbreComprovanteNaoFiscalVinculado (its arguments not used), UsaComprovanteNaoFiscalVinculado,
 * FechaComprovanteNaoFiscalVinculado, Suprimento and Sangria; every other family, and the classic
 * ones for the other exports, get -3 with " " + the export's name. Amounts are digits in cents (1000 is 10,00).
 * Texts sent between quotes travel escaped (above). Totalizer codes (SUPRIMENTO and SANGRIA of
 * [Sistema] included), item numbers and the COO (when given) travel without quotes and accept
 * only digits, letters, ',' and '.', never an empty text: anything else gives 0 with UltimoErro -7
 * "Parametro invalido: " and the parameter's name, and nothing is sent. A payment means "-2" or of
 * digits is a means code, any other text a means name. */

/* Linked receipt (credit or debit voucher) for a payment of an earlier coupon: means, value (in
 * cents) and that coupon's COO (digits), each sent only when not empty ("DINHEIRO"
 * is sent as a name). */
SARVO_API int32_t Sarvo_AbreComprovanteNaoFiscalVinculado(const char* meio, const char* valor,
                                                          const char* coo);
/* As Sarvo_AbreComprovanteNaoFiscalVinculado; the consumer arguments are not sent. */
SARVO_API int32_t Sarvo_AbreComprovanteNaoFiscalVinculadoMFD(const char* meio, const char* valor,
                                                             const char* coo,
                                                             const char* consumidor,
                                                             const char* nome,
                                                             const char* endereco);
/* Prints text in the linked receipt. */
SARVO_API int32_t Sarvo_UsaComprovanteNaoFiscalVinculado(const char* texto);
/* Closes the linked receipt (with the consumer lines of ID.TXT, which is deleted). */
SARVO_API int32_t Sarvo_FechaComprovanteNaoFiscalVinculado(void);
/* Reverses the linked receipt whose COO is the printer's current one; the arguments are not
 * used. */
SARVO_API int32_t Sarvo_EstornoNaoFiscalVinculadoMFD(const char* consumidor, const char* nome,
                                                     const char* endereco);
/* Reprint and second copy of the last linked receipt. */
SARVO_API int32_t Sarvo_ReimpressaoNaoFiscalVinculadoMFD(void);
SARVO_API int32_t Sarvo_SegundaViaNaoFiscalVinculadoMFD(void);

/* Cash-in (totalizer SUPRIMENTO; a blank means pays in cash) and cash-out (totalizer SANGRIA,
 * in cash); valor in cents (1000 is 10,00). In family 0 open, item,
 * payment and close are all sent whatever each gives; the result is 0 with the code and message
 * of the first failed step (a failed cash-out payment is not counted; a refusal whose code reads
 * as 0 counts too), else 1. */
SARVO_API int32_t Sarvo_Suprimento(const char* valor, const char* meio);
SARVO_API int32_t Sarvo_Sangria(const char* valor);

/* Non-fiscal receipt in one call: the value (in cents) under the totalizer code, paid with the
 * means; as the cash movements, the payment not counted. */
SARVO_API int32_t Sarvo_RecebimentoNaoFiscal(const char* codigo, const char* valor,
                                             const char* meio);
/* Step by step: open (the three consumer texts always sent), items, item adjustments, subtotal,
 * payments (Sarvo_EfetuaFormaPagamento and its variants), close; or cancel. */
SARVO_API int32_t Sarvo_AbreRecebimentoNaoFiscalMFD(const char* consumidor, const char* nome,
                                                    const char* endereco);
/* valor in cents. */
SARVO_API int32_t Sarvo_EfetuaRecebimentoNaoFiscalMFD(const char* codigo, const char* valor);
/* Surcharge (flag "A") or discount of the item just registered, a percentage (tipo "%") or an
 * amount; valor in hundredths ("10" is 0,10 % or 0,10); the item number is not sent. */
SARVO_API int32_t Sarvo_AcrescimoItemNaoFiscalMFD(const char* item, const char* flag,
                                                  const char* tipo, const char* valor);
/* The flag is not used. */
SARVO_API int32_t Sarvo_CancelaAcrescimoNaoFiscalMFD(const char* item, const char* flag);
SARVO_API int32_t Sarvo_CancelaItemNaoFiscalMFD(const char* item);
/* As Sarvo_AcrescimoDescontoSubtotalMFD and Sarvo_CancelaAcrescimoDescontoSubtotalMFD. */
SARVO_API int32_t Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD(const char* flag,
                                                                const char* tipo,
                                                                const char* valor);
SARVO_API int32_t Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD(const char* flag);
/* As Sarvo_IniciaFechamentoCupomMFD (flag "X" gives -2). */
SARVO_API int32_t Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD(const char* flag,
                                                                const char* tipo,
                                                                const char* acrescimo,
                                                                const char* desconto);
/* Prints the message, then closes; the close's result (also when the message was refused). */
SARVO_API int32_t Sarvo_FechaRecebimentoNaoFiscalMFD(const char* mensagem);
/* Cancels the receipt (the coupon cancel); the arguments are not used. */
SARVO_API int32_t Sarvo_CancelaRecebimentoNaoFiscalMFD(const char* consumidor, const char* nome,
                                                       const char* endereco);

/* Printer programming. ProgramaOperador, ProgramaIdAplicativoMFD and LinhasEntreCupons are kept
 * by the library in every family and send nothing; the others are served by family 0 (Corbex)
 * only and give -3 elsewhere. Texts sent between quotes travel escaped (above). */

/* The operator sent with readings, reductions, cancels and document closes; memory only. 1. */
SARVO_API int32_t Sarvo_ProgramaOperador(const char* nome);
/* The "Aplicativo:" line printed at document close; also [Sistema] IdAplicativo in SARVO.INI.
 * 1; 0 with UltimoErro -8 when SARVO.INI cannot be written (the id still holds until unload).
 * An id holding CR or LF: 0 with UltimoErro -2 "Parametro invalido", nothing kept or written. */
SARVO_API int32_t Sarvo_ProgramaIdAplicativoMFD(const char* id);
/* Paper advance after each document, in lines (30 at most; 0 or less: none); also [Sistema]
 * EspacamentoDocumentos. Status triple 6, 0, 0. 1, or 0 with UltimoErro -8 as above. */
SARVO_API int32_t Sarvo_LinhasEntreCupons(int32_t linhas);
/* Currency names and symbol. */
SARVO_API int32_t Sarvo_ProgramaMoedaPlural(const char* nome);
SARVO_API int32_t Sarvo_ProgramaMoedaSingular(const char* nome);
SARVO_API int32_t Sarvo_AlteraSimboloMoeda(const char* simbolo);
/* Programs the rate (digits, 1800 is 18,00 %; with one comma the percentage, 18,5 is 18,50 %)
 * into the next free slot; tipo 0 ICMS, any other value a service tax. A slot cannot be changed
 * again: a rate that is empty, negative, not digits with at most one comma and two decimals, or
 * above 99,99 gives 0 with UltimoErro -7 "Parametro invalido: Aliquota" and nothing is sent. */
SARVO_API int32_t Sarvo_ProgramaAliquota(const char* aliquota, int32_t tipo);
/* Enters daylight saving when the printer is out of it, leaves it otherwise. */
SARVO_API int32_t Sarvo_ProgramaHorarioVerao(void);
SARVO_API int32_t Sarvo_ProgramaTruncamento(void);
SARVO_API int32_t Sarvo_ProgramaArredondamento(void);
/* Names of department, non-fiscal totalizer and managerial report indice. The managerial index
 * must be digits (else 0, UltimoErro -7 "Parametro invalido: Indice", nothing sent). */
SARVO_API int32_t Sarvo_NomeiaDepartamento(int32_t indice, const char* nome);
SARVO_API int32_t Sarvo_NomeiaTotalizadorNaoSujeitoIcms(int32_t indice, const char* nome);
SARVO_API int32_t Sarvo_NomeiaRelatorioGerencialMFD(const char* indice, const char* nome);
/* Defines the payment means (vinculado "1": linked receipts allowed); a means the printer
 * already holds (any case) keeps its spelling and gets the new flag. When the look-up among the
 * programmed means is refused (other than an empty slot) or unanswered, that failure is returned
 * and nothing is defined. */
SARVO_API int32_t Sarvo_ProgramaFormaPagamentoMFD(const char* nome, const char* vinculado);
SARVO_API int32_t Sarvo_EspacoEntreLinhas(int32_t espacamento);
SARVO_API int32_t Sarvo_AtivaDesativaVendaUmaLinhaMFD(int32_t ligado);
/* The printer's serial speed: exactly "9600", "19200", "38400", "57600" or "115200", else 0 with
 * UltimoErro -7 in every family, nothing sent. On success [Sistema] BAUD := the speed; the
 * library's port takes it when its settings are read again, so re-open the port. */
SARVO_API int32_t Sarvo_ProgramaBaudRate(const char* velocidade);
/* Not available: 0 with -3 (family 0 sub-model 1, other families) or -2 (family 0). */
SARVO_API int32_t Sarvo_ProgramaCaracterAutenticacao(const char* caracter);
/* Not available: 0 with -2 in family 0, -3 elsewhere; sends nothing. */
SARVO_API int32_t Sarvo_ResetaImpressora(void);

/* Detail tape (MFD) to a file; family 0 (Corbex) only, the other families give 0 with
 * UltimoErro -3.
 * Sarvo_DownloadMFD: the printer sends its detail-tape reading to the serial line; the captured
 * print image (IMPR.TXT in the current directory) is copied to arquivo, replacing it (written
 * beside it under a temporary name and renamed: a failed write, -8 "Erro ao copiar arquivo",
 * leaves the file that was there whole). tipo "0":
 * the whole tape (inicial and final ignored); "1": dates inicial..final (ddmmyy or ddmmyyyy);
 * "2": COO inicial..final (digits only). proprietario (digits) is sent when not empty. A COO or
 * owner that is not digits gives 0 with UltimoErro -7, nothing sent; a refused reading deletes
 * arquivo. A download that fails (refused, cut short) also removes the capture IMPR.TXT, so no
 * partial or older capture is left for Sarvo_FormatoDadosMFD. 1 on success. */
SARVO_API int32_t Sarvo_DownloadMFD(const char* arquivo, const char* tipo, const char* inicial,
                                    const char* final, const char* proprietario);
/* Renders the print image captured LAST into destino: rich text when formato is "1", plain
 * text (48/57 columns, CR LF lines) otherwise. origem is not read, it only has to exist: call
 * this right after the Sarvo_DownloadMFD that wrote origem. tipo, inicial, final and proprietario
 * are not used. 1 on success; -8 (also in UltimoErro) with "Erro no Arquivo Origem" when origem
 * or the capture is missing, with "Erro no Arquivo Destino" when destino cannot be written (the
 * file that was there then stays whole), with "Impossivel Gravar IMPR2.TXT" when destino was
 * written but the plain-text copy in the current directory was not. */
SARVO_API int32_t Sarvo_FormatoDadosMFD(const char* origem, const char* destino,
                                        const char* formato, const char* tipo,
                                        const char* inicial, const char* final,
                                        const char* proprietario);

/* Weighing scale on its own serial port; works in every printer family and does not use the
 * printer's port. porta names the scale's port ("COM" + n); the first character of velocidade
 * chooses the speed ("1" 1200, "2" 2400, "4" 4800, anything else 9600; 8N1, no flow control).
 * The scale is asked with ENQ up to three times, one second each. peso receives the weight as
 * the scale sends it (at most SARVO_MAX_PESO_BALANCA bytes plus the zero), also written to
 * RETORNO.TXT. Results: 1 the weight; -34 unstable ("IIIII"), -35 excessive ("SSSSS"), -33
 * negative ("NNNNN"), with the mark in peso, the message in MensagemErro and the result in
 * UltimoErro; 0 no answer (UltimoErro -1 "Falha de comunica\xE7\xE3o"); -5 the port cannot be
 * opened (also in UltimoErro, "Erro Abertura Porta Serial", peso empty). */
#define SARVO_MAX_PESO_BALANCA 64
SARVO_API int32_t Sarvo_LeBalanca(const char* porta, const char* velocidade, char* peso);

/* Reports and readings. Family 0 (Corbex) and the classic families 1 and 2 unless said otherwise;
 * a family not served gives 0 with UltimoErro -3 "Nao Implementado:" and " " + the export's name
 * (the serial fiscal-memory readings: " Sarvo_LeituraMemoriaFiscalSerialDataMFD",
 * "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"; Sarvo_DownloadMF: its name without the blank;
 * Sarvo_DadosSintegra in family 0: "SarvoKyt_DadosSintegra "). 1 on
 * success, else the result of the first step that failed (0 with UltimoErro/MensagemErro, -5, -8).
 * Sarvo_LeituraX: the X reading on paper. Sarvo_LeituraXSerial (family 0): the X reading to the
 * serial line, saved as text in the Path folder as IMPRESSAO.TXT.
 * Sarvo_ReducaoZ: the Z reduction; data is not used. hora (hhmmss, or hmmss: six or five digits,
 * blanks around allowed) sets the printer's clock; any other non-blank hora, or one that is no
 * time of day, gives 0 with UltimoErro -2 "Parametro invalido" and nothing is sent. The clock is
 * moved by at most 5 minutes (a clock more than 290 seconds away moves 5 minutes toward it). A
 * blank hora with [Sistema] CorrigeRelogioZ on takes the computer's time, sent only within 30
 * minutes of the printer's clock (60 from March to September); no clock setting near midnight.
 * A failed clock read cancels the reduction. With [Sistema] GERA_RFD_REDZ "1" the reduction
 * counter is read afterwards and its result given; when it was read, the RFD file of that Z is
 * built (RFD_ConvertedaMFD), its result not reported.
 * Sarvo_AbreRelatorioGerencial: opens the first managerial report defined (indices 0 to 19).
 * Sarvo_AbreRelatorioGerencialMFD: opens report indice (digits). Sarvo_RelatorioGerencial: prints
 * texto in the managerial report in emission, opening one first when none is; afterwards, in every
 * family, [Flags] Gerencial is 1 and the next command that is not a reading closes the report.
 * Sarvo_UsaRelatorioGerencialMFD: the same without the flag. Sarvo_FechaRelatorioGerencial:
 * closes the report and clears the flag.
 * Fiscal-memory readings by dates (ddmmyy or ddmmyyyy) or by Z numbers (digits): the printed ones
 * are complete for tipo "C" (any case), else simplified; the serial ones (family 0) are simplified
 * for tipo "S", else complete, and save the reading as IMPRESSAO.TXT in the Path folder.
 * Sarvo_AberturaDoDia (family 0): the X reading, then a cash-in of valor (cents) with meio when
 * valor is not zero. Sarvo_FechamentoDoDia (family 0): reads GT, GTInicial, COO and COOInicioDia,
 * makes the Z reduction with the clock correction and, once the printer took it, writes 60M.TXT
 * in the Path folder: COOInicioDia, COO, GTInicial and GT (cents), one per CR LF line.
 * Sarvo_ImprimeConfiguracoesImpressora (family 0): 14 lines of 48 characters on the printer's
 * settings printed in a managerial report, then saved with an empty line as IMPR.TXT and
 * IMPR2.TXT in the current directory (a copy that cannot be written gives 0 with UltimoErro -8
 * "Impossivel Gravar " and its path); a setting that cannot be read is printed empty.
 * Sarvo_ImprimeDepartamentos (family 0): the department totals in a managerial report.
 * Sarvo_DadosSintegra and Sarvo_DownloadMF: not available in any family (0, UltimoErro -3). */
SARVO_API int32_t Sarvo_LeituraX(void);
SARVO_API int32_t Sarvo_LeituraXSerial(void);
SARVO_API int32_t Sarvo_ReducaoZ(const char* data, const char* hora);
SARVO_API int32_t Sarvo_AbreRelatorioGerencial(void);
SARVO_API int32_t Sarvo_AbreRelatorioGerencialMFD(const char* indice);
SARVO_API int32_t Sarvo_RelatorioGerencial(const char* texto);
SARVO_API int32_t Sarvo_UsaRelatorioGerencialMFD(const char* texto);
SARVO_API int32_t Sarvo_FechaRelatorioGerencial(void);
SARVO_API int32_t Sarvo_LeituraMemoriaFiscalData(const char* inicial, const char* final,
                                                 const char* tipo);
SARVO_API int32_t Sarvo_LeituraMemoriaFiscalReducao(const char* inicial, const char* final,
                                                    const char* tipo);
SARVO_API int32_t Sarvo_LeituraMemoriaFiscalSerialData(const char* inicial, const char* final,
                                                       const char* tipo);
SARVO_API int32_t Sarvo_LeituraMemoriaFiscalSerialReducao(const char* inicial, const char* final,
                                                          const char* tipo);
SARVO_API int32_t Sarvo_AberturaDoDia(const char* valor, const char* meio);
SARVO_API int32_t Sarvo_FechamentoDoDia(void);
SARVO_API int32_t Sarvo_ImprimeConfiguracoesImpressora(void);
SARVO_API int32_t Sarvo_ImprimeDepartamentos(void);
SARVO_API int32_t Sarvo_DadosSintegra(const char* primeiro, const char* segundo);
SARVO_API int32_t Sarvo_DownloadMF(const char* texto);

/* Reports of the last Z reduction, written as text files in the [Sistema] Path folder; family 0
 * (Corbex) only: the other families give 0 with UltimoErro -3 and "Nao Implementado:" + " " +
 * the export's name (an alias names the export it stands for). Each reads the printer's registers of the last
 * Z and gives 1, or the result of the first read that failed (what was written up to then stays),
 * or 0 with UltimoErro -8 "Impossivel Gravar " + the file's path when a write failed (a full
 * disk, a folder that cannot be written).
 * Lines end with CR LF.
 * Sarvo_RelatorioTipo60Analitico (and its alias ...MFD): RETORNO.TXT with lines of 48
 * characters, label on the left and value on the right: report type 60, subtype A, the Z's date
 * dd/mm/yy, the serial number, then the ICMS and ISS cancellations, discounts, F, I, N, FS, IS,
 * NS and one line per programmed rate ("1800" ... ":" and its total), amounts as 1234,56.
 * Sarvo_RelatorioTipo60Mestre: RETORNO.TXT, 12 lines of 48 characters: type 60, subtype M,
 * date, serial number, ECF number, model "2D", first and last COO of the Z (first 000000 after
 * the first Z), Z counter, CRO, gross sales, grand total.
 * Sarvo_MapaResumo (and its alias ...MFD): built in RETORNO.DAT, then RETORNO.TXT with lines of
 * 48 characters: Z counter, COO, gross sales, net sales, cancellations, surcharges (0,00),
 * discounts, ISS, exemption, non-incidence, tax substitution and one line per ICMS rate with
 * movement; RETORNO.DAT is deleted. After a failed read RETORNO.DAT stays and RETORNO.TXT is
 * not written.
 * Sarvo_RegistrosTipo60: RETORNO.TXT with the Sintegra records of the Z, 126 characters each:
 * one 60M, then 60A records for CANC, DESC, F, I, N, FS, IS, NS and each programmed ICMS rate,
 * and a last "ISS " one when service tax moved. */
SARVO_API int32_t Sarvo_RelatorioTipo60Analitico(void);
SARVO_API int32_t Sarvo_RelatorioTipo60AnaliticoMFD(void);
SARVO_API int32_t Sarvo_RelatorioTipo60Mestre(void);
SARVO_API int32_t Sarvo_MapaResumo(void);
SARVO_API int32_t Sarvo_MapaResumoMFD(void);
SARVO_API int32_t Sarvo_RegistrosTipo60(void);

/* RFD files. RFD_ApagaArquivos deletes the files the library writes in the RFD working folder
 * (RFDTEMP in the host program folder): E12.DAT-E21.DAT, RFDnnnnnn, RFD.DAT, DETORG.TXT,
 * DETALHE.TXT, DET_<crz>.TXT, LEITMF.TXT, ALQ_nnnn.TXT, E11_nnnn.TXT, SINT.TXT, SINTEGRA.TXT,
 * the RFD files of both types kept there, and any of these with .TMP added (names compared
 * without regard to case); other files, folders and links inside it stay. Every family; no
 * printer traffic; 1, or 0 with UltimoErro -8 when RFDTEMP is a symbolic link. */
SARVO_API int32_t RFD_ApagaArquivos(void);
/* RFD_ConvertedaMFD: the RFD file (ATO COTEPE/ICMS 17/04) of Z reduction crz (1 to 6 digits) of a
 * Corbex printer, in RFDTEMP and copied to [Sistema] PathRFD. The printer prints the detail tape
 * of that Z (its COO range) and the fiscal-memory reading of it to the serial line; the tape is
 * kept in RFDTEMP as DETORG.TXT (print image), DETALHE.TXT and DET_<crz>.TXT (text). Type TDM
 * (named maker code + last 6 of the serial + date extension, records E00-E21) or MFD (serial_
 * yyyymmdd_hhmmss.TXT, no E03-E11) by AtoCotepe_SetaTDMFlag. In storage mode (RFD_SetaStorage)
 * nothing but the ISSQN-discount reading (and, when the tape has no user header, an X reading)
 * goes to the printer: DETALHE.TXT, ALQ_nnnn.TXT (rate codes T/S + 4 digits, slot 0 first) and
 * E11_nnnn.TXT are taken from RFDTEMP. Every record of the Z and its documents (E12-E21) carries
 * the printer's current user order, read once per conversion (LeInteiro ContadorProprietarios;
 * "01" in storage mode or when it cannot be read). Result 1 when the file was built (also when
 * the Z's movement date lies outside the range of a date-range run: then no file); the result
 * of the first printer command that failed; 0 with UltimoErro -7 for a crz (or a COO reply)
 * that is not a number, -8 with a message naming the folder or file that could not be written.
 * RFD_SetaStorage, AtoCotepe_SetaTDMFlag, RFD_SetaEmiteLMF_RFD: the conversion's switches (at
 * load: storage off, TDM on, fiscal-memory reading on), by the low byte of flag (0 = off);
 * always 1. RFD_SetaEmiteLMF_RFD off also deletes LEITMF.TXT in RFDTEMP: the next conversion
 * reads the report and the ones after it reuse that file; 0 with UltimoErro -8 (the switch
 * unchanged) when RFDTEMP is a symbolic link. The RFD and Sintegra file exports that succeed
 * leave UltimoErro 0 and MensagemErro empty. */
SARVO_API int32_t RFD_ConvertedaMFD(const char* crz);
SARVO_API int32_t RFD_SetaStorage(int32_t flag);
SARVO_API int32_t AtoCotepe_SetaTDMFlag(int32_t flag);
SARVO_API int32_t RFD_SetaEmiteLMF_RFD(int32_t flag);
/* RFD_ConvertedaMFDData: the RFD files of every Z reduction whose movement date lies in
 * inicio..fim (digits ddmmyy or ddmmyyyy; other characters ignored), as RFD_ConvertedaMFD makes
 * them. The Zs come from the complete fiscal-memory reading by those dates sent to the serial
 * line (saved as LEITMF.TXT in the Path folder); when the printer finds no Z for the dates, the
 * first Z dated after fim stands for the range. RFDTEMP is emptied first; the Zs are converted
 * from the first to one past the last (a Z printed after midnight belongs to the day before), the
 * fiscal-memory reading made once for the run. 1 (also when that extra Z does not exist yet);
 * the result of the failing command or conversion (the files made so far stay); 0 with UltimoErro
 * 8089 and "ErroCMDDataInvalida - Data solicitada inexistente." when no Z is found. */
SARVO_API int32_t RFD_ConvertedaMFDData(const char* inicio, const char* fim);
/* Sintegra file (SINTEGRA.TXT in RFDTEMP, fixed 126-character records 10, 11, 60M, 60A, 60D,
 * 60I, 60R, 75, 90), every family. Flags: 0x04 60D, 0x08 60I, 0x10 60R records; a set bit
 * switches its records on for the rest of the process, a clear bit switches nothing off. The
 * company texts fill records 10 and 11 (control bytes become blanks); UF is [ECF] UF of
 * SARVO.INI, read at each call: without it (or blank) both runs give 0 with UltimoErro -7
 * "Parametro invalido: [ECF] UF em SARVO.INI" before anything is generated.
 * A taxed item's 60I carries its ICMS (its rate on its net total); record 90 counts the records
 * the file holds.
 * Sarvo_RelatorioSintegraMFD: the file of one month (mes 1-12, ano four digits) of the printer,
 * made by RFD_ConvertedaMFDData from day 01 to the month's last day (February 29 in a year
 * divisible by 4), copied to destino as below. Every family is let through (the printer must be
 * a Corbex one). 1; the date-range run's result (nothing copied); 0 with UltimoErro -8 and a
 * message naming destino when it cannot be written. Without any Z of the month itself record 10
 * carries the month asked.
 * Sarvo_RelatorioSintegraMFDBinario: the file from an ATO COTEPE 17/04 text file (origem; the
 * first COO of each Z is read from the printer, else the Z's own COO is taken; each 60M carries
 * the grand total at the end of its own Z: the file's, E02's, less the gross sales of the Zs after
 * it, back to a gap in the Z numbers, before which the file's own) copied to destino,
 * whose old file is replaced only once the copy is complete. 1; -8 with UltimoErro -8 and "Erro
 * no Arquivo Origem" when origem is missing (nothing copied); 0 with UltimoErro -8 and a message
 * naming destino when it cannot be written. Without any Z the period of record 10 is zeros.
 * Sintegra_ApagaFiles: deletes SINT.TXT and SINTEGRA.TXT of RFDTEMP (links stay); 1, or 0 with
 * UltimoErro -8 when RFDTEMP is a symbolic link (nothing deleted; the runs above refuse it the
 * same way before touching anything). */
SARVO_API int32_t Sarvo_RelatorioSintegraMFD(int32_t flags, const char* destino, const char* mes,
                                             const char* ano, const char* razaoSocial,
                                             const char* endereco, const char* numero,
                                             const char* complemento, const char* bairro,
                                             const char* municipio, const char* cep,
                                             const char* telefone, const char* fax,
                                             const char* contato);
SARVO_API int32_t Sarvo_RelatorioSintegraMFDBinario(int32_t flags, const char* origem,
                                                    const char* destino, const char* razaoSocial,
                                                    const char* endereco, const char* numero,
                                                    const char* complemento, const char* bairro,
                                                    const char* municipio, const char* cep,
                                                    const char* telefone, const char* fax,
                                                    const char* contato);
SARVO_API int32_t Sintegra_ApagaFiles(void);
/* Binary memory reading through the outside libraries libLeitura.so (standing for Leitura.dll)
 * and libATO17.so (ATO17.dll), loaded on first use from the folder of libsarvo.so, else by the
 * system's search by bare name (never from the current folder), and never unloaded. Their port
 * and speed come from [Sistema] Porta (default "COM1") and Baud (default 115200) of "Sarvo.ini"
 * in the current folder, else the System folder, else the Windows folder (none: an empty port and
 * speed 0), read once. A missing library: one line "Erro: " + the text "A Dll Leitura.dll ..."
 * (or ATO17.dll) on stderr and in the log, result 0; the next call tries again.
 * A missing function gives 0 (reading, file), zeros and an empty message (status) or nothing
 * (cancel). Codes of the outside libraries other than their 0 (which gives 1) are returned as they
 * are, always 2 or more: see outside/leitura/Leitura.h and ato17/ATO17.h.
 * Sarvo_LeStatusGeraBinario and Sarvo_CancelaLeituraBinario do not wait for an export running on
 * another thread, so they may be called while Sarvo_LeMemoriasBinario or Sarvo_GeraRFDBinario
 * runs. */
/* Tests the link (the printer's date), then reads the printer's memories into arquivo; flag 0
 * starts the reading and returns, any other value returns when the file is complete. While a
 * reading started earlier still runs (Sarvo_GeraRFDBinario alike) the call gives 3, the reading
 * library's busy code, before asking the printer anything: that reading's file and status stay
 * its own. */
SARVO_API int32_t Sarvo_LeMemoriasBinario(const char* arquivo, const char* serie, int32_t flag);
/* The ATO COTEPE file destino from the memory file: tipo's low byte 'D' or 'M' (inicio and fim
 * dates YYYYMMDD) or 'C' (Z numbers); texto the user order ("01"); tipoArquivo "TDM", "MF" or
 * "MFD". */
SARVO_API int32_t Sarvo_GeraArquivoATO17Binario(const char* memoria, const char* destino,
                                                const char* inicio, const char* fim, int32_t tipo,
                                                const char* texto, const char* tipoArquivo);
/* The reading's status (0 idle, 96 started, 112 reading, 256 done, 512 failed, 1024 cancelled),
 * result, total and position of blocks, and mensagem without trailing blanks (at most
 * SARVO_MAX_MENSAGEM_LEITURA bytes plus the zero). 1. */
#define SARVO_MAX_MENSAGEM_LEITURA 128
SARVO_API int32_t Sarvo_LeStatusGeraBinario(int32_t* status, int32_t* resultado, int32_t* total,
                                            int32_t* posicao, char* mensagem);
/* Stops a running reading (its partial file is removed). 1. */
SARVO_API int32_t Sarvo_CancelaLeituraBinario(void);
/* Reads the memories into "Memorias.tdm" (current folder) and writes the ATO COTEPE file named
 * after the serial number (cut to 20, path separators, ".." and control bytes removed, + ".txt",
 * at most SARVO_MAX_NOME_ARQUIVO_RFD bytes plus the zero; written as soon as it is known):
 * tipo 0 dates 'D', 2 Z numbers 'C', other 'M'; fonte 1 "MF", 2 "MFD", other "TDM"; user order
 * "01". 1, or the failing step's result. */
#define SARVO_MAX_NOME_ARQUIVO_RFD 24
SARVO_API int32_t Sarvo_GeraRFDBinario(const char* inicio, const char* fim, int32_t tipo,
                                       int32_t fonte, char* nomeArquivo);
/* Writes "PAF-RJ_" + the file's name beside it: without E03 to E13 and EAD lines, E01's file type
 * "TDM" (any case) as "MFD". 1 when written; 0 for a missing or empty file or fewer than two
 * lines kept. */
SARVO_API int32_t Sarvo_ConverteATO17ParaPAFRJ(const char* arquivo);
/* Sarvo_GeraRFDBinario with fonte 2, then, on 1, Sarvo_ConverteATO17ParaPAFRJ of its file. */
SARVO_API int32_t Sarvo_GeraRFDBinarioRJ(const char* inicio, const char* fim, int32_t tipo);

#ifdef __cplusplus
}
#endif

#endif /* SARVO_H */
