// The library's one state. The process-wide instance lives in libsarvo.so (BibliotecaGlobal);
// unit tests build their own.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "records/EstadoConversaoRFD.h"

namespace platform {
class IniFile;
}

namespace sarvo {

// Printer families chosen at load from [Sistema] ModeloImp. 3 is never produced.
enum FamiliaModelo : uint8_t {
  FamiliaCorbex = 0,
  FamiliaClassico640 = 1,
  FamiliaClassico650 = 2,
  FamiliaKiroLPT = 4,
  FamiliaKiroSerial = 5,
};

// One slot of TabelaPortas: 1 the printer, 2 the scale.
struct SlotPorta {
  platform::SerialPort porta;  // closed = the invalid handle
  std::string dispositivo;     // "\\.\COM3" or "LPT1"
  std::string velocidade;      // decimal text
};

// Every field of EstadoBiblioteca. Texts are cp1252 bytes.
struct EstadoBiblioteca {
  uint8_t FamiliaModelo = FamiliaCorbex;
  int32_t SubModelo = 0;
  int32_t UltimoErro = 0;
  std::string MensagemErro;
  // The last rewrite of RETORNO.TXT failed: what the file holds is not the last value.
  bool RetornoDesatualizado = false;
  int32_t ErroSequencia = 0;
  std::string MensagemErroSequencia;
  // Set with the pair: a refusal whose code reads as 0 leaves ErroSequencia at 0.
  bool FalhaSequencia = false;
  int32_t ACK = 0, ST1 = 0, ST2 = 0;
  std::string Retorno;
  std::string DadosResposta;
  std::string CodigoProgramado;
  std::string PermiteVinculadoLido;
  int32_t FiltroAliquotas = 0;
  std::string ValorRetorno, ValorRetorno2;
  std::string NomeOperador;
  bool Ocupado = false;
  bool MantemPortaAberta = false;
  bool MantemPortaKiroAberta = false;
  SlotPorta TabelaPortas[3];  // index 1 and 2 used
  int32_t EnderecoLPT = 0;
  bool Homologar = false;
  bool ModoDepuracao = false;
  std::string Path;  // ends with "\"
  int32_t ConfigRede = 0;
  std::string PastaRFD;  // ends with "\"
  int32_t DINHEIRO = 0;
  bool HabilitaICMSCupom = false;
  bool LinhaICMSCupom = false;
  std::string CupomManiaTotalImp;
  bool CupomManiaLido = false;
  std::string CupomManiaValorAux;
  std::string IdAplicativo;
  int32_t TimeOutRedZ = 0;
  int32_t TimeOutComandos = 0;
  int32_t EspacamentoDocumentos = 0;
  std::string HabilitaCorte;  // "0" = off; empty for sub-model 0
  bool ChecaCTS = false;
  bool CorrigeRelogioZ = false;
  int32_t Gerencial = 0;
  std::string SANGRIA, SUPRIMENTO;
  std::string GeraRFDReducaoZ;
  std::string ModoGaveta;
  bool LMFFeita = false;
  bool LMFEmAndamento = false;
  std::string LMFAUT_UltimaData;
  // The last packet number sent when it could not be written to [Flags] NumPkt (0: written); the
  // count goes on from it until a write succeeds again.
  int32_t PacoteNaoGravado = 0;
  // SARVO.INI as found on disk for the packet number, looked up again only once it is gone.
  std::string CaminhoIniPacote;
  platform::HeldIniFile IniPacote;  // CaminhoIniPacote, kept open
  bool EmiteLMF = false, ModoStorage = false, ArquivoTDM = false, SintegraAtivo = false;
  // Optional Sintegra records: once a run's flags switch one on, it stays on for the process.
  bool Gera60D = false, Gera60I = false, Gera60R = false;
  // Working texts of the date-range RFD run.
  std::string RFDDataInicial, RFDDataFinal;
  // The RFD conversion's state; its images outlive a conversion (files/ConversaoRFD.h).
  ConversaoRFD RFD;
};

class Biblioteca : public EstadoBiblioteca {
 public:
  Biblioteca() = default;
  Biblioteca(const Biblioteca&) = delete;
  Biblioteca& operator=(const Biblioteca&) = delete;

  // Held by every export for its whole run: a second thread waits; the same thread re-enters and
  // then meets Ocupado.
  std::recursive_mutex trava;
  // Exports running on the thread that holds trava: the rule on the last error applies to the
  // outermost one only.
  int exportasEmCurso = 0;
};

// The process-wide instance, created and initialised when libsarvo.so loads.
Biblioteca& BibliotecaGlobal();

// Start-up: fills the state from SARVO.INI and writes the normalised keys back.
void InicializaBiblioteca(Biblioteca& b);

// Full path of SARVO.INI: host program folder, System folder, Windows folder, the first where it
// exists; else the one in the host program folder.
std::string CaminhoIni();
// The same path, looked up now and kept in b when the file is there: the packet number, written
// before every exchange, uses the kept path as named and looks the file up again only once it is
// no longer there.
std::string CaminhoIniGuardado(Biblioteca& b);

// [Sistema] Path into b.Path, default "C:\" (also when present but empty), with "\" appended when
// missing; the key is written back as read, without the added "\".
void LePathSistema(Biblioteca& b, platform::IniFile& ini);

}  // namespace sarvo
