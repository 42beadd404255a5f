/*
 * Runs one command: finds its table row by the normalised name, prepares the arguments, calls the
 * row's adapter and logs the outcome. One Argumentos object carries the data through: Prepara
 * fills its inputs and reply buffers, the adapter works on it, and Relatorio turns its replies
 * into text in the form the row's Relato selects. Too few parameters or text that is no integer
 * leave as ErroExecucao, while an unknown, unfilled or unavailable command returns false.
 */
#include "manager/sequences/TrataComando.h"

#include <algorithm>
#include <string>

#include "manager/calls/Auxiliar.h"
#include "manager/sequences/TabelaComandos.h"
#include "manager/window/Janela.h"

namespace nimbral {

namespace {

void Log(const std::string& linha) {
  frmQuadrel().AdicionaRetorno(linha);
}

// How many parameters the row needs: the positions it reads and the names its report shows.
std::size_t ParametrosNecessarios(const LinhaComando& linha) {
  // The highest position counts, not how many are read: a row that reads only parameter 3 needs
  // three parameters.
  std::size_t necessarios = 0;
  for (const Posicao& p : linha.lidas)
    necessarios = std::max<std::size_t>(necessarios, p.parametro);
  for (const Resposta& r : linha.respostas) {
    if (r.tipo == Resposta::InteiroDe1) necessarios = std::max<std::size_t>(necessarios, 1);
  }
  // Relatorio indexes Parametros[0] or Parametros[1] directly for these reports, so the parameters
  // must be required here.
  if (linha.relato == Relato::Retornou) necessarios = std::max<std::size_t>(necessarios, 1);
  if (linha.relato == Relato::Gerado) necessarios = std::max<std::size_t>(necessarios, 2);
  return necessarios;
}

// Inputs follow the order of lidas, not of the command's parameters: with lidas {N(3), T(1)},
// entradas[0] holds the third parameter's integer and entradas[1] the first one's text.
Argumentos Prepara(const LinhaComando& linha, const TComando& comando) {
  if (comando.Parametros.size() < ParametrosNecessarios(linha)) {
    throw ErroExecucao("O comando " + comando.Nome + " tem menos parâmetros do que precisa (" +
                       std::to_string(ParametrosNecessarios(linha)) + ").");
  }
  Argumentos a;
  for (const Posicao& p : linha.lidas) {
    const TParametro& parametro = *comando.Parametros[p.parametro - 1];
    Argumentos::Valor valor;
    if (p.como == Posicao::Texto) valor.texto = Texto1252::DeUtf8(parametro.ValorTexto);
    if (p.como == Posicao::Inteiro) valor.inteiro = parametro.ValorInteiro;
    if (p.como == Posicao::TextoComoInteiro) {
      if (!EhInteiro(parametro.ValorTexto)) {
        throw ErroExecucao("'" + parametro.ValorTexto + "' não é um número inteiro válido.");
      }
      valor.inteiro = static_cast<int32_t>(std::stol(parametro.ValorTexto));
    }
    a.entradas.push_back(std::move(valor));
  }
  for (const Resposta& r : linha.respostas) {
    Argumentos::Valor valor;
    // A size of -1 leaves the text empty; 20 gives 20 blanks.
    if (r.tamanho >= 0) valor.texto = Texto1252::Brancos(r.tamanho);
    if (r.tipo == Resposta::InteiroDe1) valor.inteiro = comando.Parametros[0]->ValorInteiro;
    // Eco relies on the inputs being filled already, and its row must read at least one position
    // or at throws.
    if (r.tipo == Resposta::Eco) valor.texto = a.entradas.at(0).texto;
    a.respostas.push_back(std::move(valor));
  }
  return a;
}

// A reply as reported: the answer up to its terminating zero, or the integer in decimal.
std::string Mostra(const Resposta& r, const Argumentos::Valor& valor) {
  if (r.tipo == Resposta::Inteiro || r.tipo == Resposta::InteiroDe1) {
    return std::to_string(valor.inteiro);
  }
  // Without a zero byte, find gives npos and substr keeps the whole text.
  const std::string& bytes = valor.texto.Bytes();
  return Texto1252::DeBytes(bytes.substr(0, bytes.find('\0'))).Utf8();
}

std::string Relatorio(const LinhaComando& linha, const TComando& comando, const Argumentos& a) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < linha.respostas.size(); ++i) {
    r.push_back(Mostra(linha.respostas[i], a.respostas[i]));
  }
  switch (linha.relato) {
    case Relato::Nada:
      return "";
    case Relato::R: {
      std::string texto = " Retorno: ";
      for (std::size_t i = 0; i < r.size(); ++i) texto += (i ? " - " : "") + r[i];
      return texto;
    }
    case Relato::Resultado:
      return " Resultado: " + r.at(0);
    case Relato::Retornou:
      return " Retornou:" + comando.Parametros[0]->Nome + ": " + r.at(0);
    case Relato::Impr:
      return " Arquivo \"impr.txt\" criado!";
    case Relato::Retorno:
      return " Arquivo \"RETORNO.txt\" criado!";
    case Relato::Gerado:
      return " Arquivo \"" + comando.Parametros[1]->ValorTexto + "\" gerado!";
    case Relato::CNI:
      return " CNI: " + r.at(0);
    case Relato::PAF:
      return "CNPJ=" + r.at(0) + " Data=" + r.at(1) + " Hora=" + r.at(2) + " NumSerie=" + r.at(3) +
             " NumECF=" + r.at(4) + " GrandeTotal=" + r.at(5);
  }
  return "";
}

}  // namespace

bool ParametrosPreenchidos(const TComando& comando) {
  // NumParametros drives the loop, so a count larger than the list means unfilled, and a count of
  // zero means filled.
  for (int32_t i = 0; i < comando.NumParametros; ++i) {
    if (static_cast<std::size_t>(i) >= comando.Parametros.size()) return false;
    if (!comando.Parametros[i]->Preenchido) return false;
  }
  return true;
}

bool TrataComando(const TComando& comando) {
  Log("-> Executando " + comando.Nome);
  const LinhaComando* linha = ProcuraComando(ChaveComando(comando.Nome));
  if (!linha) return false;
  // This test precedes Prepara, so a checked command whose count exceeds its list is logged and
  // returns false instead of throwing, which would end the run in Executa.
  if (linha->checado && !ParametrosPreenchidos(comando)) {
    Log("<- " + MsgFalha + " Parametro não preenchido");
    return false;
  }
  // Arguments are prepared before availability is tested, so bad parameters throw even when the
  // row has no adapter.
  Argumentos a = Prepara(*linha, comando);
  if (!linha->Disponivel()) {
    Log("<- " + MsgFalha + " Comando não disponível nesta versão");
    return false;
  }
  const bool sucesso = VerificaRetorno(linha->chama(a));
  // The report is built only on success, from the replies as they stand after the adapter's call.
  Log(sucesso ? "<- " + MsgSucesso + Relatorio(*linha, comando, a) : "<- " + MsgFalha);
  return sucesso;
}

}  // namespace nimbral
