/*
 * Loads the library's settings from SARVO.INI into the shared Biblioteca state and writes many of
 * them back in normalised form. InicializaBiblioteca finds the file through CaminhoIni and passes
 * one open IniFile through a chain of readers, each filling its own group of fields. The order
 * matters where one reader uses what another stored: LeOpcoes depends on the SubModelo set by
 * LeModelo. Port closing and the run-time flags come last, whether or not the reading succeeded.
 */
#include "core/Biblioteca.h"

#include <algorithm>

#include "core/Portas.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr std::string_view kSistema = "Sistema";
constexpr std::string_view kFlags = "Flags";

// An empty text becomes a lone "\", so callers that want another default must handle empty before
// calling.
std::string ComBarraFinal(std::string texto) {
  if (texto.empty() || texto.back() != '\\') texto += '\\';
  return texto;
}

const char* UmOuZero(bool ligado) {
  return ligado ? "1" : "0";
}

// The key's integer value is not 0 (a text that is not an integer counts as 0).
bool LigadoPorInteiro(const platform::IniFile& ini, std::string_view secao, std::string_view chave,
                      std::string_view padrao) {
  return InteiroOuPadrao(ini.ReadString(secao, chave, padrao), 0) != 0;
}

void LeModelo(Biblioteca& b, platform::IniFile& ini) {
  std::string modelo = ini.ReadString(kSistema, "ModeloImp", "SARVO_KYT");
  ini.WriteString(kSistema, "ModeloImp", modelo);
  // These defaults also serve a model name that matches nothing below; that name has already been
  // written back unchanged. SARVO_R4 and SARVO_QT4100RP stay in this family and differ only in
  // SubModelo.
  b.FamiliaModelo = FamiliaCorbex;
  b.SubModelo = 0;
  if (modelo == "SARVO_650") {
    b.FamiliaModelo = FamiliaClassico650;
  } else if (modelo == "SARVO_640") {
    b.FamiliaModelo = FamiliaClassico640;
  } else if (modelo == "SARVO_R4") {
    b.SubModelo = 2;
  } else if (modelo == "SARVO_KIRO_LPT") {
    b.FamiliaModelo = FamiliaKiroLPT;
  } else if (modelo == "SARVO_KIRO_SERIAL") {
    b.FamiliaModelo = FamiliaKiroSerial;
  } else if (modelo == "SARVO_QT4100RP") {
    b.SubModelo = 1;
  }
}

void LeChavesDeLog(Biblioteca& b, const platform::IniFile& ini) {
  // Compared as text, unlike LigadoPorInteiro: only exactly "0" is off, so "00" switches the flag
  // on.
  b.Homologar = ini.ReadString(kSistema, "Homologar", "0") != "0";
  b.ModoDepuracao = ini.ReadString(kSistema, "DEBUGGER", "0") != "0";
}

// A ConfigRede that is not an integer counts as the default 0 (serial line).
void LePastas(Biblioteca& b, platform::IniFile& ini) {
  LePathSistema(b, ini);
  b.ConfigRede = InteiroOuPadrao(ini.ReadString(kSistema, "ConfigRede", "0"), 0);
  // Unlike Path, this key is not written back, so the fallback folder under the host program never
  // reaches the file.
  std::string pastaRFD = ini.ReadString(kSistema, "PathRFD", "");
  // 8.3 short names are the names themselves here.
  b.PastaRFD = pastaRFD.empty() ? platform::HostProgramFolder() + "RFD\\" : ComBarraFinal(pastaRFD);
}

void LeCupom(Biblioteca& b, platform::IniFile& ini) {
  b.DINHEIRO = InteiroOuPadrao(ini.ReadString(kSistema, "DINHEIRO", "0"), 0);
  // Only exactly "1" is on; a "2" is off and is written back as "0".
  b.HabilitaICMSCupom = ini.ReadString(kSistema, "HabilitaICMSCupom", "0") == "1";
  ini.WriteString(kSistema, "HabilitaICMSCupom", UmOuZero(b.HabilitaICMSCupom));
  // Upper-cased first so that "rj" also matches. The line needs both the state and
  // HabilitaICMSCupom, which must therefore be read before this.
  std::string uf = platform::UpperCp1252(ini.ReadString("ECF", "UF", ""));
  b.LinhaICMSCupom = uf == "RJ" && b.HabilitaICMSCupom;
  b.CupomManiaTotalImp = ini.ReadString(kFlags, "CupomManiaTotalImp", "0.00");
  b.IdAplicativo = ini.ReadString(kSistema, "IdAplicativo", "");
}

void LeTempos(Biblioteca& b, platform::IniFile& ini) {
  b.TimeOutRedZ = InteiroOuPadrao(ini.ReadString(kSistema, "TimeOutRedZ", "40"), 40);
  ini.WriteString(kSistema, "TimeOutRedZ", std::to_string(b.TimeOutRedZ));
  // Never below 5 seconds: "3" becomes 5, while a text that is not an integer becomes 10. The
  // corrected number goes back to the file, so file and state agree. Corbex exchanges use it as
  // their ordinary reply time-out.
  b.TimeOutComandos =
      std::max(InteiroOuPadrao(ini.ReadString(kSistema, "TimeOutComandos", "10"), 10), 5);
  ini.WriteString(kSistema, "TimeOutComandos", std::to_string(b.TimeOutComandos));
  std::string espacamento = ini.ReadString(kSistema, "EspacamentoDocumentos", "7");
  // A valid text is written back as it was read; one that is not an integer becomes 7 both in the
  // state and in the file.
  if (!TextoParaInteiro(espacamento, &b.EspacamentoDocumentos)) {
    b.EspacamentoDocumentos = 7;
    espacamento = '7';
  }
  ini.WriteString(kSistema, "EspacamentoDocumentos", espacamento);
}

void LeOpcoes(Biblioteca& b, platform::IniFile& ini) {
  // For sub-model 0 the key is neither read nor written and HabilitaCorte is left alone. For the
  // others the text passes through an integer, so a text that is not one ends as "0".
  if (b.SubModelo != 0) {
    b.HabilitaCorte =
        std::to_string(InteiroOuPadrao(ini.ReadString(kSistema, "HabilitaCorte", "0"), 0));
    ini.WriteString(kSistema, "HabilitaCorte", b.HabilitaCorte);
  }
  // A missing key means on, but a key holding a text that is not an integer means off, and "0" is
  // then written back. CorrigeRelogioZ follows the same rule.
  b.ChecaCTS = LigadoPorInteiro(ini, kSistema, "ChecaCTS", "1");
  ini.WriteString(kSistema, "ChecaCTS", UmOuZero(b.ChecaCTS));
  b.CorrigeRelogioZ = LigadoPorInteiro(ini, kSistema, "CorrigeRelogioZ", "1");
  ini.WriteString(kSistema, "CorrigeRelogioZ", UmOuZero(b.CorrigeRelogioZ));
  b.Gerencial = InteiroOuPadrao(ini.ReadString(kFlags, "Gerencial", "0"), 0);
  b.SANGRIA = ini.ReadString(kSistema, "SANGRIA", "1");
  b.SUPRIMENTO = ini.ReadString(kSistema, "SUPRIMENTO", "0");
  b.GeraRFDReducaoZ = ini.ReadString(kSistema, "GERA_RFD_REDZ", "0");
  ini.WriteString(kSistema, "SANGRIA", b.SANGRIA);
  ini.WriteString(kSistema, "SUPRIMENTO", b.SUPRIMENTO);
  b.ModoGaveta = ini.ReadString(kSistema, "ModoGaveta", "0");
}

void LeEstadoGuardado(Biblioteca& b, platform::IniFile& ini) {
  b.CupomManiaLido = LigadoPorInteiro(ini, kFlags, "CupomManiaLido", "0");
  b.CupomManiaValorAux = ini.ReadString(kFlags, "CupomManiaValorAux", "0");
  bool lmfAutomatico = LigadoPorInteiro(ini, kSistema, "LMFAutomatico", "0");
  b.LMFAUT_UltimaData = ini.ReadString(kFlags, "LMFAUT_UltimaData", "");
  // With the automatic reading off, it is marked as already done, which keeps EnviaComandoCorbex
  // from calling LeituraMensal. With LMFAutomatico at "1" this starts false, and the first command
  // that is neither a reading nor EmiteReducaoZ calls it.
  b.LMFFeita = !lmfAutomatico;
  b.LMFEmAndamento = false;
  ini.WriteString(kSistema, "LMFAutomatico", UmOuZero(lmfAutomatico));
}

void ReiniciaPortasERFD(Biblioteca& b) {
  // Index 0 of TabelaPortas is unused, so these are all the slots there are.
  for (int slot : {1, 2}) FechaPorta(b, slot);
  // While this is false, each Corbex exchange closes the printer port when it ends.
  b.MantemPortaAberta = false;
  b.EmiteLMF = true;
  b.ModoStorage = false;
  b.ArquivoTDM = true;
  b.SintegraAtivo = false;
  b.RFDDataInicial.clear();
  b.RFDDataFinal.clear();
}

}  // namespace

// The order of the candidates is their priority. When none exists the first is still returned, so
// a caller always gets a path but must not take it as proof that the file is there.
std::string CaminhoIni() {
  std::string candidatos[] = {platform::HostProgramFolder() + "SARVO.INI",
                              platform::JoinPath(platform::SystemFolder(), "SARVO.INI"),
                              platform::JoinPath(platform::WindowsFolder(), "SARVO.INI")};
  for (const std::string& candidato : candidatos)
    if (platform::FileExists(candidato)) return platform::NativePath(candidato);
  return candidatos[0];
}

std::string CaminhoIniGuardado(Biblioteca& b) {
  std::string caminho = CaminhoIni();
  // Left empty when the file is absent, which makes ProximoPacote search all the folders again at
  // the next packet number.
  b.CaminhoIniPacote = platform::FileExists(caminho) ? caminho : std::string();
  return caminho;
}

void LePathSistema(Biblioteca& b, platform::IniFile& ini) {
  std::string path = ini.ReadString(kSistema, "Path", "C:\\");
  if (path.empty()) path = "C:\\";
  ini.WriteString(kSistema, "Path", path);
  b.Path = ComBarraFinal(path);
}

// A missing, empty or unreadable SARVO.INI gives every key its default; writes that fail (a
// read-only folder) are ignored, so loading the library never fails here.
void InicializaBiblioteca(Biblioteca& b) {
  // Set before the file is touched, so these fields have known values even if reading stops at the
  // first key.
  b.ModoDepuracao = false;
  b.MantemPortaKiroAberta = false;
  b.ConfigRede = 0;
  b.NomeOperador.clear();
  b.CupomManiaLido = false;
  b.CupomManiaValorAux.clear();
  try {
    platform::IniFile ini(CaminhoIni());
    ini.RemoveStaleTemporaries();  // left by a process killed while it wrote the file
    LeModelo(b, ini);
    LeChavesDeLog(b, ini);
    LeConfiguracaoPorta(b, ini);
    LePastas(b, ini);
    LeCupom(b, ini);
    LeTempos(b, ini);
    LeOpcoes(b, ini);
    LeEstadoGuardado(b, ini);
  } catch (...) {
    // The host program must still load: the fields read so far stay, the others keep their zero.
  }
  // Kept outside the try so that it also runs after a failed load.
  ReiniciaPortasERFD(b);
}

}  // namespace sarvo
