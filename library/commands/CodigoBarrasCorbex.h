// The mechanical extras of the Corbex printers: barcodes (ESC/POS codes sent as escaped bytes in
// the free text of ImprimeTexto), authentication, drawer, paper advance and cut. Each returns the
// result of its last exchange (EnviaComandoCorbex) unless its comment says otherwise. What a
// sub-model lacks gives 0 with the command-does-not-exist report (-2) and sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/Classico.h"
#include "core/Resultados.h"

namespace sarvo {

class Biblioteca;

// A text for TextoLivre or TextoAutenticacao: TextoEntreAspas with every control byte (below 0x20,
// and 0x7F) also written as \xNN (upper-case hex), so caller data cannot end the quoted value,
// carry a frame nor reach the printer as a raw byte. Backslashes pass unchanged.
std::string TextoLivreEscapado(std::string_view texto);

// Barcodes: GS k m data NUL. ITF prints on every sub-model; the others need sub-model 1 and
// report -2 with the export's name elsewhere.
int32_t CodigoBarrasUPCAMFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasUPCEMFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasEAN13MFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasEAN8MFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasCODE39MFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasITFMFDCorbex(Biblioteca& b, const std::string& dados);
int32_t CodigoBarrasCODABARMFDCorbex(Biblioteca& b, const std::string& dados);

// Barcode kinds no Corbex model prints: -2 with the name given (whose trailing blank belongs to
// it); the arguments are ignored.
template <NomeRelato nome>
struct ComandoInexistenteCorbex {
  template <class... Args>
  int32_t operator()(Biblioteca& b, Args&&...) const {
    return ComandoInexistente(b, nome.Texto());
  }
};
inline constexpr ComandoInexistenteCorbex<"SarvoKyt_CodigoBarrasCODE128MFD ">
    CodigoBarrasCODE128MFDCorbex{};
inline constexpr ComandoInexistenteCorbex<"SarvoKyt_CodigoBarrasCODE93MFD ">
    CodigoBarrasCODE93MFDCorbex{};
inline constexpr ComandoInexistenteCorbex<"SarvoKyt_CodigoBarrasISBNMFD ">
    CodigoBarrasISBNMFDCorbex{};
inline constexpr ComandoInexistenteCorbex<"SarvoKyt_CodigoBarrasMSIMFD ">
    CodigoBarrasMSIMFDCorbex{};
inline constexpr ComandoInexistenteCorbex<"SarvoKyt_CodigoBarrasPLESSEYMFD ">
    CodigoBarrasPLESSEYMFDCorbex{};

// GS w width, GS h height, GS H position of the readable text, GS f font, in that order, each
// value in upper-case hex of two digits; the margin is only logged. A height, width, position or
// font outside 0-255 gives 0, UltimoErro -2 "Parametro invalido", and nothing is sent.
int32_t ConfiguraCodigoBarrasMFDCorbex(Biblioteca& b, int32_t altura, int32_t largura,
                                       int32_t posicao, int32_t fonte, int32_t margem);

// Authentication of an inserted document; sub-model 1 only (-2 "SarvoKyt_Autenticacao").
int32_t AutenticacaoCorbex(Biblioteca& b);
// linhas: line feeds before the text, 0 to 9 (a text that is no integer, or above 9, gives 9).
int32_t AutenticacaoMFDCorbex(Biblioteca& b, const std::string& linhas, const std::string& texto);

int32_t AcionaGavetaCorbex(Biblioteca& b);

// Every family. Advance of linhas x 30 when linhas > 0; tipo 9 ends there with the advance's
// result (1 when nothing was sent); otherwise a 500 ms pause and the cut of that type, sent even
// after a refused advance. The result is the cut's when the advance succeeded (or was not sent),
// else the advance's failure, with its UltimoErro, MensagemErro and status triple.
int32_t AvancaCortaCorbex(Biblioteca& b, int32_t linhas, int32_t tipo);
// The cut of that type; a type above 9 is sent as 0.
int32_t AcionaGuilhotinaMFDCorbex(Biblioteca& b, int32_t tipo);

}  // namespace sarvo
