/*
 * Runs a page's actions one at a time, frames them in the user log and holds back those whose
 * input was refused. A page reads its fields first, which may record a refusal; Operacao then
 * shows it and returns before corpo runs. The pending refusal is shared by all pages, while the
 * running and stop flags belong to each PageLogic.
 */
#include "manager/pages/kit/PageLogic.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "manager/calls/Auxiliar.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

struct RecusaPendente {
  std::string aviso;
  std::function<void()> depois;
};

std::optional<RecusaPendente>& Pendente() {
  static std::optional<RecusaPendente> recusa;
  return recusa;
}

}  // namespace

void PageLogic::Recusa(const std::string& aviso, std::function<void()> depois) {
  if (!Pendente()) Pendente() = RecusaPendente{aviso, std::move(depois)};
}

void PageLogic::DescartaRecusa() {
  Pendente().reset();
}

bool PageLogic::Recusou() {
  if (!Pendente()) return false;
  // Taken out and cleared before the box and depois run, so a refusal recorded meanwhile is not
  // erased.
  RecusaPendente recusa = std::move(*Pendente());
  Pendente().reset();
  Avisa(recusa.aviso);
  if (recusa.depois) recusa.depois();
  return true;
}

bool PageLogic::Operacao(const std::string& linhaInicial, const std::function<bool()>& corpo,
                         Fechamento fechamento) {
  if (emAndamento_) return false;
  if (Recusou()) return false;
  emAndamento_ = true;
  // Lives until the return, so it also spans the closing line and a throw from corpo.
  OperacaoEmCurso emCurso(janela());
  Comeca();
  if (!linhaInicial.empty()) Log(linhaInicial);
  bool sucesso = false;
  try {
    sucesso = corpo();
  } catch (...) {
    // Without this reset a throw would leave the flag set and every later action would return
    // false at the first check; no closing line is written.
    emAndamento_ = false;
    Acaba();
    throw;
  }
  emAndamento_ = false;
  Acaba();
  const std::string& texto = sucesso ? MsgSucesso : MsgFalha;
  if (fechamento == Fechamento::Nenhum) {
    // the body wrote its own last line
  } else if (fechamento == Fechamento::SemEspaco) {
    Log("<-" + texto);
  } else if (sucesso || fechamento == Fechamento::Padrao) {
    // SoNoSucesso gets here only on success; its failure adds no line.
    Log("<- " + texto);
  }
  return sucesso;
}

void PageLogic::Para() {
  if (parar_) return;
  // Only sets a flag: corpo has to check Parado() itself, and Comeca clears it for the next
  // action.
  parar_ = true;
  Log(kParadaSolicitada);
}

void PageLogic::ArquivoDaParada(bool gerado, const std::string& arquivo) {
  Log("  <- Arquivo " + arquivo + (gerado ? " gerado." : " não gerado."));
}

void PageLogic::Comeca() {
  parar_ = false;
  if (andamento_) andamento_(true);
}

void PageLogic::Acaba() {
  if (andamento_) andamento_(false);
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

bool PageLogic::PastaDestinoPronta(const Texto1252& pasta) {
  if (platform::FolderExists(pasta.Bytes())) return true;
  if (!Confirma("Pasta de destino para o arquivo não existe. Deseja criá-la ?")) return false;
  std::error_code erro;
  // The error_code overload reports a failure without throwing, so it ends in the message below.
  std::filesystem::create_directories(platform::NativePath(pasta.Bytes()), erro);
  if (erro || !platform::FolderExists(pasta.Bytes())) {
    Informa(MsgFalha);
    return false;
  }
  return true;
}

}  // namespace nimbral
