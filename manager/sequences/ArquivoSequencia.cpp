/*
 * Converts commands to lines of a sequence file and back, and works out the names and folder of
 * those files. Writing and reading share the same markers for unfilled inputs and for outputs, so
 * both sides must change together. The lines pass through as strings; file contents are neither
 * read nor written here.
 */
#include "manager/sequences/ArquivoSequencia.h"

#include <algorithm>
#include <filesystem>

#include "manager/pages/grades/Respostas.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

// A password is saved as not filled in, so the sequence asks for it again before it runs.
std::string Valor(const TParametro& p) {
  if (p.Preenchido && !(p.Entrada && p.EhSenha()))
    return p.EhTexto() ? p.ValorTexto : std::to_string(p.ValorInteiro);
  return p.Entrada ? kNaoPreenchido : kVariavelRetorno;
}

}  // namespace

std::string LinhaSequencia(const TComando& comando) {
  std::string linha = comando.Nome + "(";
  // The count is clamped to the parameters really held, and a negative one becomes 0. The clamped
  // n is also the number written at the end, so it matches the triples in the line.
  const std::size_t n =
      std::min<std::size_t>(std::max(comando.NumParametros, 0), comando.Parametros.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TParametro& p = *comando.Parametros[i];
    linha += p.Nome + ":" + p.TipoMinusculo() + ":" + Valor(p) + ";";
  }
  return linha + ");" + std::to_string(n);
}

std::unique_ptr<TComando> LeLinhaSequencia(const std::string& linha) {
  const std::vector<std::string> tokens = Separa(linha, kSeparadores);
  if (tokens.empty()) throw ErroLinha("linha vazia");
  auto comando = std::make_unique<TComando>();
  comando->Nome = tokens.front();
  comando->NumParametros = InteiroDoToken(tokens.back());
  const int32_t n = std::max(comando->NumParametros, 0);
  // A line splits into the name, three tokens per parameter and the count, so two parameters need
  // 3 * 2 + 2 = 8 tokens. The test must come before the loop, which indexes without further
  // checks.
  if (tokens.size() < 3 * static_cast<std::size_t>(n) + 2) {
    throw ErroLinha("a linha tem menos parâmetros do que o número indica: " + linha);
  }
  for (int32_t k = 0; k < n; ++k) {
    auto p = std::make_unique<TParametro>();
    p->Nome = tokens[1 + 3 * k];
    p->Tipo = tokens[2 + 3 * k];
    const std::string& valor = tokens[3 + 3 * k];
    // The trimmed copy serves to recognise the markers; a text parameter keeps the token with its
    // blanks.
    const std::string marca = SemBrancosNasPontas(valor);
    if (marca == kVariavelRetorno) {
      p->Entrada = false;
    } else if (marca != kNaoPreenchido) {
      p->Preenchido = true;
      if (p->EhTexto()) {
        p->ValorTexto = valor;
      } else {
        p->ValorInteiro = InteiroDoToken(valor);
      }
    }
    comando->Parametros.push_back(std::move(p));
  }
  return comando;
}

bool NomeSequenciaValido(const std::string& nome) {
  if (nome.find_first_of("/\\") != std::string::npos) return false;
  if (nome.find("..") != std::string::npos) return false;
  return std::none_of(nome.begin(), nome.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

std::string NomeArquivoSequencia(const std::string& nome) {
  if (nome.size() >= 4 && nome.compare(nome.size() - 4, 4, ".seq") == 0) return nome;
  return nome + ".seq";
}

std::string PastaSequencias(const std::string& pastaPrograma) {
  // No separator is added between the two, so pastaPrograma must already end in one.
  return pastaPrograma + "Sequencias/";
}

std::vector<std::string> ListaSequencias(const std::string& pastaPrograma) {
  std::vector<std::string> nomes;
  std::error_code erro;
  const std::string pasta =
      platform::NativePath(platform::Utf8ToCp1252(PastaSequencias(pastaPrograma)));
  // With the error_code overload, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entrada : std::filesystem::directory_iterator(pasta, erro)) {
    if (!entrada.is_regular_file(erro)) continue;
    std::string nome = entrada.path().filename().string();
    // Keeps the unsigned size() - 4 below from wrapping round on a shorter name.
    if (nome.size() < 4) continue;
    if (Minusculas(nome.substr(nome.size() - 4)) == ".seq") nomes.push_back(std::move(nome));
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

}  // namespace nimbral
