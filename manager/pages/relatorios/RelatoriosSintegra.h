// The logic of the Sintegra page: the company data and the chosen record types kept in SARVO.INI
// ([Sintegra], with [ECF] UF), the destination folder of [Sistema] Path, and the file's viewing.
// Texts are cp1252, as the file and the library hold them; the page shows them through DeCp1252.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

// One text of the page: its key, the longest text kept, and its edit.
struct CampoSintegra {
  const char* secao;
  const char* chave;
  int maximo;
  const char* nome;
  const char* rotulo;
};

class RelatoriosSintegra : public PageLogic {
 public:
  // The ten company texts in the order the library takes them, then UF.
  static constexpr std::size_t kEmpresa = 10;
  static const std::array<CampoSintegra, kEmpresa + 1>& Campos();

  // The optional record types, in the order of their flags in the file.
  enum Tipo { Tipo60I, Tipo60D, Tipo60R };

  struct Dados {
    std::array<Texto1252, kEmpresa + 1> textos;
    std::array<bool, 3> tipos{};
  };

  // Fills dados from the file: [Sintegra] only when that section exists, UF only when [ECF]
  // exists; every text is set (empty where nothing was read), trimmed and cut to its length; a
  // type whose flag starts with "1" is ticked, and no type is ever cleared here.
  static void LeConfiguracaoSintegra(Dados& dados);
  // Writes the ten company texts, the three flags ("1" or empty) and UF as they are.
  static void GravaConfiguracaoSintegra(const Dados& dados);
  // The library's record-type flags: 4 for 60D, 8 for 60I, 16 for 60R.
  static int Flags(const Dados& dados);

  // "Sintegra.txt" in the [Sistema] Path folder (default "c:\"), as the file names it.
  static Texto1252 Pasta();
  static Texto1252 Destino();

  // Gerar up to the library's call: the destination folder made sure of (asked for when
  // missing), then the data saved. The destination file; nothing when the folder was refused or
  // could not be created (nothing saved then).
  static std::optional<Texto1252> PreparaGeracao(const Dados& dados);

  // Gerar: PreparaGeracao, then the start line, andamento(true), the library's file of the month
  // (mes 1 to 12, ano) into the destination, its closing line and the same text in a box,
  // andamento(false). True when the file was made.
  bool Gera(const Dados& dados, int mes, int ano, const std::function<void(bool)>& andamento);

  // Visualizar arquivo: the destination file handed to abre (the desktop's open action, the
  // file's path); a false answer shows "Não foi possível abrir o arquivo".
  static void Visualiza(const std::function<bool(const std::string&)>& abre);
};

}  // namespace nimbral
