#include "manager/calls/Construtores.h"

#include <string_view>
#include <vector>

#include "manager/calls/Chamada.h"
#include "manager/calls/LogDLL.h"
#include "sarvo.h"

namespace nimbral {

namespace {

// VerificaRetorno's "Parâmetro inválido": a value a builder refuses to place in a command.
constexpr int32_t kParametroInvalido = -2;

bool EhLetraOuDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool SoContem(const std::string& valor, std::string_view outros, bool letras) {
  for (char c : valor) {
    bool digito = c >= '0' && c <= '9';
    if (!(letras ? EhLetraOuDigito(c) : digito) && outros.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

std::string EscapaAspas(const std::string& valor) {
  std::string texto;
  for (char c : valor) {
    if (c == '"') {
      texto += "\\x22";
    } else {
      texto += c;
    }
  }
  return texto;
}

enum class Forma { Nua, Aspas, Cerquilha };

// The parameter text as sent, and as logged (a masked piece differs).
class Parametros {
 public:
  // Appends antes + name=value + depois.
  Parametros& Peca(std::string_view nome, const std::string& valor, Forma forma,
                   std::string_view antes = " ", std::string_view depois = "",
                   bool mascarada = false) {
    std::string texto;
    switch (forma) {
      case Forma::Nua:
        valido_ = valido_ && SoContem(valor, ",.", true);
        texto = valor;
        break;
      case Forma::Aspas:
        texto = "\"" + EscapaAspas(valor) + "\"";
        break;
      case Forma::Cerquilha:
        valido_ = valido_ && SoContem(valor, "/:", false);
        texto = "#" + valor + "#";
        break;
    }
    std::string comeco = std::string(antes) + std::string(nome) + "=";
    enviado_ += comeco + texto + std::string(depois);
    logado_ += comeco + (mascarada ? std::string("****") : texto) + std::string(depois);
    return *this;
  }
  // The piece only when its value is not empty.
  Parametros& Opcional(std::string_view nome, const std::string& valor, Forma forma,
                       std::string_view antes = " ", std::string_view depois = "") {
    if (!valor.empty()) Peca(nome, valor, forma, antes, depois);
    return *this;
  }
  Parametros& Literal(std::string_view texto) {
    enviado_ += texto;
    logado_ += texto;
    return *this;
  }

  bool Valido() const { return valido_; }
  const std::string& Enviado() const { return enviado_; }
  const std::string& Logado() const { return logado_; }

 private:
  std::string enviado_, logado_;
  bool valido_ = true;
};

int32_t ExecutaComando(const std::string& comando, const std::string& parametros) {
  auto funcao = Resolve<decltype(&::Sarvo_ExecutaComando)>("Sarvo_ExecutaComando");
  return funcao(comando.c_str(), parametros.c_str());
}

// Fills resposta (first set to tamanho blanks) and trims it.
int32_t ExecutaLeitura(const std::string& comando, const std::string& parametros,
                       std::string& resposta, int tamanho) {
  auto funcao = Resolve<decltype(&::Sarvo_ExecutaLeitura)>("Sarvo_ExecutaLeitura");
  std::vector<char> buffer = PreparaSaida(resposta, tamanho);
  int32_t resultado = funcao(comando.c_str(), parametros.c_str(), buffer.data());
  RecolheSaida(buffer, resposta);
  resposta = AparaDireita(resposta);
  return resultado;
}

int32_t EnviaLogado(const std::string& comando, const Parametros& parametros) {
  if (!parametros.Valido()) return kParametroInvalido;
  int32_t resultado = ExecutaComando(comando, parametros.Enviado());
  MontaRegistro registro("Sarvo_ExecutaComando", false);
  registro.Entrada(comando);
  registro.Entrada(parametros.Logado());
  LogDLL(registro.Chamada(), "", resultado);
  return resultado;
}

int32_t LeLogado(const std::string& comando, const Parametros& parametros, std::string& resposta) {
  if (!parametros.Valido()) return kParametroInvalido;
  int32_t resultado = ExecutaLeitura(comando, parametros.Enviado(), resposta, 2048);
  MontaRegistro registro("Sarvo_ExecutaLeitura", false);
  registro.Entrada(comando);
  registro.Entrada(parametros.Logado());
  registro.SaidaTexto(S("Retorno"), resposta);
  LogDLL(registro.Chamada(), registro.Dados(), resultado);
  return resultado;
}

Parametros CodigoENome(std::string_view campoCodigo, const std::string& cod,
                       std::string_view campoNome, const std::string& nome) {
  Parametros p;
  p.Opcional(campoCodigo, cod, Forma::Nua).Opcional(campoNome, nome, Forma::Aspas);
  return p;
}

}  // namespace

int32_t ECF_ExecutaComando(const std::string& comando, const std::string& parametros) {
  return ExecutaComando(comando, parametros);
}

int32_t ECF_ExecutaLeitura(const std::string& comando, const std::string& parametros,
                           std::string& resposta) {
  return ExecutaLeitura(comando, parametros, resposta, 4096);
}

int32_t ECF_IniciaFitaDetalhe(const std::string& numSerie, const std::string& cnpj,
                              const std::string& inscricaoEstadual,
                              const std::string& inscricaoMunicipal, const std::string& senha) {
  Parametros p;
  p.Opcional("NumSerie", numSerie, Forma::Aspas, "", " ")
      .Opcional("CNPJ", cnpj, Forma::Aspas, "", " ")
      .Opcional("InscricaoEstadual", inscricaoEstadual, Forma::Aspas, "", " ")
      .Opcional("InscricaoMunicipal", inscricaoMunicipal, Forma::Aspas, "", " ")
      .Opcional("Senha", senha, Forma::Nua, "", "");
  if (!p.Valido()) return kParametroInvalido;
  return ExecutaComando("IniciaFitaDetalhe", p.Enviado());
}

int32_t ECF_EmiteLeituraFitaDetalhe(const std::string& inicio, const std::string& fim,
                                    int32_t modo) {
  Parametros p;
  if (modo == 0) {
    p.Literal("COOInicial=0");
  } else if (modo == 1) {
    p.Literal("Destino=\"i\"")
        .Opcional("DataInicial", inicio, Forma::Cerquilha)
        .Opcional("DataFinal", fim, Forma::Cerquilha);
  } else {
    p.Literal("Destino=\"i\"")
        .Opcional("COOInicial", inicio, Forma::Nua)
        .Opcional("COOFinal", fim, Forma::Nua);
  }
  return EnviaLogado("EmiteLeituraFitaDetalhe", p);
}

int32_t ECF_DefineNaoFiscal(const std::string& cod, const std::string& nome,
                            const std::string& descricao, const std::string& tipo) {
  Parametros p = CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome);
  p.Opcional("DescricaoNaoFiscal", descricao, Forma::Aspas);
  if (!tipo.empty()) p.Literal(tipo == "Entrada" ? " TipoNaoFiscal=Yes" : " TipoNaoFiscal=No");
  return EnviaLogado("DefineNaoFiscal", p);
}

int32_t ECF_ExcluiNaoFiscal(const std::string& cod, const std::string& nome) {
  return EnviaLogado("ExcluiNaoFiscal", CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome));
}

int32_t ECF_LeNaoFiscal(const std::string& cod, const std::string& nome, std::string& resposta) {
  return LeLogado("LeNaoFiscal", CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome), resposta);
}

int32_t ECF_ExcluiGerencial(const std::string& cod, const std::string& nome) {
  return EnviaLogado("ExcluiGerencial", CodigoENome("CodGerencial", cod, "NomeGerencial", nome));
}

int32_t ECF_LeDepartamento(const std::string& cod, const std::string& nome, std::string& resposta) {
  return LeLogado("LeDepartamento", CodigoENome("CodDepartamento", cod, "NomeDepartamento", nome),
                  resposta);
}

int32_t ECF_ExcluiDepartamento(const std::string& cod, const std::string& nome) {
  return EnviaLogado("ExcluiDepartamento",
                     CodigoENome("CodDepartamento", cod, "NomeDepartamento", nome));
}

int32_t ECF_DefineMeioPagamento(const std::string& cod, const std::string& descricao,
                                const std::string& nome, const std::string& permiteVinculado) {
  Parametros p;
  p.Opcional("CodMeioPagamentoProgram", cod, Forma::Nua)
      .Opcional("DescricaoMeioPagamento", descricao, Forma::Aspas)
      .Opcional("NomeMeioPagamento", nome, Forma::Aspas)
      .Opcional("PermiteVinculado", permiteVinculado, Forma::Nua);
  return EnviaLogado("DefineMeioPagamento", p);
}

int32_t ECF_ExcluiMeioPagamento(const std::string& cod, const std::string& nome) {
  return EnviaLogado("ExcluiMeioPagamento",
                     CodigoENome("CodMeioPagamentoProgram", cod, "NomeMeioPagamento", nome));
}

int32_t ECF_DefineAliquota(const std::string& cod, const std::string& percentual,
                           const std::string& descricao, const std::string& tipo) {
  Parametros p;
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua)
      .Opcional("DescricaoAliquota", descricao, Forma::Aspas);
  if (!tipo.empty()) p.Literal(tipo == "ICMS" ? " AliquotaICMS=Yes" : " AliquotaICMS=No");
  return EnviaLogado("DefineAliquota", p);
}

int32_t ECF_ExcluiAliquota(const std::string& cod, const std::string& percentual) {
  Parametros p;
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua);
  return EnviaLogado("ExcluiAliquota", p);
}

int32_t ECF_LeAliquota(const std::string& cod, const std::string& percentual,
                       std::string& resposta) {
  Parametros p;
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua);
  return LeLogado("LeAliquota", p, resposta);
}

int32_t ECF_ProgramaRelogio(const std::string& data, const std::string& hora) {
  Parametros p;
  p.Opcional("Data", data, Forma::Cerquilha).Opcional("Hora", hora, Forma::Cerquilha);
  return EnviaLogado("ProgramaRelogio", p);
}

int32_t ECF_DefineDadosCabecalho(const std::string& texto, const std::string& loja,
                                 const std::string& ecf, const std::string& alturaLogotipo,
                                 const std::string& larguraLogotipo, const std::string& logotipo) {
  Parametros p;
  p.Peca("Loja", loja, Forma::Nua, "")
      .Peca("ECF", ecf, Forma::Nua)
      .Peca("TextoCabecalho", texto, Forma::Aspas)
      .Opcional("AlturaLogotipo", alturaLogotipo, Forma::Nua)
      .Opcional("LarguraLogotipo", larguraLogotipo, Forma::Nua)
      .Opcional("Logotipo", logotipo, Forma::Nua);
  return EnviaLogado("DefineDadosCabecalho", p);
}

int32_t ECF_DefineProprietario(const std::string& cnpj, const std::string& inscricaoEstadual,
                               const std::string& inscricaoMunicipal, const std::string& senha) {
  Parametros p;
  p.Peca("CNPJ", cnpj, Forma::Aspas, "")
      .Peca("InscricaoEstadual", inscricaoEstadual, Forma::Aspas)
      .Peca("Senha", senha, Forma::Nua, " ", "", true)
      .Opcional("InscricaoMunicipal", inscricaoMunicipal, Forma::Aspas);
  return EnviaLogado("DefineProprietario", p);
}

}  // namespace nimbral
