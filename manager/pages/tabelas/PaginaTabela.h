// The printer-table pages: a grid over one of the printer's tables. A status page shows the table
// and captures it again with a fresh loader on its button; a registration page holds one loader
// for its life, lets the user edit the grid in place and writes back what differs from the last
// capture, one command per changed row.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/Grade.h"
#include "manager/pages/grades/GradeEditavel.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QPushButton;

namespace nimbral {

// What sets one table page apart from the others.
struct DesenhoTabela {
  const char* classe;
  const char* legenda;
  int ajuda = 0;
  int colunas = 2, linhas = 2;
  // Registration pages: the framed note above the grid and the "Confirmação!" question.
  const char* nota = nullptr;
  const char* pergunta = nullptr;
  // A column edited through a list of items (-1: none).
  int colunaLista = -1;
  QStringList itens;
  // The tax-rate page: the "Percentual" column with its mask, and the ISSQN hint.
  bool percentual = false;
  // Status pages: a label above the grid, the button's name and text, whole-row selection.
  const char* rotulo = nullptr;
  const char* botao = "btnOK";
  const char* textoBotao = "Capturar";
  bool linhasInteiras = false;
};

// The grid, its model and the one action at a time every table page shares.
class PaginaTabela : public PaginaCaptura {
  Q_OBJECT

 public:
  explicit PaginaTabela(const DesenhoTabela& desenho);

  const Grade& Modelo() const { return modelo_; }
  GradeEditavel* StringGrid() const { return grade_; }

 protected:
  // Runs acao while holding the main window's "operation running" state; nothing when an action
  // of this page still runs (the user log lets clicks through).
  void Ocupa(const std::function<void()>& acao);

  Grade modelo_;
  GradeEditavel* grade_;
  QPushButton* btnCadastrar_ = nullptr;  // registration pages

 private:
  bool ocupada_ = false;
};

// A status page: each capture builds a fresh loader over the grid.
template <class Loader>
class PaginaStatusTabela : public PaginaTabela {
 public:
  using PaginaTabela::PaginaTabela;

  void Captura() override {
    Ocupa([this] {
      loader_ = std::make_unique<Loader>(&modelo_);
      if constexpr (requires(Loader & l) { l.ConfiguraColunas(); }) loader_->ConfiguraColunas();
      loader_->CarregaGrade();
      grade_->Mostra();
    });
  }

 private:
  std::unique_ptr<Loader> loader_;
};

// A registration page: in-place editing, "Cadastrar" after its question, and the loader of the
// whole page life, whose last capture is the write-back's reference.
class PaginaCadastro : public PaginaTabela {
  Q_OBJECT

 public:
  PaginaCadastro(const DesenhoTabela& desenho, const TabelaCadastro& tabela);

  // The question, then CadastraGrade on Yes.
  void btnCadastrarClick();
  // Start line, one command per changed row (a failure does not stop the loop), closing line.
  // The grid keeps the user's text; only a capture changes the reference.
  void CadastraGrade();

 protected:
  virtual std::vector<RegistroCapturado> Capturados() const = 0;

 private:
  std::string pergunta_;
  const TabelaCadastro& tabela_;
};

template <class Loader>
class PaginaCadastroDe : public PaginaCadastro {
 public:
  PaginaCadastroDe(const DesenhoTabela& desenho, const TabelaCadastro& tabela)
      : PaginaCadastro(desenho, tabela), loader_(&modelo_) {
    if constexpr (requires(Loader & l) { l.ConfiguraColunas(); }) loader_.ConfiguraColunas();
    grade_->Mostra();
  }

  void Captura() override {
    Ocupa([this] {
      loader_.CarregaGrade();
      grade_->Mostra();
    });
  }

 protected:
  std::vector<RegistroCapturado> Capturados() const override { return loader_.Capturados(); }

 private:
  Loader loader_;
};

}  // namespace nimbral
