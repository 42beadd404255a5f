/*
 * Holds the settings of port slots 1 and 2 and the basic operations on them. LeConfiguracaoPorta
 * fills slot 1 from the ini file according to the model family. AbrePorta then opens the device,
 * and ConfiguraPorta applies the line settings that ModoDaPorta works out, so it needs an open
 * port. Operations on a closed port or an unknown slot fail or do nothing.
 */
#include "core/Portas.h"

#include <algorithm>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

SlotPorta* Slot(Biblioteca& b, int slot) {
  // Gives null for any other number, so TabelaPortas is not indexed with it.
  return slot == 1 || slot == 2 ? &b.TabelaPortas[slot] : nullptr;
}

// Family 4: LPT + one digit; anything else becomes LPT1.
std::string NormalizaPortaLPT(const std::string& porta) {
  // Texts under three characters fail the prefix test and length 3 is turned away, so porta[3]
  // exists below. "LPT2" stays, while "LPT12" and "LPTX" become LPT1.
  if (porta.size() == 3 || porta.size() == 5 || porta.compare(0, 3, "LPT") != 0) return "LPT1";
  char digito = porta[3];
  return "LPT" + std::to_string(digito >= '0' && digito <= '9' ? digito - '0' : 1);
}

// The hexadecimal value of the whole text; padrao when it is not a hexadecimal number.
int32_t HexadecimalOuPadrao(std::string_view texto, int32_t padrao) {
  // Eight hexadecimal digits are the most that fit in 32 bits.
  if (texto.empty() || texto.size() > 8) return padrao;
  uint32_t valor = 0;
  for (char c : texto) {
    int digito;
    if (c >= '0' && c <= '9') {
      digito = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digito = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digito = c - 'a' + 10;
    } else {
      return padrao;
    }
    // "378" builds up as 3, 55, 888, which is 0x378.
    valor = valor * 16 + static_cast<uint32_t>(digito);
  }
  return static_cast<int32_t>(valor);
}

void LePortaParalela(Biblioteca& b, platform::IniFile& ini) {
  std::string porta = NormalizaPortaLPT(ini.ReadString("Sistema", "Porta", "LPT1"));
  // The normalized name is written back, so the ini file shows the port really used.
  ini.WriteString("Sistema", "Porta", porta);
  b.TabelaPortas[1].dispositivo = porta;
  b.EnderecoLPT = HexadecimalOuPadrao(ini.ReadString("Sistema", "Endereco", "378"), 0x378);
}

void LePortaSerial(Biblioteca& b, platform::IniFile& ini) {
  std::string porta = ini.ReadString("Sistema", "Porta", "COM1");
  // Takes at most two characters after the first three, whatever those are: "COM12" gives 12, and
  // a bare "COM" falls back to 1.
  std::string_view numero = porta.size() > 3 ? std::string_view(porta).substr(3, 2) : "";
  std::string n = std::to_string(InteiroOuPadrao(numero, 1));
  ini.WriteString("Sistema", "Porta", "COM" + n);
  b.TabelaPortas[1].dispositivo = "\\\\.\\COM" + n;
  if (b.FamiliaModelo == FamiliaKiroSerial) {
    // This family takes the speed as written; text that is not a number is caught later, in
    // ModoDaPorta.
    b.TabelaPortas[1].velocidade = ini.ReadString("Sistema", "BAUD", "9600");
    return;
  }
  std::string baud = ini.ReadString("Sistema", "BAUD", "115200");
  // "115200" need not be listed because it is also the fallback; "4800", for example, becomes
  // 115200.
  bool aceita = baud == "9600" || baud == "19200" || baud == "38400" || baud == "57600";
  b.TabelaPortas[1].velocidade = aceita ? baud : "115200";
}

}  // namespace

void LeConfiguracaoPorta(Biblioteca& b, platform::IniFile& ini) {
  if (b.FamiliaModelo == FamiliaKiroLPT) {
    LePortaParalela(b, ini);
  } else {
    LePortaSerial(b, ini);
  }
  LePathSistema(b, ini);
}

bool AbrePorta(Biblioteca& b, int slot) {
  SlotPorta* s = Slot(b, slot);
  if (!s) return false;
  // Opening again counts as success and logs nothing, so callers need not track the state.
  if (s->porta.IsOpen()) return true;
  bool aberta = s->porta.Open(s->dispositivo);
  GravaVersaoLog(b);
  if (aberta) {
    GravaLog(b, "<<Porta (" + s->dispositivo + ")(" + s->velocidade + ") Aberta com sucesso>>");
  } else {
    GravaLog(b, "<<Falha na Abertura da Porta (" + s->dispositivo + ") a " + s->velocidade + ">>");
  }
  return aberta;
}

bool ModoDaPorta(const Biblioteca& b, int slot, platform::SerialSettings& modo) {
  if (slot != 1 && slot != 2) return false;
  // A copy, so the fixed speed below does not alter the configured one in the table.
  std::string velocidade = b.TabelaPortas[slot].velocidade;
  modo.parity = platform::Parity::None;
  // The family rules for parity and speed hold for slot 1; slot 2 has no parity and keeps its own
  // speed.
  if (slot == 1 && b.FamiliaModelo == FamiliaCorbex) {
    modo.parity = platform::Parity::Even;
  } else if (slot == 1 &&
             (b.FamiliaModelo == FamiliaClassico640 || b.FamiliaModelo == FamiliaClassico650)) {
    velocidade = "9600";
  }
  // Unreadable text gives 0 and makes the function return false; modo is filled in by then, so the
  // result must be checked.
  modo.baud = InteiroOuPadrao(velocidade, 0);
  modo.dataBits = 8;
  modo.stopBits = 1;
  bool semFluxo = slot == 2 || b.FamiliaModelo == FamiliaKiroSerial;
  modo.ctsFlowControl = !semFluxo;
  modo.rtsHandshake = !semFluxo;
  modo.dtrEnable = true;
  modo.readTimeoutMs = 5;
  modo.writeTimeoutMs = 1000;
  return modo.baud > 0;
}

bool ConfiguraPorta(Biblioteca& b, int slot) {
  SlotPorta* s = Slot(b, slot);
  platform::SerialSettings modo;
  // The order matters: the slot is tested before it is used, and modo is relied on just when
  // ModoDaPorta accepted it.
  if (!s || !s->porta.IsOpen() || !ModoDaPorta(b, slot, modo)) return false;
  return s->porta.Configure(modo);
}

bool EstadoCTS(Biblioteca& b, int slot) {
  SlotPorta* s = Slot(b, slot);
  // A closed port reads the same as a CTS line that is off.
  return s && s->porta.IsOpen() && s->porta.Cts();
}

bool EscrevePorta(Biblioteca& b, int slot, std::string_view texto) {
  SlotPorta* s = Slot(b, slot);
  // A partial write counts as failure, though some of the bytes may already have gone out.
  return s && s->porta.IsOpen() && s->porta.Write(texto) == texto.size();
}

void FechaPorta(Biblioteca& b, int slot) {
  if (SlotPorta* s = Slot(b, slot)) s->porta.Close();
}

}  // namespace sarvo
