// The link layer of the Kiro receipt printers: family 4 on the parallel port (through
// libinpout32.so), family 5 on serial port slot 1. Raw bytes out, single status bytes back.
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// What ConsultaEstadoKiro asks.
enum TipoEstadoKiro : int {
  EstadoGaveta = 0,      // 1 drawer signal on, 2 off
  EstadoPoucoPapel = 1,  // 2 paper near its end, 1 not
  EstadoFimPapel = 2,    // 2 paper end, 1 paper present
  EstadoOnLine = 3,      // 1 on line (parallel port only)
};

bool FamiliaKiro(const Biblioteca& b);

// -10 "Impressora offline ou desligada", logged; 0.
int32_t ImpressoraOffline(Biblioteca& b);
// -11, message and log line naming INPOUT32.DLL; 0.
int32_t FaltaInpout32(Biblioteca& b);
// -2 "Comando Inexistente para este modelo:Funcoes da Impressora Kiro" (status 6, 4, 1); 0.
int32_t KiroInexistente(Biblioteca& b);

// One byte on the parallel port: data, strobe pulse, then up to 1 s (clock seam) for the
// printer's not-busy bit. True when the printer took it.
bool EnviaByteParalelo(Biblioteca& b, uint8_t byte);

// Sends the bytes to the printer of the current family, with the port settings read again from
// SARVO.INI. 1 sent; 0 with -2 (other family), -1 (a send already running), -10 (printer busy for
// 1 s on a byte, CTS low for 2 s when checaCts, serial write cut short) or -11 (no
// libinpout32.so); -5 serial port not opened. A parallel send that fails part-way has sent the
// bytes before the one not taken. Slot 1 is closed afterwards unless MantemPortaKiroAberta.
int32_t EnviaKiro(Biblioteca& b, std::string_view bytes, bool checaCts);

// The raw send: exactly these bytes (NUL included), no CTS check, one log line per byte on the
// parallel port. Results as EnviaKiro.
int32_t EnviaComandoKiro(Biblioteca& b, std::string_view bytes);

// The state asked (TipoEstadoKiro): 1 or 2 as given there. Serial: DLE EOT 1 (drawer) or DLE EOT 4
// (paper) and the first byte of the answer within 2 s; 0 with -10 when none comes, 0 with the
// send's error (-5 port not opened) when the request could not go out. Parallel: the status
// register at the address of the last settings reading; drawer and near-end always 0 without a
// message; 0 with -10 off line; 0 with -11 without libinpout32.so. Other families: -2 report.
int32_t ConsultaEstadoKiro(Biblioteca& b, int tipo);

// 1 when the printer is on line: serial, CTS on (-5 port not opened, 0 with -10 CTS off);
// parallel, ConsultaEstadoKiro(EstadoOnLine). Other families: -2 report.
int32_t VerificaOnLineKiro(Biblioteca& b);

}  // namespace sarvo
