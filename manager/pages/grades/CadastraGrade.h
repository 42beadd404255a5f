// The write-back of a registration page: what differs between its grid and the last capture,
// one define or delete command per changed row. The plan is a pure function of the grid, the
// captured records and the page's table row; running it sends each command, then writes its
// line, then its error line when it failed, and goes on with the next row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manager/pages/grades/Grade.h"

namespace nimbral {

// A captured record as the write-back compares it: its code, its fields by grid column (column
// 0 unused) and the value that names it in a deletion.
struct RegistroCapturado {
  int codigo = 0;
  std::vector<std::string> campos;
  std::string chave;
};

// One page's row of the write-back table.
struct TabelaCadastro {
  int primeiraLinha = 1;
  std::vector<int> colunasComparadas;  // compared with the record's fields of the same column
  std::string assunto;                 // "Alíquota "
  std::string linhaInicial;
  std::string linhaFinal;
  bool recusaZero = false;  // a new row whose key cell is "00,00" is not sent
  // The define command's arguments from a row's cells (column 0 the code), and the commands.
  std::function<std::vector<std::string>(const std::vector<std::string>& celulas)> argumentosDefine;
  std::function<int32_t(const std::vector<std::string>& argumentos)> define;
  std::function<int32_t(const std::vector<std::string>& argumentos)> exclui;  // (code, key)
  // The key as compared (a percent "7,50" and "07,50" are one value); nullptr compares as written.
  std::string (*normalizaChave)(const std::string&) = nullptr;
};

// The key cell is column 1 on every page.
inline constexpr int kColunaChave = 1;

struct PassoCadastro {
  enum class Tipo { Define, Exclui, SoLinha };
  Tipo tipo = Tipo::SoLinha;
  std::vector<std::string> argumentos;  // UTF-8, in the command's order
  std::string linha;
};

struct PlanoCadastro {
  std::vector<PassoCadastro> passos;  // between the table's start and closing lines
};

PlanoCadastro PlanejaCadastro(const Grade& grade, const std::vector<RegistroCapturado>& capturados,
                              const TabelaCadastro& tabela);

// Start line, each step (command, line, VerificaRetorno), closing line.
void ExecutaCadastro(const PlanoCadastro& plano, const TabelaCadastro& tabela);

// The five pages' rows.
const TabelaCadastro& CadastroAliquotas();
const TabelaCadastro& CadastroMeiosPagto();
const TabelaCadastro& CadastroRelatoriosGerenciais();
const TabelaCadastro& CadastroDepartamentos();
const TabelaCadastro& CadastroTotalizadoresNF();

}  // namespace nimbral
