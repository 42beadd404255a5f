/*
 * Turns bar code, authentication, drawer, feed and cut requests into named Corbex commands with
 * text arguments, all sent through EnviaComandoCorbex. Printer control bytes travel inside
 * TextoLivre as written escapes such as \x1D, which is why the literals here double the backslash.
 * Some requests depend on b.SubModelo and end in ComandoInexistente on other sub-models. The
 * advance-and-cut request sends two commands and must keep the status of the first if it failed.
 */
#include "commands/CodigoBarrasCorbex.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Clock.h"

namespace sarvo {

namespace {

// The four characters \xNN of one byte value; values above 255 keep all their digits.
std::string Escape(uint32_t valor) {
  // The widest result is the two-character prefix, eight hexadecimal digits and the terminator, 11
  // in all.
  char hex[16];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(valor));
  return hex;
}

// GS k m data NUL; ITF (5) on every sub-model, the other kinds only on sub-model 1.
int32_t ImprimeCodigoBarras(Biblioteca& b, int tipo, std::string_view nome,
                            const std::string& dados) {
  constexpr int kITF = 5;
  if (tipo != kITF && b.SubModelo != 1) return ComandoInexistente(b, nome);
  char m[8];
  // Decimal digits serve as hexadecimal ones only because the kinds passed here run from 0 to 6; a
  // kind of 10 or more would need %02X.
  std::snprintf(m, sizeof m, "%02d", tipo);
  // Kind 2 with data 789 gives \x1Dk\x02789\x00, where the closing NUL marks the end of the data.
  std::string texto = "\\x1Dk\\x" + std::string(m) + TextoLivreEscapado(dados) + "\\x00";
  return EnviaComandoCorbex(b, "ImprimeTexto", "TextoLivre=\"" + texto + "\"");
}

constexpr std::string_view kNomeAutenticacao = "SarvoKyt_Autenticacao";

// The number of line feeds: a 32-bit integer (optional sign, digits only) up to 9, else 9.
int LinhasAutenticacao(std::string_view texto) {
  constexpr int kMaximo = 9;
  std::string_view digitos = texto;
  if (!digitos.empty() && digitos.front() == '+') {
    // from_chars does not accept a leading "+", so it is removed by hand. The test after it stops
    // "+-3" from being read as -3.
    digitos.remove_prefix(1);
    if (!digitos.empty() && digitos.front() == '-') return kMaximo;
  }
  int32_t n = 0;
  auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), n);
  // The whole text must be consumed: "3a", " 3" and a number beyond 32 bits all give 9.
  if (digitos.empty() || erro != std::errc() || fim != digitos.data() + digitos.size()) {
    return kMaximo;
  }
  // Negative numbers pass through, and the caller's loop then adds no line feed.
  return n > kMaximo ? kMaximo : static_cast<int>(n);
}

}  // namespace

std::string TextoLivreEscapado(std::string_view texto) {
  return TextoEntreAspas(texto, true);
}

int32_t CodigoBarrasUPCAMFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 0, "Sarvo_CodigoBarrasUPCAMFD", dados);
}
int32_t CodigoBarrasUPCEMFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 1, "Sarvo_CodigoBarrasUPCEMFD", dados);
}
int32_t CodigoBarrasEAN13MFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 2, "Sarvo_CodigoBarrasEAN13MFD", dados);
}
int32_t CodigoBarrasEAN8MFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 3, "Sarvo_CodigoBarrasEAN8MFD", dados);
}
int32_t CodigoBarrasCODE39MFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 4, "Sarvo_CodigoBarrasCODE39MFD", dados);
}
// The name never reaches a refusal here, since kind 5 passes on every sub-model.
int32_t CodigoBarrasITFMFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 5, "Sarvo_CodigoBarrasITFMFD", dados);
}
int32_t CodigoBarrasCODABARMFDCorbex(Biblioteca& b, const std::string& dados) {
  return ImprimeCodigoBarras(b, 6, "Sarvo_CodigoBarrasCODABARMFD", dados);
}

int32_t ConfiguraCodigoBarrasMFDCorbex(Biblioteca& b, int32_t altura, int32_t largura,
                                       int32_t posicao, int32_t fonte, int32_t margem) {
  GravaLog(b, "Debugando (" + std::to_string(altura) + ") (" + std::to_string(largura) + ") (" +
                  std::to_string(posicao) + ") (" + std::to_string(fonte) + ") (" +
                  std::to_string(margem) + ")");
  // Each setting is one byte of its GS command: another value would print as stray characters.
  for (int32_t valor : {altura, largura, posicao, fonte}) {
    if (valor >= 0 && valor <= 255) continue;
    return Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido");
  }
  // Builds one setting: 'w' with 3 gives \x1Dw\x03. The range test above guarantees two
  // hexadecimal digits and a harmless cast to unsigned.
  auto Gs = [](char comando, int32_t valor) {
    return "\\x1D" + std::string(1, comando) + Escape(static_cast<uint32_t>(valor));
  };
  // All four settings go in one command, after all four were tested, so a bad value leaves the
  // printer's settings as they were.
  std::string texto = Gs('w', largura) + Gs('h', altura) + Gs('H', posicao) + Gs('f', fonte);
  return EnviaComandoCorbex(b, "ImprimeTexto", "TextoLivre=\"" + texto + "\"");
}

int32_t AutenticacaoCorbex(Biblioteca& b) {
  if (b.SubModelo != 1) return ComandoInexistente(b, kNomeAutenticacao);
  return EnviaComandoCorbex(b, "ImprimeAutenticacao", "");
}

int32_t AutenticacaoMFDCorbex(Biblioteca& b, const std::string& linhas, const std::string& texto) {
  std::string autenticacao;
  // Adds the two characters \n, not a line feed byte, like the other escapes in command texts.
  for (int i = 0; i < LinhasAutenticacao(linhas); ++i) autenticacao += "\\n";
  autenticacao += TextoLivreEscapado(texto);
  if (b.SubModelo != 1) return ComandoInexistente(b, kNomeAutenticacao);
  return EnviaComandoCorbex(b, "ImprimeAutenticacao", "TextoAutenticacao=\"" + autenticacao + "\"");
}

int32_t AcionaGavetaCorbex(Biblioteca& b) {
  return EnviaComandoCorbex(b, "AbreGaveta", "");
}

int32_t AvancaCortaCorbex(Biblioteca& b, int32_t linhas, int32_t tipo) {
  constexpr int32_t kSemCorte = 9;
  int32_t resultado = SARVO_OK;
  // Zero or negative lines send no advance and count as success. Three lines are sent as
  // Avanco=90.
  if (linhas > 0) {
    // 64 bits: a large count must not wrap into a negative advance.
    resultado =
        EnviaComandoCorbex(b, "AvancaPapel", "Avanco=" + std::to_string(int64_t{linhas} * 30));
  }
  // With type 9 the advance's result is the whole answer, and neither the pause nor the cut
  // happens.
  if (tipo == kSemCorte) return resultado;
  // The cut goes out after a refused advance too, but the caller hears of the advance's failure.
  const int32_t ack = b.ACK, st1 = b.ST1, st2 = b.ST2;
  ErroGuardado guardado(b);
  // The half-second pause precedes every cut, even when no advance was sent.
  platform::CurrentClock().SleepFor(std::chrono::milliseconds(500));
  int32_t corte = EnviaComandoCorbex(b, "CortaPapel", "TipoCorte=" + std::to_string(tipo));
  // Without an earlier failure there is nothing to preserve, so the cut's own status and result
  // reach the caller.
  if (resultado == SARVO_OK) {
    guardado.Esquece();
    return corte;
  }
  // The cut may have replaced these status values; putting the advance's back keeps them in step
  // with the result returned.
  b.ACK = ack;
  b.ST1 = st1;
  b.ST2 = st2;
  return resultado;
}

int32_t AcionaGuilhotinaMFDCorbex(Biblioteca& b, int32_t tipo) {
  // Types above 9 become 0, so 12 is sent as TipoCorte=0; 9 and below go out as given.
  return EnviaComandoCorbex(b, "CortaPapel", "TipoCorte=" + std::to_string(tipo > 9 ? 0 : tipo));
}

}  // namespace sarvo
