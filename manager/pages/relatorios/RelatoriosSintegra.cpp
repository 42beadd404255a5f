/*
 * Keeps the Sintegra page's data in the ini file and runs the library call that turns it into
 * Sintegra.txt. Campos() ties the parts together: a field's position there is also its index in
 * dados.textos, so reading, writing and the argument list of the call depend on one order. Gera
 * goes through PreparaGeracao, which settles the folder and saves the data, then makes the file on
 * a worker. Visualiza works the path out again from the ini instead of remembering the last run.
 */
#include "manager/pages/relatorios/RelatoriosSintegra.h"

#include <string_view>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/ecf/Configuracoes.h"
#include "manager/pages/kit/SegundoPlano.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace nimbral {

namespace {

constexpr std::string_view kSintegra = "Sintegra";
constexpr std::string_view kEcf = "ECF";
// Indexed by the same number as dados.tipos, so the order has to stay that of the enum Tipo: 60I,
// 60D, 60R.
constexpr std::array<const char*, 3> kFlags = {"Flag60I", "Flag60D", "Flag60R"};

// The file in the folder, joined by the separator the folder already uses ("c:\\" stays
// backslashed, a Linux path slashed), never doubled.
Texto1252 ArquivoSintegra(const Texto1252& pasta) {
  std::string caminho = pasta.Bytes();
  // A slash is chosen just for a path that has slashes and no backslash; a mixed path, or one with
  // neither, gets a backslash.
  const char separador =
      caminho.find('\\') == std::string::npos && caminho.find('/') != std::string::npos ? '/'
                                                                                        : '\\';
  while (!caminho.empty() && (caminho.back() == '\\' || caminho.back() == '/')) caminho.pop_back();
  // An empty folder gives the bare file name. A folder made of separators alone is also empty by
  // now but still means the root, so "/" goes on to the next line and becomes "/Sintegra.txt".
  if (caminho.empty() && pasta.Vazio()) return Texto1252::DeBytes("Sintegra.txt");
  return Texto1252::DeBytes(caminho + separador + "Sintegra.txt");
}

}  // namespace

// Built once, on the first call. Moving a row changes which text goes into which argument in Gera,
// and UF has to stay last, after the ten the library takes.
const std::array<CampoSintegra, RelatoriosSintegra::kEmpresa + 1>& RelatoriosSintegra::Campos() {
  static const std::array<CampoSintegra, kEmpresa + 1> campos = {{
      {"Sintegra", "RazaoSocial", 35, "edtRazaoSocial", "Razão Social:"},
      {"Sintegra", "Endereco", 34, "edtEndereco", "Endereço:"},
      {"Sintegra", "Numero", 5, "edtNumero", "Número:"},
      {"Sintegra", "Complemento", 22, "edtComplemento", "Complemento:"},
      {"Sintegra", "Bairro", 15, "edtBairro", "Bairro:"},
      {"Sintegra", "Cidade", 30, "edtCidade", "Cidade:"},
      {"Sintegra", "CEP", 8, "edtCep", "Cep:"},
      {"Sintegra", "Telefone", 12, "edtTelefone", "Telefone:"},
      {"Sintegra", "FAX", 10, "edtFax", "Fax:"},
      {"Sintegra", "Contato", 18, "edtContato", "Contato:"},
      {"ECF", "UF", 2, "edtUF", "UF:"},
  }};
  return campos;
}

void RelatoriosSintegra::LeConfiguracaoSintegra(Dados& dados) {
  const platform::IniFile ini(Configuracoes::Arquivo());
  const bool temSintegra = ini.SectionExists(kSintegra);
  const bool temEcf = ini.SectionExists(kEcf);
  for (std::size_t i = 0; i < Campos().size(); ++i) {
    const CampoSintegra& campo = Campos()[i];
    const bool le = campo.secao == kSintegra ? temSintegra : temEcf;
    const std::string lido = le ? ini.ReadString(campo.secao, campo.chave, "") : std::string();
    // Trimmed before the cut, so leading blanks don't use up the length. The cut counts bytes,
    // which in cp1252 are characters: a CEP of "01310-100" is kept as "01310-10".
    dados.textos[i] = Texto1252::DeBytes(sarvo::Apara(lido).substr(0, std::size_t(campo.maximo)));
  }
  if (!temSintegra) return;
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    if (sarvo::Apara(ini.ReadString(kSintegra, kFlags[i], "")).starts_with('1'))
      dados.tipos[i] = true;
  }
}

void RelatoriosSintegra::GravaConfiguracaoSintegra(const Dados& dados) {
  platform::IniFile ini(Configuracoes::Arquivo());
  for (std::size_t i = 0; i < Campos().size(); ++i) {
    ini.WriteString(Campos()[i].secao, Campos()[i].chave, dados.textos[i].Bytes());
  }
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    // An empty value is enough for "not ticked", since the reading looks for a leading "1".
    ini.WriteString(kSintegra, kFlags[i], dados.tipos[i] ? "1" : "");
  }
}

int RelatoriosSintegra::Flags(const Dados& dados) {
  // Each type has its own bit, so the sum works as an OR: 60I and 60R ticked give 8 + 16 = 24. The
  // bits don't follow the order of the enum.
  return (dados.tipos[Tipo60D] ? 4 : 0) + (dados.tipos[Tipo60I] ? 8 : 0) +
         (dados.tipos[Tipo60R] ? 16 : 0);
}

Texto1252 RelatoriosSintegra::Pasta() {
  const platform::IniFile ini(Configuracoes::Arquivo());
  return Texto1252::DeBytes(ini.ReadString("Sistema", "Path", "c:\\"));
}

Texto1252 RelatoriosSintegra::Destino() {
  return ArquivoSintegra(Pasta());
}

std::optional<Texto1252> RelatoriosSintegra::PreparaGeracao(const Dados& dados) {
  // Read once, so the folder that is checked is also the one the file name is built from.
  const Texto1252 pasta = Pasta();
  if (!PastaDestinoPronta(pasta)) return {};
  GravaConfiguracaoSintegra(dados);
  return ArquivoSintegra(pasta);
}

bool RelatoriosSintegra::Gera(const Dados& dados, int mes, int ano,
                              const std::function<void(bool)>& andamento) {
  // The start text is empty because the start line is logged inside, after the folder is settled;
  // a refused folder ends the run without it.
  return Operacao(
      "",
      [&] {
        std::optional<Texto1252> destino = PreparaGeracao(dados);
        // Leaves before andamento(true), so there is no animation to end here.
        if (!destino) return false;
        Log("-> Gerando Relatório Sintegra");
        andamento(true);
        const auto& t = dados.textos;
        const int flags = Flags(dados);
        // Plain numbers without padding: March is passed as "3".
        const Texto1252 textoMes = Texto1252::DeUtf8(std::to_string(mes)),
                        textoAno = Texto1252::DeUtf8(std::to_string(ano));
        // A month's file takes minutes: the call runs on a worker, the page's dots move.
        const bool gerado = Verifica(ChamadaEmSegundoPlano([&] {
          // The ten company texts go in table order; t[10], the UF, is not an argument. The
          // captured locals outlive the call because its result is waited for here.
          return ECF_RelatorioSintegraMFD(flags, *destino, textoMes, textoAno, t[0], t[1], t[2],
                                          t[3], t[4], t[5], t[6], t[7], t[8], t[9]);
        }));
        // Asked before the result is reported, so a stopped run shows neither the success nor the
        // failure box and counts as not made, whatever the library answered.
        if (Parado()) {
          ArquivoDaParada(gerado, platform::NativePath(destino->Bytes()));
          Log(kInterrompida);
          andamento(false);
          return false;
        }
        const std::string& texto = gerado ? MsgSucesso : MsgFalha;
        Log("<- " + texto);
        Informa(texto);
        andamento(false);
        return gerado;
      },
      Fechamento::Nenhum);
}

void RelatoriosSintegra::Visualiza(const std::function<bool(const std::string&)>& abre) {
  if (!abre(platform::NativePath(Destino().Bytes())))
    Avisa("Não foi possível abrir o arquivo", "Erro");
}

}  // namespace nimbral
