// The Kiro receipt-printer exports and their SarvoCupom_ aliases. Each alias is the export of the
// same ending, so both always send the same bytes.
#include "kiro/Kiro.h"

#include <string_view>

#include "core/Resultados.h"
#include "exports/Exporta.h"
#include "kiro/ComandosKiro.h"
#include "sarvo.h"

using namespace sarvo;

namespace {

// The parameters are unnamed because nothing reads them. They stay in the signature so that
// TodaFamilia can forward the export's arguments: the text arrives as the std::string made by
// Argumento, the three integers as they are.
int32_t ImprimeBmpEspecialKiro(Biblioteca& b, const std::string&, int32_t, int32_t, int32_t) {
  // The report text is passed literally, so it is "Kiro" whichever export led here; the export's
  // own name plays no part. A PorFamilia route with two nullptr entries would instead build the
  // text from that name.
  return NaoImplementado(b, "Kiro");
}

// Same arrangement with one integer: a stub whose signature has to match what Kiro_ImprimeBitmap
// forwards, or the template call in TodaFamilia does not compile.
int32_t ImprimeBitmapKiro(Biblioteca& b, const std::string&, int32_t) {
  return NaoImplementado(b, "Kiro_ImprimeBitmap");
}

}  // namespace

extern "C" {

// TodaFamilia never looks at FamiliaModelo, so this and the other routed exports of this group run
// the Kiro implementation even while the current family is 0, 1 or 2. There is no -3 report by
// family here.
SARVO_API int32_t Kiro_EnviaBuffer(const char* texto) {
  // TodaFamilia also drops the name it is given, so __func__ has no effect on what is reported
  // from this route. It is passed because Executa expects it in front of the export's arguments.
  return Executa<TodaFamilia<EnviaBufferKiro>>(__func__, texto);
}
SARVO_API int32_t Kiro_EnviaBufferFormatado(const char* texto, int32_t fonte, int32_t italico,
                                            int32_t sublinhado, int32_t expandido,
                                            int32_t negrito) {
  // Only texto is converted, to a std::string that ends at its first NUL. The four integers are
  // forwarded with no range check, so EnviaBufferFormatadoKiro receives whatever the host passed,
  // negative values included.
  return Executa<TodaFamilia<EnviaBufferFormatadoKiro>>(__func__, texto, fonte, italico, sublinhado,
                                                        expandido, negrito);
}
// Exactly quantidade bytes, NUL bytes included; NULL or quantidade <= 0 sends nothing.
SARVO_API int32_t Kiro_EnviaComando(const char* bytes, int32_t quantidade) {
  // This export bypasses Executa because Argumento would build a std::string from the pointer and
  // stop at the first NUL: the three bytes 1B 00 41 would shrink to one. The view carries the
  // length instead. It borrows the caller's memory without copying, so the buffer has to stay
  // valid until the call returns.
  std::string_view envio;
  // The sign is tested before the cast because a negative count converted to std::size_t becomes a
  // huge length: -1 would turn into the largest value the type holds. When the test fails, envio
  // stays a default view of size 0.
  if (bytes && quantidade > 0)
    envio = std::string_view(bytes, static_cast<std::size_t>(quantidade));
  // An empty view still goes through Exporta and EnviaComandoKiro, so the lock and the last-error
  // handling apply to that call as well. Capturing envio by reference is sound since Exporta runs
  // the body before it returns.
  return Exporta([&](Biblioteca& b) { return EnviaComandoKiro(b, envio); });
}
SARVO_API int32_t Kiro_AcionaGaveta(void) {
  return Executa<TodaFamilia<AcionaGavetaKiro>>(__func__);
}
// All three arguments are int32_t and go by position, so their order here must stay that of
// AcionaSonluxKiro; the compiler would not notice a swap.
SARVO_API int32_t Kiro_AcionaSonlux(int32_t vezes, int32_t duracao, int32_t pausa) {
  return Executa<TodaFamilia<AcionaSonluxKiro>>(__func__, vezes, duracao, pausa);
}
SARVO_API int32_t Kiro_AcionaGuilhotina(int32_t modo) {
  return Executa<TodaFamilia<AcionaGuilhotinaKiro>>(__func__, modo);
}
SARVO_API int32_t Kiro_AcionaGuilhotinaParcial(int32_t n) {
  return Executa<TodaFamilia<AcionaGuilhotinaParcialKiro>>(__func__, n);
}
// The twelve exports from UPCA to PLESSEY differ only in the constant given to CodigoBarrasKiro.
// It is a template argument, fixed at compile time, so the code text is the one value passed at
// run time. Another symbology of this kind needs its constant, one export like this and its alias.
SARVO_API int32_t Kiro_ImprimeCodigoBarrasUPCA(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroUPCA>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasUPCE(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroUPCE>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasEAN13(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroEAN13>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasEAN8(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroEAN8>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE39(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroCODE39>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE93(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroCODE93>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODE128(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroCODE128>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasITF(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroITF>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasCODABAR(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroCODABAR>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasISBN(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroISBN>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasMSI(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroMSI>>>(__func__, codigo);
}
SARVO_API int32_t Kiro_ImprimeCodigoBarrasPLESSEY(const char* codigo) {
  return Executa<TodaFamilia<CodigoBarrasKiro<KiroPLESSEY>>>(__func__, codigo);
}
// PDF417 has a function of its own because it takes four integers before the text, which the
// CodigoBarrasKiro routes do not. They are forwarded unchecked, in the order of the signature.
SARVO_API int32_t Kiro_ImprimeCodigoBarrasPDF417(int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                                 const char* codigo) {
  return Executa<TodaFamilia<ImprimeCodigoBarrasPDF417Kiro>>(__func__, p1, p2, p3, p4, codigo);
}
SARVO_API int32_t Kiro_ConfiguraCodigoBarras(int32_t altura, int32_t largura, int32_t posicaoHri,
                                             int32_t fonteHri, int32_t valor) {
  return Executa<TodaFamilia<ConfiguraCodigoBarrasKiro>>(__func__, altura, largura, posicaoHri,
                                                         fonteHri, valor);
}
SARVO_API int32_t Kiro_AjustaLarguraPapel(int32_t largura) {
  return Executa<TodaFamilia<AjustaLarguraPapelKiro>>(__func__, largura);
}
// The arguments are accepted and discarded: the route ends in the stub above, so arquivo is copied
// into a string but no file is opened, and the call ends in the not-implemented report.
SARVO_API int32_t Kiro_ImprimeBmpEspecial(const char* arquivo, int32_t argumento2,
                                          int32_t argumento3, int32_t argumento4) {
  return Executa<TodaFamilia<ImprimeBmpEspecialKiro>>(__func__, arquivo, argumento2, argumento3,
                                                      argumento4);
}
SARVO_API int32_t Kiro_ImprimeBitmap(const char* arquivo, int32_t argumento2) {
  return Executa<TodaFamilia<ImprimeBitmapKiro>>(__func__, arquivo, argumento2);
}
// The four Verifica exports have no output buffer. Their answer is the int32_t of the
// implementation, which Exporta hands to ConcluiUltimoErro when the call is the outermost one.
SARVO_API int32_t Kiro_VerificaOnLine(void) {
  return Executa<TodaFamilia<VerificaOnLineKiro>>(__func__);
}
SARVO_API int32_t Kiro_VerificaPoucoPapel(void) {
  return Executa<TodaFamilia<VerificaPoucoPapelKiro>>(__func__);
}
SARVO_API int32_t Kiro_VerificaFimPapel(void) {
  return Executa<TodaFamilia<VerificaFimPapelKiro>>(__func__);
}
SARVO_API int32_t Kiro_VerificaEstadoGaveta(void) {
  return Executa<TodaFamilia<VerificaEstadoGavetaKiro>>(__func__);
}

// The one alias here that leads to a Sarvo_ export. It must stay a bare call: wrapped in Exporta
// it would become the outermost export, and LimpaErro would clear the last error before
// Sarvo_RetornoImpressora could read it.
SARVO_API int32_t SarvoCupom_RetornoImpressora(int32_t* codigo, char* mensagem) {
  return Sarvo_RetornoImpressora(codigo, mensagem);
}
// The aliases take no lock and clear no error themselves; the export they call does both. Logic
// added to an alias would therefore run outside the lock and its exception handling.
SARVO_API int32_t SarvoCupom_EnviaBuffer(const char* texto) {
  return Kiro_EnviaBuffer(texto);
}
SARVO_API int32_t SarvoCupom_EnviaBufferFormatado(const char* texto, int32_t fonte, int32_t italico,
                                                  int32_t sublinhado, int32_t expandido,
                                                  int32_t negrito) {
  return Kiro_EnviaBufferFormatado(texto, fonte, italico, sublinhado, expandido, negrito);
}
// Passing quantidade along keeps the length explicit, so NUL bytes inside the command survive
// through the alias too.
SARVO_API int32_t SarvoCupom_EnviaComando(const char* bytes, int32_t quantidade) {
  return Kiro_EnviaComando(bytes, quantidade);
}
SARVO_API int32_t SarvoCupom_VerificaOnLine(void) {
  return Kiro_VerificaOnLine();
}
SARVO_API int32_t SarvoCupom_VerificaPoucoPapel(void) {
  return Kiro_VerificaPoucoPapel();
}
SARVO_API int32_t SarvoCupom_VerificaFimPapel(void) {
  return Kiro_VerificaFimPapel();
}
SARVO_API int32_t SarvoCupom_VerificaEstadoGaveta(void) {
  return Kiro_VerificaEstadoGaveta();
}
SARVO_API int32_t SarvoCupom_AcionaGaveta(void) {
  return Kiro_AcionaGaveta();
}
SARVO_API int32_t SarvoCupom_AcionaSonlux(int32_t vezes, int32_t duracao, int32_t pausa) {
  return Kiro_AcionaSonlux(vezes, duracao, pausa);
}
SARVO_API int32_t SarvoCupom_AcionaGuilhotina(int32_t modo) {
  return Kiro_AcionaGuilhotina(modo);
}
SARVO_API int32_t SarvoCupom_AcionaGuilhotinaParcial(int32_t n) {
  return Kiro_AcionaGuilhotinaParcial(n);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasUPCA(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasUPCA(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasUPCE(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasUPCE(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasEAN13(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasEAN13(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasEAN8(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasEAN8(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE39(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasCODE39(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE93(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasCODE93(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODE128(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasCODE128(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasITF(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasITF(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasCODABAR(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasCODABAR(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasISBN(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasISBN(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasMSI(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasMSI(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasPLESSEY(const char* codigo) {
  return Kiro_ImprimeCodigoBarrasPLESSEY(codigo);
}
SARVO_API int32_t SarvoCupom_ImprimeCodigoBarrasPDF417(int32_t p1, int32_t p2, int32_t p3,
                                                       int32_t p4, const char* codigo) {
  return Kiro_ImprimeCodigoBarrasPDF417(p1, p2, p3, p4, codigo);
}
SARVO_API int32_t SarvoCupom_ConfiguraCodigoBarras(int32_t altura, int32_t largura,
                                                   int32_t posicaoHri, int32_t fonteHri,
                                                   int32_t valor) {
  return Kiro_ConfiguraCodigoBarras(altura, largura, posicaoHri, fonteHri, valor);
}
// Ends in the same stub as the Kiro_ export, so the report is again the literal "Kiro" and not the
// alias's name.
SARVO_API int32_t SarvoCupom_ImprimeBmpEspecial(const char* arquivo, int32_t argumento2,
                                                int32_t argumento3, int32_t argumento4) {
  return Kiro_ImprimeBmpEspecial(arquivo, argumento2, argumento3, argumento4);
}
SARVO_API int32_t SarvoCupom_ImprimeBitmap(const char* arquivo, int32_t argumento2) {
  return Kiro_ImprimeBitmap(arquivo, argumento2);
}
SARVO_API int32_t SarvoCupom_AjustaLarguraPapel(int32_t largura) {
  return Kiro_AjustaLarguraPapel(largura);
}

}  // extern "C"
