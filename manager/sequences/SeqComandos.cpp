/*
 * Builds a list of commands from catalogue rows or saved files, lets it be edited and saved, and
 * runs it through TrataComando. CarregaCatalogo has to come before Adiciona, which takes names and
 * lines from the lists it fills. Edits work on sequencia_ and raise alterada_; a successful save,
 * a clear or a whole file opened without merging lowers it, and Sai asks about saving only while
 * it is raised. Executa walks the same list once per pass until the passes run out, a stop is
 * requested or an ErroExecucao arrives.
 */
#include "manager/sequences/SeqComandos.h"

#include <cstdio>
#include <filesystem>

#include "manager/calls/Auxiliar.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/sequences/ArquivoSequencia.h"
#include "manager/sequences/TabelaComandos.h"
#include "manager/sequences/TrataComando.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

const char* const kSemParametros = "Esse comando não possui parâmetros!";
const char* const kSelecioneComando = "Primeiro selecione um comando!";
const char* const kSelecioneSequencia = "Primeiro selecione uma sequência!";

// ArquivoTexto maps a path as a cp1252 text, name by name, to the UTF-8 names on disk.
std::string Caminho(const std::string& utf8) {
  return platform::Utf8ToCp1252(utf8);
}

}  // namespace

SeqComandos::SeqComandos(std::string pastaPrograma) : pasta_(std::move(pastaPrograma)) {}

bool SeqComandos::CarregaCatalogo() {
  // GerarListas only appends, so without this reset a second load would list the commands twice.
  catalogo_ = Catalogo();
  if (std::optional<std::string> erro = GerarListas(pasta_, catalogo_)) {
    MostraErro(*erro);
    return false;
  }
  return true;
}

bool SeqComandos::ComandoDisponivel(int categoria, int indice) const {
  // A bad index throws std::out_of_range here, whereas Adiciona returns false. A name without a
  // table row counts as available; TrataComando returns false for it at run time.
  const LinhaComando* linha =
      ProcuraComando(ChaveComando(catalogo_.nomes.at(categoria).at(indice)));
  return !linha || linha->Disponivel();
}

bool SeqComandos::Adiciona(int categoria, int indice) {
  if (categoria < 0 || categoria >= kNumCategorias || indice < 0 ||
      indice >= static_cast<int>(catalogo_.nomes[categoria].size())) {
    return false;
  }
  auto comando = std::make_unique<TComando>();
  comando->Nome = catalogo_.nomes[categoria][indice];
  try {
    // Parsing precedes the append, so a line that throws leaves the sequence and alterada_ as they
    // were.
    GeraListaParametros(*comando, catalogo_.linhas[categoria][indice]);
  } catch (const ErroLinha& erro) {
    MostraErro(erro.what());
    return false;
  }
  // Only the unique_ptr moves into the list, not the command, so this reference stays valid.
  TComando& novo = *comando;
  sequencia_.push_back(std::move(comando));
  alterada_ = true;
  if (novo.NumParametros <= 0) {
    Informa(kSemParametros);
    novo.NumParametros = 0;
  } else {
    if (EditaParametros) EditaParametros(novo);
    novo.NumParametros = static_cast<int32_t>(novo.Parametros.size());
  }
  return true;
}

void SeqComandos::Parametros(int indice) {
  if (indice < 0 || indice >= static_cast<int>(sequencia_.size())) {
    Informa(kSelecioneComando);
    return;
  }
  TComando& comando = *sequencia_[indice];
  if (comando.NumParametros <= 0) {
    Informa(kSemParametros);
    return;
  }
  if (!EditaParametros) return;
  // The lines a save would write are compared, so a dialog closed without changes does not mark
  // the sequence as changed.
  const std::string antes = LinhaSequencia(comando);
  EditaParametros(comando);
  if (LinhaSequencia(comando) != antes) alterada_ = true;
}

bool SeqComandos::Remove(int indice) {
  if (indice < 0 || indice >= static_cast<int>(sequencia_.size())) {
    Informa(kSelecioneComando);
    return false;
  }
  if (!Confirma("Deseja realmente excluir o comando?")) return false;
  sequencia_.erase(sequencia_.begin() + indice);
  alterada_ = true;
  return true;
}

bool SeqComandos::Move(int indice, int delta) {
  const int destino = indice + delta;
  if (indice < 0 || destino < 0 || indice >= static_cast<int>(sequencia_.size()) ||
      destino >= static_cast<int>(sequencia_.size())) {
    return false;
  }
  std::swap(sequencia_[indice], sequencia_[destino]);
  alterada_ = true;
  return true;
}

void SeqComandos::Limpa() {
  sequencia_.clear();
  alterada_ = false;
}

bool SeqComandos::Sai(std::string& nome, bool& salvando) {
  salvando = false;
  if (!alterada_) return true;
  switch (janela().PerguntaSimNaoCancelar("Salvar alterações?", "Nimbral")) {
    case Janela::Resposta::Sim:
      salvando = true;
      // A failed save keeps the user on the page; salvando is still true then, which tells this
      // case apart from Cancelar.
      return Salva(nome);
    case Janela::Resposta::Nao:
      return true;
    case Janela::Resposta::Cancelar:
      break;
  }
  return false;
}

std::vector<std::string> SeqComandos::ListaSequenciasSalvas() const {
  return ListaSequencias(pasta_);
}

bool SeqComandos::Salva(std::string& nome) {
  // A name of blanks alone is emptied by the first erase; in the second, npos + 1 wraps to 0,
  // which is a valid position in the empty text.
  nome.erase(0, nome.find_first_not_of(' '));
  nome.erase(nome.find_last_not_of(' ') + 1);
  if (nome.empty()) {
    Informa("Digite o nome da sequência!");
    return false;
  }
  if (!NomeSequenciaValido(nome)) {
    MostraErro("Nome de sequência inválido!");
    return false;
  }
  std::vector<std::string> linhas;
  for (const auto& comando : sequencia_) linhas.push_back(LinhaSequencia(*comando));
  const std::string arquivo = PastaSequencias(pasta_) + NomeArquivoSequencia(nome);
  // A fresh install has no Sequencias folder yet (nor, under a new host folder, its parents).
  std::error_code erro;
  std::filesystem::create_directories(platform::NativePath(Caminho(PastaSequencias(pasta_))), erro);
  if (!GravaLinhas(Caminho(arquivo), linhas)) {
    MostraErro("Não foi possível gravar a sequência " + arquivo);
    return false;
  }
  alterada_ = false;
  Informa("Sequência salva com sucesso!");
  return true;
}

bool SeqComandos::Exclui(const std::string& arquivo) {
  if (arquivo.empty()) {
    Informa(kSelecioneSequencia);
    return false;
  }
  if (!Confirma("Deseja realmente excluir a sequência?", "Quadrel Sarvo")) return false;
  std::remove(platform::NativePath(Caminho(PastaSequencias(pasta_) + arquivo)).c_str());
  return true;
}

bool SeqComandos::Abre(const std::string& arquivo) {
  if (arquivo.empty()) {
    Informa(kSelecioneSequencia);
    return false;
  }
  const std::string caminho = PastaSequencias(pasta_) + arquivo;
  // The file is read before the merge question and the clear, so an unreadable one leaves the
  // current sequence intact.
  std::optional<std::vector<std::string>> linhas = LeLinhas(Caminho(caminho));
  if (!linhas) {
    MostraErro("Não foi possível ler a sequência " + caminho);
    return false;
  }
  const bool mescla = !sequencia_.empty() && Confirma("Deseja mesclar comandos?");
  if (!mescla) sequencia_.clear();
  // A merge is a new sequence; a file read whole is the saved one.
  alterada_ = mescla;
  for (const std::string& linha : *linhas) {
    try {
      sequencia_.push_back(LeLinhaSequencia(linha));
    } catch (const ErroLinha& erro) {
      // Commands read before the bad line stay in the list, which then matches no saved file and
      // counts as changed.
      alterada_ = true;
      MostraErro(erro.what());
      return false;
    }
  }
  return true;
}

void SeqComandos::Executa(const std::string& passes, bool passoAPasso,
                          const std::function<void(int)>& seleciona) {
  if (executando_) return;
  const int total = EhInteiro(passes) ? std::stoi(passes) : 1;
  executando_ = true;
  OperacaoEmCurso emCurso(janela());
  Comeca();
  bool primeiro = true;
  int passe = 0;
  std::string ultimo;
  try {
    // Counted from 0 below the total: a total of the largest int never steps past it.
    for (; passe < total && !Parado(); ++passe) {
      // Commands added while a pass runs wait for the next pass; the test against the current size
      // covers a list that shrank meanwhile.
      const std::size_t contagem = sequencia_.size();
      for (std::size_t i = 0; i < contagem && i < sequencia_.size() && !Parado(); ++i) {
        // Answering no leaves the inner loop only: if passes remain, the next one asks again
        // before its first command.
        if (passoAPasso && !primeiro && !Confirma("Deseja executar o próximo comando?")) break;
        primeiro = false;
        if (seleciona) seleciona(static_cast<int>(i));
        ultimo = sequencia_[i]->Nome;
        // The result is not used: a command that returns false does not end the run, while
        // ErroExecucao does.
        TrataComando(*sequencia_[i]);
      }
    }
  } catch (const ErroExecucao& erro) {
    MostraErro(erro.what());
  }
  // A run stopped mid-pass may leave a document open: the log says where it stopped.
  if (Parado() && !ultimo.empty()) {
    // After a stop the outer loop has already incremented passe, so it is the stopped pass counted
    // from 1: a stop in the second of 5 passes leaves 1 + 1 = 2 and logs "no passe 2 de 5".
    std::string linha(PageLogic::kInterrompida);
    linha.append(" no passe ").append(std::to_string(passe));
    linha.append(" de ").append(std::to_string(total));
    linha.append(", após ").append(ultimo);
    Log(linha);
  }
  Acaba();
  executando_ = false;
}

}  // namespace nimbral
