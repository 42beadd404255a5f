// The operations of the Kiro exports: each builds its byte string and hands it to EnviaKiro, or
// asks one state. Text arguments are taken up to their terminating zero, unchecked, except the
// barcode lengths that must fit the command's length field.
#pragma once

#include <cstdint>
#include <string>

namespace sarvo {

class Biblioteca;

// The m byte of the barcode command (GS "k" m ...).
enum TipoCodigoBarrasKiro : uint8_t {
  KiroUPCA = 0,
  KiroUPCE = 1,
  KiroEAN13 = 2,
  KiroEAN8 = 3,
  KiroITF = 5,
  KiroCODABAR = 6,
  KiroISBN = 21,
  KiroMSI = 22,
  KiroPLESSEY = 23,
  KiroCODE39 = 69,
  KiroCODE93 = 72,
  KiroCODE128 = 73,
};

int32_t EnviaBufferKiro(Biblioteca& b, const std::string& texto);
// Prefix and suffix pairs in this order: font 1 (ESC "M1"/"M0"), underline (ESC "-1"/"-0"),
// italic (ESC "4"/"5"), bold (ESC "E"/"F"), expanded (ESC "W1"/"W0").
int32_t EnviaBufferFormatadoKiro(Biblioteca& b, const std::string& texto, int32_t fonte,
                                 int32_t italico, int32_t sublinhado, int32_t expandido,
                                 int32_t negrito);
int32_t AcionaGavetaKiro(Biblioteca& b);
// vezes pulses ESC "v" chr(d), d = duracao held within 50..200, each followed by a wait of
// pausa + d ms (clock seam). The last send's result; 0 when vezes <= 0.
int32_t AcionaSonluxKiro(Biblioteca& b, int32_t vezes, int32_t duracao, int32_t pausa);
int32_t AcionaGuilhotinaKiro(Biblioteca& b, int32_t modo);
int32_t AcionaGuilhotinaParcialKiro(Biblioteca& b, int32_t n);
// GS "k" m data NUL, or GS "k" m length data for CODE39/93/128, whose data longer than 255 bytes
// is refused (0, -7) with nothing sent.
int32_t ImprimeCodigoBarrasKiro(Biblioteca& b, TipoCodigoBarrasKiro tipo, const std::string& dados);
template <TipoCodigoBarrasKiro tipo>
int32_t CodigoBarrasKiro(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarrasKiro(b, tipo, dados);
}
// GS "k" 0x80 p1 p2 p3 p4 lo(length) hi(length) data; data longer than 65535 bytes is refused
// (0, -7) with nothing sent.
int32_t ImprimeCodigoBarrasPDF417Kiro(Biblioteca& b, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                      const std::string& dados);
int32_t ConfiguraCodigoBarrasKiro(Biblioteca& b, int32_t altura, int32_t largura,
                                  int32_t posicaoHri, int32_t fonteHri, int32_t valor);
int32_t AjustaLarguraPapelKiro(Biblioteca& b, int32_t largura);

int32_t VerificaPoucoPapelKiro(Biblioteca& b);
int32_t VerificaFimPapelKiro(Biblioteca& b);
int32_t VerificaEstadoGavetaKiro(Biblioteca& b);

}  // namespace sarvo
