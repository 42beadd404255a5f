/*
 * Creates or opens the Firebird base, keeps two query models filled from it and runs stored
 * procedures in transactions. DataModuleCreate comes first: it makes a missing file through the
 * Firebird C API, then opens it through Qt's QIBASE driver under a connection name by which the
 * other methods look the connection up. A write goes through Inicia, Executa and Confirma, with
 * Desfaz on failure; Grava runs that sequence and re-reads the list it was given. Until an opening
 * succeeds, Inicia and Executa fail with the text kept in erroAbertura_.
 */
#include "manager/database/UDMQuadrel.h"

#include <ibase.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "manager/window/Janela.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/ReplaceFile.h"

// The embedded engine keeps what it allocates while it creates or opens a base (its plug-ins,
// converters and caches, and ICU's) to the end of the process. The leak checker passes over those
// allocations, so at exit it finds nothing to match against the suppressions below, which stay for
// what the engine may keep from elsewhere: matching starts a symbolizer, which costs a process more
// than the whole check.
#if defined(__SANITIZE_ADDRESS__)
#define NIMBRAL_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang says it only this way
#define NIMBRAL_LEAK_CHECKER 1
#endif
#endif
#if defined(NIMBRAL_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
// The leak checker finds this hook by its fixed name; each line of the text is one pattern,
// matched against the stack of a leaked allocation.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient.so\nleak:libEngine12.so\nleak:libicuuc.so\nleak:libicui18n.so\nleak:"
         "libglib-2.0.so\nleak:_dl_map_object_deps\n";
}
using MemoriaDoMotor = __lsan::ScopedDisabler;
#else
// Stands in for the guard in builds without the leak checker. The empty constructor keeps
// compilers from warning about an unused variable where it is declared.
struct MemoriaDoMotor {
  MemoriaDoMotor() {}
};
#endif

namespace nimbral {

namespace {

constexpr const char* kArquivoBase = "base.fdb";
constexpr const char* kConsultaProdutos = "select * from Produtos order by COD_PRODUTO";
constexpr const char* kConsultaCheques = "Select * from cheques order by NUM_BANCO";

std::string Ambiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor ? valor : "";
}

struct Credenciais {
  std::string usuario, senha;
};

// User and password are chosen separately, so ISC_USER may pair with a password from the INI file.
// A variable set to empty counts as unset. INI values are cp1252 and are converted because the
// rest of the module works in UTF-8.
Credenciais LeCredenciais() {
  platform::IniFile ini(platform::JoinPath(platform::HostProgramFolder(), "SARVO.INI"));
  Credenciais c;
  c.usuario = Ambiente("ISC_USER");
  if (c.usuario.empty()) {
    c.usuario = platform::Cp1252ToUtf8(ini.ReadString("Nimbral", "UsuarioBanco", "sysdba"));
  }
  c.senha = Ambiente("ISC_PASSWORD");
  if (c.senha.empty())
    c.senha = platform::Cp1252ToUtf8(ini.ReadString("Nimbral", "SenhaBanco", ""));
  return c;
}

// fb_interpret writes one message per call and moves p along the status vector until it returns 0,
// so an error with two parts reads "first - second".
std::string MensagemFirebird(const ISC_STATUS* status) {
  std::string mensagem;
  char parte[512];
  const ISC_STATUS* p = status;
  while (fb_interpret(parte, sizeof parte, &p)) {
    if (!mensagem.empty()) mensagem += " - ";
    mensagem += parte;
  }
  return mensagem;
}

// A database parameter block entry: tag, length, bytes.
void Acrescenta(std::string& dpb, char tag, const std::string& valor) {
  dpb += tag;
  dpb += static_cast<char>(valor.size());
  dpb += valor;
}

std::string Mensagem(const QSqlError& erro) {
  return erro.text().trimmed().toStdString();
}

// A text the database cannot hold as ISO8859_1 (the driver would refuse it without a message).
bool ForaDoLatin1(const QString& texto, std::string& erro) {
  for (QChar c : texto) {
    // ISO8859_1 covers exactly U+0000 to U+00FF: "ç" (U+00E7) passes, "€" (U+20AC) is refused.
    if (c.unicode() > 0xFF) {
      erro = "Caractere fora do conjunto ISO8859_1: " + QString(c).toStdString();
      return true;
    }
  }
  return false;
}

TdmQuadrel* instalado = nullptr;

}  // namespace

// Gathers lines in atual until the terminator ends one. After "SET TERM ^ ;" the terminator is
// "^", so the semicolons inside a procedure body stay in its text and only "END^" closes it.
std::vector<std::string> ComandosScript(const std::string& script) {
  std::vector<std::string> comandos;
  std::string terminador = ";", atual, linha;
  std::istringstream entrada(script);
  auto fecha = [&] {
    auto inicio = atual.find_first_not_of(" \t\r\n");
    if (inicio != std::string::npos) comandos.push_back(atual.substr(inicio));
    atual.clear();
  };
  while (std::getline(entrada, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    auto inicio = linha.find_first_not_of(" \t");
    // Only whole comment lines are dropped; a comment that follows code on its line stays in the
    // statement.
    if (inicio == std::string::npos || linha.compare(inicio, 2, "--") == 0) continue;
    std::string maiusculas = platform::UpperCp1252(linha.substr(inicio));
    if (maiusculas.rfind("SET TERM ", 0) == 0) {
      // Skips the 9 characters of "SET TERM "; the extraction stops at the next blank, so the old
      // terminator after it is ignored.
      std::istringstream partes(linha.substr(inicio + 9));
      partes >> terminador;
      continue;
    }
    atual += linha;
    atual += '\n';
    // The last terminator closes the statement only when nothing but blanks follows it, so the
    // script must end each statement at the end of a line.
    auto fim = atual.rfind(terminador);
    if (fim != std::string::npos &&
        atual.find_first_not_of(" \t\r\n", fim + terminador.size()) == std::string::npos) {
      atual.erase(fim);
      fecha();
    }
  }
  // Takes a last statement that has no terminator; fecha ignores a blank remainder.
  fecha();
  return comandos;
}

bool CriaBaseFirebird(const std::string& caminho, const std::string& usuario,
                      const std::string& senha, const std::string& script, std::string& erro) {
  ISC_STATUS_ARRAY status{};
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  Acrescenta(dpb, isc_dpb_user_name, usuario);
  if (!senha.empty()) Acrescenta(dpb, isc_dpb_password, senha);
  Acrescenta(dpb, isc_dpb_set_db_charset, "ISO8859_1");
  Acrescenta(dpb, isc_dpb_lc_ctype, "ISO8859_1");
  // The dialect is passed as one byte of value 3, and the statements below are executed with the
  // same dialect.
  Acrescenta(dpb, isc_dpb_sql_dialect, std::string(1, '\3'));
  isc_db_handle base = 0;
  bool falhou = false;
  {
    // The guard covers the creation call alone, so leaks elsewhere are still found.
    const MemoriaDoMotor motor;
    falhou = isc_create_database(status, 0, caminho.c_str(), &base, static_cast<short>(dpb.size()),
                                 dpb.data(), 0);
  }
  if (falhou) {
    erro = MensagemFirebird(status);
    return false;
  }
  bool criada = true;
  // Each statement in its own transaction: a procedure sees the tables committed before it.
  for (const std::string& comando : ComandosScript(script)) {
    isc_tr_handle transacao = 0;
    if (isc_start_transaction(status, &transacao, 1, &base, 0, nullptr) ||
        isc_dsql_execute_immediate(status, &base, &transacao, 0, comando.c_str(), 3, nullptr) ||
        isc_commit_transaction(status, &transacao)) {
      erro = MensagemFirebird(status);
      // The message has been read by now, and the rollback reports into a vector of its own, so
      // erro keeps the first cause. A transaction that never started has a zero handle and needs
      // no rollback.
      ISC_STATUS_ARRAY ignorado{};
      if (transacao) isc_rollback_transaction(ignorado, &transacao);
      criada = false;
      break;
    }
  }
  ISC_STATUS_ARRAY fechamento{};
  // The base is detached whether or not the script succeeded, since the file cannot be renamed
  // into use while it is still attached here. A detach error counts only when no statement failed,
  // so it never hides the earlier message.
  if (isc_detach_database(fechamento, &base) && criada) {
    erro = MensagemFirebird(fechamento);
    criada = false;
  }
  return criada;
}

// Qt keeps connections in a process-wide table by name, so the counter gives each module its own:
// "dmQuadrel1", then "dmQuadrel2". The models are made here, empty, so the list getters return
// valid pointers even before the base is opened.
TdmQuadrel::TdmQuadrel() : erroAbertura_("base de dados não aberta") {
  static std::atomic<int> conexoes{0};
  conexao_ = QStringLiteral("dmQuadrel%1").arg(++conexoes);
  produtos_ = std::make_unique<QSqlQueryModel>();
  cheques_ = std::make_unique<QSqlQueryModel>();
}

// The models go first because they hold queries on the connection, and Qt complains when a
// connection is removed while in use. For the same reason no local QSqlDatabase is kept: the
// temporary ends with its statement.
TdmQuadrel::~TdmQuadrel() {
  produtos_.reset();
  cheques_.reset();
  if (QSqlDatabase::contains(conexao_)) {
    QSqlDatabase::database(conexao_, false).close();
    QSqlDatabase::removeDatabase(conexao_);
  }
}

namespace {

// The engine takes SIGINT and SIGTERM over when it starts (also for a creation or an opening that
// fails) and then only shuts itself down, so the program would no longer end on them; they end it
// again, as they did before, whatever the outcome.
struct DevolveSinais {
  ~DevolveSinais() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
};

}  // namespace

std::string AvisoBaseIndisponivel(const std::string& erro) {
  return "Não foi possível abrir nem criar a base de dados (base.fdb) na pasta do programa. "
         "Os produtos e os layouts de cheque ficam indisponíveis.\n\nDetalhe: " +
         erro;
}

bool TdmQuadrel::DataModuleCreate(std::string& erro) {
  // Declared first, so its destructor runs last on every return path, after the engine has been
  // started by a creation or an opening.
  const DevolveSinais devolve;
  const std::string pasta = platform::HostProgramFolder();
  const std::string caminho = platform::NativePath(platform::JoinPath(pasta, kArquivoBase));
  const Credenciais credenciais = LeCredenciais();
  if (!std::filesystem::exists(caminho)) {
    // Made under a temporary name and renamed when whole, so an interrupted creation leaves no
    // half-made base.fdb behind.
    std::string falha;
    const bool criada = platform::ReplaceFileBy(caminho, [&](const std::string& temporario) {
      return CriaBaseFirebird(temporario, credenciais.usuario, credenciais.senha, ScriptBase(),
                              falha);
    });
    if (!criada) {
      // An empty falha means the engine gave no text, so the reason is taken from errno.
      erro = falha.empty() ? std::strerror(errno) : falha;
      erroAbertura_ = erro;
      return false;
    }
  }
  QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conexao_);
  base.setDatabaseName(QString::fromStdString(caminho));
  base.setUserName(QString::fromStdString(credenciais.usuario));
  base.setPassword(QString::fromStdString(credenciais.senha));
  base.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=ISO8859_1"));
  bool aberta = false;
  {
    const MemoriaDoMotor motor;
    aberta = base.open();
  }
  if (!aberta) {
    erro = Mensagem(base.lastError());
    if (erro.empty()) erro = "não foi possível abrir " + caminho;
    // Kept for later calls to Inicia and Executa. The connection stays registered but closed, so
    // Aberta gives false and the destructor removes it.
    erroAbertura_ = erro;
    return false;
  }
  erroAbertura_.clear();
  AbreListas();
  return true;
}

bool TdmQuadrel::Aberta() const {
  // The false argument matters: by default QSqlDatabase::database opens a closed connection, and
  // this question would then change its own answer.
  return QSqlDatabase::contains(conexao_) && QSqlDatabase::database(conexao_, false).isOpen();
}

void TdmQuadrel::AbreListas() {
  ReabreProdutos();
  ReabreCheques();
}

void TdmQuadrel::ReabreProdutos() {
  Reabre(produtos_.get(), kConsultaProdutos);
}

void TdmQuadrel::ReabreCheques() {
  Reabre(cheques_.get(), kConsultaCheques);
}

void TdmQuadrel::Reabre(QSqlQueryModel* lista, const char* consulta) {
  if (!Aberta()) return;
  QSqlDatabase base = QSqlDatabase::database(conexao_, false);
  // The rows are read whole, so the list's own transaction ends with the read.
  QSqlQuery leitura(base);
  // QSqlQueryModel needs a query it can move through freely and refuses a forward-only one.
  leitura.setForwardOnly(false);
  leitura.exec(QString::fromLatin1(consulta));
  lista->setQuery(std::move(leitura));
  while (lista->canFetchMore()) lista->fetchMore();
}

bool TdmQuadrel::Inicia(std::string& erro) {
  if (!Aberta()) {
    erro = erroAbertura_;
    return false;
  }
  QSqlDatabase base = QSqlDatabase::database(conexao_, false);
  if (!base.transaction()) {
    erro = Mensagem(base.lastError());
    return false;
  }
  return true;
}

bool TdmQuadrel::Executa(const std::string& procedimento, const Parametros& parametros,
                         std::string& erro) {
  if (!Aberta()) {
    erro = erroAbertura_;
    return false;
  }
  for (const auto& [nome, valor] : parametros) {
    // All texts are checked before anything is sent to the engine; values of other types pass
    // unchecked.
    if (valor.typeId() == QMetaType::QString && ForaDoLatin1(valor.toString(), erro)) return false;
  }
  // The procedure and parameter names are the program's own; values are only ever bound.
  std::string comando = "EXECUTE PROCEDURE " + procedimento;
  // Parameters A and B give "EXECUTE PROCEDURE P(:A, :B)"; with none, no parentheses are written.
  // The placeholders carry the names that bindValue uses below.
  for (size_t i = 0; i < parametros.size(); ++i) {
    comando += (i == 0 ? "(:" : ", :") + parametros[i].first;
  }
  if (!parametros.empty()) comando += ")";
  QSqlQuery consulta(QSqlDatabase::database(conexao_, false));
  if (!consulta.prepare(QString::fromStdString(comando))) {
    erro = Mensagem(consulta.lastError());
    return false;
  }
  for (const auto& [nome, valor] : parametros) {
    consulta.bindValue(QStringLiteral(":") + QString::fromStdString(nome), valor);
  }
  if (!consulta.exec()) {
    erro = Mensagem(consulta.lastError());
    if (erro.empty()) erro = "falha ao executar " + procedimento;
    return false;
  }
  return true;
}

// A failed commit does not roll back by itself; the caller must call Desfaz, as Grava does.
bool TdmQuadrel::Confirma(std::string& erro) {
  QSqlDatabase base = QSqlDatabase::database(conexao_, false);
  if (!base.commit()) {
    erro = Mensagem(base.lastError());
    return false;
  }
  return true;
}

void TdmQuadrel::Desfaz() {
  if (Aberta()) QSqlDatabase::database(conexao_, false).rollback();
}

bool TdmQuadrel::Grava(const std::string& acao, const std::string& procedimento,
                       const Parametros& parametros, QSqlQueryModel* lista) {
  std::string erro;
  bool iniciada = Inicia(erro);
  // The chain stops at the first failure, and erro then holds that step's message. The list is
  // re-read only after the commit, and a pointer that matches neither list refreshes nothing.
  if (iniciada && Executa(procedimento, parametros, erro) && Confirma(erro)) {
    if (lista == produtos_.get()) ReabreProdutos();
    if (lista == cheques_.get()) ReabreCheques();
    return true;
  }
  // Rolls back only a transaction that Inicia started here, and does so before the message box is
  // shown.
  if (iniciada) Desfaz();
  frmQuadrel().Informa("Erro ao " + acao + ": " + erro);
  return false;
}

// The closed module spares callers a null check: its writes fail with the text set by its
// constructor.
TdmQuadrel& dmQuadrel() {
  static TdmQuadrel fechado;
  return instalado ? *instalado : fechado;
}

// Only the pointer is kept, so the caller owns the module and must install nullptr, or another
// module, before destroying it.
void DefineDmQuadrel(TdmQuadrel* modulo) {
  instalado = modulo;
}

}  // namespace nimbral
