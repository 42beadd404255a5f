/*
 * Holds one process-wide pointer to the installed window and lends a do-nothing substitute while
 * it is null, so callers need no null check; it also locates the program's INI file and reads the
 * port from it.
 */
#include "manager/window/Janela.h"

#include <atomic>

#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace nimbral {

namespace {

// Before the main window exists: lines are dropped, questions answered No (or Cancel).
class SemJanela final : public Janela {
 public:
  void AdicionaRetorno(const std::string&) override {}
  bool Pergunta(const std::string&, const std::string&) override { return false; }
  Resposta PerguntaSimNaoCancelar(const std::string&, const std::string&) override {
    return Resposta::Cancelar;
  }
  void MostraErro(const std::string&, const std::string&) override {}
  void Informa(const std::string&) override {}
  void Avisa(const std::string&, const std::string&) override {}
  bool SelecionaPasta(std::string&, const std::string&) override { return false; }
  void IniciaOperacao() override {}
  void TerminaOperacao() override {}
  // Stays false even between IniciaOperacao and TerminaOperacao, as nothing is counted here.
  bool OperacaoEmAndamento() const override { return false; }
  std::string LePathRFD() const override { return {}; }
};

// Not owned; the atomic guards the pointer, not the window's lifetime.
std::atomic<Janela*> instalada{nullptr};

}  // namespace

// A reference kept by a caller does not follow a later DefineJanela.
Janela& frmQuadrel() {
  static SemJanela nenhuma;
  Janela* janela = instalada.load();
  return janela ? *janela : nenhuma;
}

// Null brings the substitute back, so clear it before the window is destroyed.
void DefineJanela(Janela* janela) {
  instalada.store(janela);
}

platform::IniFile IniDoPrograma() {
  return platform::IniFile(platform::HostProgramFolder() + "SARVO.INI");
}

std::string PortaAtual() {
  return IniDoPrograma().ReadString("Sistema", "Porta", "COM1");
}

}  // namespace nimbral
