// TdmQuadrel (dmQuadrel): the manager's local database base.fdb in the program folder, on the
// embedded Firebird engine (a plain path, no server; FIREBIRD_LOCK and FIREBIRD_TMP say where the
// engine keeps its lock and temporary files). It owns the one connection, the two read-only lists
// (products, cheque layouts) that stay open for the program's life, and the stored procedures the
// pages write through.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QSqlQueryModel;

namespace nimbral {

// A procedure's input parameters by name ("COD_PRODUTO"), in the procedure's order.
using Parametros = std::vector<std::pair<std::string, QVariant>>;

// The start-up box when the database cannot be opened nor created: Portuguese, with the engine's
// text (erro) as its detail.
std::string AvisoBaseIndisponivel(const std::string& erro);

class TdmQuadrel {
 public:
  TdmQuadrel();
  ~TdmQuadrel();
  TdmQuadrel(const TdmQuadrel&) = delete;
  TdmQuadrel& operator=(const TdmQuadrel&) = delete;

  // Opens base.fdb in the program folder (found without regard to case), creating it first when
  // missing, and opens both lists. Credentials: ISC_USER / ISC_PASSWORD when set, else [Nimbral]
  // UsuarioBanco ("sysdba") and SenhaBanco ("") of SARVO.INI. False with the reason in erro when
  // the database cannot be created or opened; the module then stays closed and every later use
  // fails with its own message.
  bool DataModuleCreate(std::string& erro);
  bool Aberta() const;

  // "select * from Produtos order by COD_PRODUTO" and "Select * from cheques order by NUM_BANCO":
  // read-only, refreshed by Reabre (and by Grava).
  QSqlQueryModel* ibListaProdutos() const { return produtos_.get(); }
  QSqlQueryModel* ibListaCheques() const { return cheques_.get(); }
  void ReabreProdutos();
  void ReabreCheques();

  // The pages' write: EXECUTE PROCEDURE with its parameters bound by name, commit, re-read the
  // list (ibListaProdutos or ibListaCheques). On an error: roll back and the information box
  // "Erro ao " + acao + ": " + the message ("Erro ao inserir produto: ..."). True when committed.
  bool Grava(const std::string& acao, const std::string& procedimento, const Parametros& parametros,
             QSqlQueryModel* lista);

  // Several procedures in one transaction: Inicia, Executa each, then Confirma or Desfaz. Executa
  // gives false with the message in erro; texts outside ISO8859_1 are refused, never stored as '?'.
  bool Inicia(std::string& erro);
  bool Executa(const std::string& procedimento, const Parametros& parametros, std::string& erro);
  bool Confirma(std::string& erro);
  void Desfaz();

 private:
  void AbreListas();
  void Reabre(QSqlQueryModel* lista, const char* consulta);

  QString conexao_;
  std::string erroAbertura_;
  std::unique_ptr<QSqlQueryModel> produtos_, cheques_;
};

// The program's data module (dmQuadrel). Until one is installed, a closed module whose uses fail.
TdmQuadrel& dmQuadrel();
void DefineDmQuadrel(TdmQuadrel* modulo);

// Creates a new database at caminho through the Firebird client API (dialect 3, character set
// ISO8859_1) and runs the statements of script on it. False with the reason in erro; the file may
// then exist half made, so callers create under a temporary name and rename when this succeeds.
bool CriaBaseFirebird(const std::string& caminho, const std::string& usuario,
                      const std::string& senha, const std::string& script, std::string& erro);

// The statements of a schema script: "--" comments dropped, split at the terminator (";" at
// first, changed by "SET TERM x ;" lines as in isql).
std::vector<std::string> ComandosScript(const std::string& script);

// The schema script of base.fdb (manager/database/base.sql, built in).
const std::string& ScriptBase();

}  // namespace nimbral
