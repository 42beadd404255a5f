#include "manager/pages/kit/PageLogic.h"

#include <filesystem>
#include <system_error>

#include "manager/calls/Auxiliar.h"
#include "platform/Folders.h"

namespace nimbral {

bool PageLogic::Operacao(const std::string& linhaInicial, const std::function<bool()>& corpo,
                         Fechamento fechamento) {
  if (emAndamento_) return false;
  emAndamento_ = true;
  OperacaoEmCurso emCurso(janela());
  if (!linhaInicial.empty()) Log(linhaInicial);
  bool sucesso = false;
  try {
    sucesso = corpo();
  } catch (...) {
    emAndamento_ = false;
    throw;
  }
  emAndamento_ = false;
  const std::string& texto = sucesso ? MsgSucesso : MsgFalha;
  if (fechamento == Fechamento::Nenhum) {
    // the body wrote its own last line
  } else if (fechamento == Fechamento::SemEspaco) {
    Log("<-" + texto);
  } else if (sucesso || fechamento == Fechamento::Padrao) {
    Log("<- " + texto);
  }
  return sucesso;
}

bool PageLogic::Executa(const std::string& linhaInicial, const std::function<int32_t()>& chamada,
                        Fechamento fechamento) {
  return Operacao(linhaInicial, std::function<bool()>([&chamada] { return Verifica(chamada()); }),
                  fechamento);
}

bool PageLogic::Verifica(int32_t resultado) {
  return VerificaRetorno(resultado);
}

bool PageLogic::Leitura(int32_t resultado, const std::string& sucesso, const std::string& falha) {
  bool lido = Verifica(resultado);
  Log("  -> " + (lido ? sucesso : falha));
  return lido;
}

bool PageLogic::SubPasso(const std::string& passo, const std::function<int32_t()>& chamada,
                         const std::string& sucesso) {
  Log("  -> " + passo);
  bool feito = Verifica(chamada());
  if (feito && !sucesso.empty()) Log("  <- " + sucesso);
  return feito;
}

bool PageLogic::PastaDestinoPronta(const Texto1252& pasta) {
  if (platform::FolderExists(pasta.Bytes())) return true;
  if (!Confirma("Pasta de destino para o arquivo não existe. Deseja criá-la ?")) return false;
  std::error_code erro;
  std::filesystem::create_directories(platform::NativePath(pasta.Bytes()), erro);
  if (erro || !platform::FolderExists(pasta.Bytes())) {
    Informa(MsgFalha);
    return false;
  }
  return true;
}

}  // namespace nimbral
