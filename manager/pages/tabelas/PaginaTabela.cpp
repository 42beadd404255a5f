/*
 * Builds the table pages from a DesenhoTabela and runs their actions one at a time. A question in
 * the design makes a page editable and adds the Cadastrar button, which confirms the open edit,
 * asks the question, plans the write-back from the grid and the last capture, and runs that plan.
 * The design is read during construction alone, so a temporary will do.
 */
#include "manager/pages/tabelas/PaginaTabela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/window/Janela.h"

namespace nimbral {

PaginaTabela::PaginaTabela(const DesenhoTabela& d)
    : PaginaCaptura(d.classe, QString::fromUtf8(d.legenda), d.ajuda),
      modelo_(d.colunas, d.linhas),
      grade_(new GradeEditavel(modelo_, this)) {
  Formulario f(this);
  if (d.nota) {
    QLabel* nota = f.Nota("lblObs", QString::fromUtf8(d.nota));
    nota->setFrameShape(QFrame::StyledPanel);
    nota->setMargin(4);
  }
  if (d.rotulo) f.Nota("lblTitulo", QString::fromUtf8(d.rotulo));
  if (d.colunaLista >= 0) grade_->DefineColunaLista(d.colunaLista, d.itens);
  // The mask goes to column 1 whatever the design says, so a design with percentual set must keep
  // its percentages there.
  if (d.percentual) grade_->DefineColunaMascara(1, QStringLiteral("99,99;_"), true);
  if (d.linhasInteiras) grade_->SelecionaLinhas();
  f.Bloco(grade_, 1);
  if (d.pergunta) {
    grade_->PermiteEdicao();
    auto* rodape = new QWidget(this);
    auto* linha = new QHBoxLayout(rodape);
    linha->setContentsMargins(0, 0, 0, 0);
    auto* opcional = new QLabel(QStringLiteral("* Campo Opcional"), rodape);
    opcional->setObjectName(QStringLiteral("lblOpcional"));
    linha->addWidget(opcional);
    if (d.percentual) {
      linha->addWidget(IconeDica(rodape, "imgISSQN",
                                 QStringLiteral("Para ISSQN é nescessário ter IM cadastrada")));
    }
    linha->addStretch(1);
    f.Bloco(rodape);
    btnCadastrar_ = f.Botao("btnCadastrar", QStringLiteral("Cadastrar"));
  }
  BotaoCaptura(f, d.botao, QString::fromUtf8(d.textoBotao));
}

void PaginaTabela::Ocupa(const std::function<void()>& acao) {
  // A call made while an action runs is dropped, not queued. The flag is cleared even when acao
  // throws, since a leftover true would block the page's later actions.
  if (ocupada_) return;
  ocupada_ = true;
  OperacaoEmCurso emCurso(PageLogic::janela());
  try {
    acao();
  } catch (...) {
    ocupada_ = false;
    throw;
  }
  ocupada_ = false;
}

// The design must carry a question: without one btnCadastrar_ stays null and pergunta_ would be
// built from a null pointer. The table is held by reference and has to outlive the page.
PaginaCadastro::PaginaCadastro(const DesenhoTabela& desenho, const TabelaCadastro& tabela)
    : PaginaTabela(desenho), pergunta_(desenho.pergunta), tabela_(tabela) {
  // The rows above the table's first are never written back (the library refuses them).
  StringGrid()->PermiteEdicao(tabela.primeiraLinha);
  connect(btnCadastrar_, &QPushButton::clicked, this, &PaginaCadastro::btnCadastrarClick);
}

void PaginaCadastro::btnCadastrarClick() {
  // An edit that cannot be confirmed stops here, before the question is asked.
  if (!StringGrid()->ConfirmaEdicao()) return;
  if (PageLogic::Confirma(pergunta_, "Confirmação!")) CadastraGrade();
}

void PaginaCadastro::CadastraGrade() {
  Ocupa([this] { ExecutaCadastro(PlanejaCadastro(modelo_, Capturados(), tabela_), tabela_); });
}

}  // namespace nimbral
