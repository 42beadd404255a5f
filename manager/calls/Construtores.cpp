/*
 * Turns caller values into the parameter text of a named printer command and sends it. A builder
 * collects pieces in a Parametros, which checks or escapes each value by its Forma and keeps two
 * parallel texts, one to send and one to log. The finished object goes to EnviaLogado for commands
 * or LeLogado for reads; both first turn a refused piece into -2, and otherwise call the library
 * and then write the record. ECF_IniciaFitaDetalhe makes the same check itself but writes no
 * record, and the two raw wrappers skip Parametros altogether.
 */
#include "manager/calls/Construtores.h"

#include <string_view>
#include <vector>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/Chamada.h"
#include "manager/calls/LogDLL.h"
#include "sarvo.h"

namespace nimbral {

namespace {

// VerificaRetorno's "Parâmetro inválido": a value a builder refuses to place in a command.
constexpr int32_t kParametroInvalido = -2;

// Plain ASCII ranges, independent of the locale: an accented letter does not count as a letter
// here, so a bare value holding one is refused.
bool EhLetraOuDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when each character is a digit, a letter if letras is set, or one of outros. An empty value
// passes, so a required piece may go out as "Loja=".
bool SoContem(const std::string& valor, std::string_view outros, bool letras) {
  for (char c : valor) {
    bool digito = c >= '0' && c <= '9';
    if (!(letras ? EhLetraOuDigito(c) : digito) && outros.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Each quote grows from one character to four: Bar "Sol" becomes Bar \x22Sol\x22, and the value
// cannot close its own quotes.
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

// Palavra: a bare word (a password) may hold any printable character but the blank that ends it,
// the quote or '#' that would open another form, and the frame's braces and ';'.
enum class Forma { Nua, Palavra, Aspas, Cerquilha };

bool PalavraValida(const std::string& valor) {
  for (unsigned char c : valor) {
    // What passes is 0x21 to 0x7E less the five listed characters; control characters, the blank,
    // DEL and accented letters are all refused.
    if (c <= ' ' || c >= 0x7F ||
        std::string_view("\"#{};").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// What a refused piece accepts, for VerificaRetorno's line.
std::string OQueAceita(Forma forma) {
  switch (forma) {
    case Forma::Nua:
      return "aceita só letras, dígitos, ',' e '.'";
    case Forma::Palavra:
      return "aceita letras, dígitos e sinais, sem espaços, aspas, '#', '{', '}' ou ';'";
    case Forma::Cerquilha:
      return "aceita só dígitos, '/' e ':'";
    case Forma::Aspas:
      // Quoted values are escaped rather than refused, so they need no explanation.
      break;
  }
  return "";
}

// The parameter text as sent, and as logged (a masked piece differs).
class Parametros {
 public:
  // Appends antes + name=value + depois.
  Parametros& Peca(std::string_view nome, const Texto1252& argumento, Forma forma,
                   std::string_view antes = " ", std::string_view depois = "",
                   bool mascarada = false) {
    const std::string& valor = argumento.Bytes();
    std::string texto;
    // Stays true for the quoted form, which has no check.
    bool aceito = true;
    switch (forma) {
      case Forma::Nua:
        aceito = SoContem(valor, ",.", true);
        texto = valor;
        break;
      case Forma::Palavra:
        aceito = PalavraValida(valor);
        texto = valor;
        break;
      case Forma::Aspas:
        texto = "\"" + EscapaAspas(valor) + "\"";
        break;
      case Forma::Cerquilha:
        aceito = SoContem(valor, "/:", false);
        texto = "#" + valor + "#";
        break;
    }
    // Only the first refusal is kept, so a later one does not replace the message. The chain
    // carries on regardless, which lets builders check once at the end.
    if (!aceito && valido_) {
      valido_ = false;
      // Names the piece and its accepted characters but not the value, so a refused password is
      // not repeated in the message.
      recusa_ = "\"" + std::string(nome) + "\" " + OQueAceita(forma);
    }
    // The value "1" for ECF gives " ECF=1" with the default separators; the first piece of a text
    // passes an empty antes to avoid the leading blank.
    std::string comeco = std::string(antes) + std::string(nome) + "=";
    enviado_ += comeco + texto + std::string(depois);
    // The mask replaces the whole formatted value and has a fixed length, so the log does not show
    // how long the value was.
    logado_ += comeco + (mascarada ? std::string("****") : texto) + std::string(depois);
    return *this;
  }
  // The piece only when its value is not empty.
  Parametros& Opcional(std::string_view nome, const Texto1252& valor, Forma forma,
                       std::string_view antes = " ", std::string_view depois = "") {
    // An optional piece cannot be masked, because mascarada is not passed on; a value to be hidden
    // in the log has to go through Peca directly.
    if (!valor.Vazio()) Peca(nome, valor, forma, antes, depois);
    return *this;
  }
  // Added to both texts with no check, escape or separator, so pass only constant text, with its
  // own leading blank where one is needed.
  Parametros& Literal(std::string_view texto) {
    enviado_ += texto;
    logado_ += texto;
    return *this;
  }

  // Ask this before using Enviado, which holds the refused value too.
  bool Valido() const { return valido_; }
  // The first refused piece: its name and what it accepts.
  const std::string& Recusa() const { return recusa_; }
  const std::string& Enviado() const { return enviado_; }
  const std::string& Logado() const { return logado_; }

 private:
  std::string enviado_, logado_, recusa_;
  bool valido_ = true;
};

// Neither checks nor logs; the callers decide on both.
int32_t ExecutaComando(const std::string& comando, const std::string& parametros) {
  auto funcao = Resolve<decltype(&::Sarvo_ExecutaComando)>("Sarvo_ExecutaComando");
  return funcao(comando.c_str(), parametros.c_str());
}

// Fills resposta (first set to tamanho blanks) and trims it.
int32_t ExecutaLeitura(const std::string& comando, const std::string& parametros,
                       Texto1252& resposta, int tamanho) {
  auto funcao = Resolve<decltype(&::Sarvo_ExecutaLeitura)>("Sarvo_ExecutaLeitura");
  std::string bytes;
  std::vector<char> buffer = PreparaSaida(bytes, tamanho);
  int32_t resultado = funcao(comando.c_str(), parametros.c_str(), buffer.data());
  RecolheSaida(buffer, bytes);
  // The answer replaces resposta whatever the result, so a failed read does not leave the caller's
  // old text in place.
  resposta = Texto1252::DeBytes(AparaDireita(bytes));
  return resultado;
}

// A refused piece is not sent: -2, and VerificaRetorno names the piece.
int32_t Recusado(const Parametros& parametros) {
  DefineDetalheRecusa(parametros.Recusa());
  return kParametroInvalido;
}

// The library is called before the record is built because the record carries the result. A
// refusal returns earlier and leaves no record.
int32_t EnviaLogado(const std::string& comando, const Parametros& parametros) {
  if (!parametros.Valido()) return Recusado(parametros);
  int32_t resultado = ExecutaComando(comando, parametros.Enviado());
  MontaRegistro registro("Sarvo_ExecutaComando", false);
  registro.Entrada(comando);
  // The log text, not the sent one, goes into the record; using Enviado here would write masked
  // values in clear.
  registro.Entrada(parametros.Logado());
  LogDLL(registro.Chamada(), "", resultado);
  return resultado;
}

// On a refusal resposta keeps what the caller had in it, since the library is not reached.
int32_t LeLogado(const std::string& comando, const Parametros& parametros, Texto1252& resposta) {
  if (!parametros.Valido()) return Recusado(parametros);
  int32_t resultado = ExecutaLeitura(comando, parametros.Enviado(), resposta, 2048);
  MontaRegistro registro("Sarvo_ExecutaLeitura", false);
  registro.Entrada(comando);
  registro.Entrada(parametros.Logado());
  registro.SaidaTexto(S("Retorno"), resposta.Bytes());
  LogDLL(registro.Chamada(), registro.Dados(), resultado);
  return resultado;
}

// Code "5" and name "Taxa" give CodNaoFiscal=5 NomeNaoFiscal="Taxa", after a leading blank. With
// both empty the text is empty and the command is still sent. The object comes back by value, so a
// builder can add further pieces.
Parametros CodigoENome(std::string_view campoCodigo, const Texto1252& cod,
                       std::string_view campoNome, const Texto1252& nome) {
  Parametros p;
  p.Opcional(campoCodigo, cod, Forma::Nua).Opcional(campoNome, nome, Forma::Aspas);
  return p;
}

}  // namespace

int32_t ECF_ExecutaComando(const Texto1252& comando, const Texto1252& parametros) {
  return ExecutaComando(comando.Bytes(), parametros.Bytes());
}

int32_t ECF_ExecutaLeitura(const Texto1252& comando, const Texto1252& parametros,
                           Texto1252& resposta) {
  return ExecutaLeitura(comando.Bytes(), parametros.Bytes(), resposta, 4096);
}

int32_t ECF_IniciaFitaDetalhe(const Texto1252& numSerie, const Texto1252& cnpj,
                              const Texto1252& inscricaoEstadual,
                              const Texto1252& inscricaoMunicipal, const Texto1252& senha) {
  Parametros p;
  // Here the blank follows each piece instead of preceding it, so the text has no leading blank
  // whichever pieces are left out; it ends in one when senha is empty.
  p.Opcional("NumSerie", numSerie, Forma::Aspas, "", " ")
      .Opcional("CNPJ", cnpj, Forma::Aspas, "", " ")
      .Opcional("InscricaoEstadual", inscricaoEstadual, Forma::Aspas, "", " ")
      .Opcional("InscricaoMunicipal", inscricaoMunicipal, Forma::Aspas, "", " ")
      .Opcional("Senha", senha, Forma::Palavra, "", "");
  // The command is sent without EnviaLogado, so the password, an unmasked optional piece, is not
  // written to the call log. Switching to EnviaLogado would put it there.
  if (!p.Valido()) return Recusado(p);
  return ExecutaComando("IniciaFitaDetalhe", p.Enviado());
}

int32_t ECF_EmiteLeituraFitaDetalhe(const Texto1252& inicio, const Texto1252& fim, int32_t modo) {
  Parametros p;
  // Mode 0 ignores inicio and fim. The other modes use the same two arguments but check them
  // differently: a date with '/' passes in mode 1 and gives -2 in the COO form, which takes no
  // '/'.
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

int32_t ECF_DefineNaoFiscal(const Texto1252& cod, const Texto1252& nome, const Texto1252& descricao,
                            const Texto1252& tipo) {
  Parametros p = CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome);
  p.Opcional("DescricaoNaoFiscal", descricao, Forma::Aspas);
  // An empty tipo leaves the choice out, which differs from sending No. The comparison is by exact
  // case, so "entrada" gives No.
  if (!tipo.Vazio()) p.Literal(tipo == "Entrada" ? " TipoNaoFiscal=Yes" : " TipoNaoFiscal=No");
  return EnviaLogado("DefineNaoFiscal", p);
}

int32_t ECF_ExcluiNaoFiscal(const Texto1252& cod, const Texto1252& nome) {
  return EnviaLogado("ExcluiNaoFiscal", CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome));
}

int32_t ECF_LeNaoFiscal(const Texto1252& cod, const Texto1252& nome, Texto1252& resposta) {
  return LeLogado("LeNaoFiscal", CodigoENome("CodNaoFiscal", cod, "NomeNaoFiscal", nome), resposta);
}

int32_t ECF_ExcluiGerencial(const Texto1252& cod, const Texto1252& nome) {
  return EnviaLogado("ExcluiGerencial", CodigoENome("CodGerencial", cod, "NomeGerencial", nome));
}

int32_t ECF_LeDepartamento(const Texto1252& cod, const Texto1252& nome, Texto1252& resposta) {
  return LeLogado("LeDepartamento", CodigoENome("CodDepartamento", cod, "NomeDepartamento", nome),
                  resposta);
}

int32_t ECF_ExcluiDepartamento(const Texto1252& cod, const Texto1252& nome) {
  return EnviaLogado("ExcluiDepartamento",
                     CodigoENome("CodDepartamento", cod, "NomeDepartamento", nome));
}

int32_t ECF_DefineMeioPagamento(const Texto1252& cod, const Texto1252& descricao,
                                const Texto1252& nome, const Texto1252& permiteVinculado) {
  Parametros p;
  // permiteVinculado is sent as the caller wrote it, with no translation to Yes or No as in
  // ECF_DefineNaoFiscal.
  p.Opcional("CodMeioPagamentoProgram", cod, Forma::Nua)
      .Opcional("DescricaoMeioPagamento", descricao, Forma::Aspas)
      .Opcional("NomeMeioPagamento", nome, Forma::Aspas)
      .Opcional("PermiteVinculado", permiteVinculado, Forma::Nua);
  return EnviaLogado("DefineMeioPagamento", p);
}

int32_t ECF_ExcluiMeioPagamento(const Texto1252& cod, const Texto1252& nome) {
  return EnviaLogado("ExcluiMeioPagamento",
                     CodigoENome("CodMeioPagamentoProgram", cod, "NomeMeioPagamento", nome));
}

int32_t ECF_DefineAliquota(const Texto1252& cod, const Texto1252& percentual,
                           const Texto1252& descricao, const Texto1252& tipo) {
  Parametros p;
  // The percentage is sent unconverted: "18,00" and "18.00" both pass, while "18%" gives -2.
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua)
      .Opcional("DescricaoAliquota", descricao, Forma::Aspas);
  if (!tipo.Vazio()) p.Literal(tipo == "ICMS" ? " AliquotaICMS=Yes" : " AliquotaICMS=No");
  return EnviaLogado("DefineAliquota", p);
}

int32_t ECF_ExcluiAliquota(const Texto1252& cod, const Texto1252& percentual) {
  Parametros p;
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua);
  return EnviaLogado("ExcluiAliquota", p);
}

int32_t ECF_LeAliquota(const Texto1252& cod, const Texto1252& percentual, Texto1252& resposta) {
  Parametros p;
  p.Opcional("CodAliquotaProgramavel", cod, Forma::Nua)
      .Opcional("PercentualAliquota", percentual, Forma::Nua);
  return LeLogado("LeAliquota", p, resposta);
}

int32_t ECF_ProgramaRelogio(const Texto1252& data, const Texto1252& hora) {
  Parametros p;
  // Each part can be set alone: an empty data with hora "10:30" sends Hora=#10:30# after a blank.
  // Only the characters are checked, so "99:99" also reaches the printer.
  p.Opcional("Data", data, Forma::Cerquilha).Opcional("Hora", hora, Forma::Cerquilha);
  return EnviaLogado("ProgramaRelogio", p);
}

int32_t ECF_DefineDadosCabecalho(const Texto1252& texto, const Texto1252& loja,
                                 const Texto1252& ecf, const Texto1252& alturaLogotipo,
                                 const Texto1252& larguraLogotipo, const Texto1252& logotipo) {
  Parametros p;
  // The first three pieces use Peca, so they are sent even when empty. The text comes third
  // although it is the first argument: "1", "2" and "Oi" give Loja=1 ECF=2 TextoCabecalho="Oi".
  p.Peca("Loja", loja, Forma::Nua, "")
      .Peca("ECF", ecf, Forma::Nua)
      .Peca("TextoCabecalho", texto, Forma::Aspas)
      .Opcional("AlturaLogotipo", alturaLogotipo, Forma::Nua)
      .Opcional("LarguraLogotipo", larguraLogotipo, Forma::Nua)
      .Opcional("Logotipo", logotipo, Forma::Nua);
  return EnviaLogado("DefineDadosCabecalho", p);
}

int32_t ECF_DefineProprietario(const Texto1252& cnpj, const Texto1252& inscricaoEstadual,
                               const Texto1252& inscricaoMunicipal, const Texto1252& senha) {
  Parametros p;
  // The default separators of Senha are spelled out only to reach the mask argument. An empty
  // password is still sent as "Senha=" and logged as "****".
  p.Peca("CNPJ", cnpj, Forma::Aspas, "")
      .Peca("InscricaoEstadual", inscricaoEstadual, Forma::Aspas)
      .Peca("Senha", senha, Forma::Palavra, " ", "", true)
      .Opcional("InscricaoMunicipal", inscricaoMunicipal, Forma::Aspas);
  return EnviaLogado("DefineProprietario", p);
}

}  // namespace nimbral
