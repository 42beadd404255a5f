/*
 * Holds the menu as one fixed table, and beside it the state that says which group is current and
 * which item ran last. SelecionaGrupo and EscolheItem change that state but run nothing
 * themselves: they return what the window has to act on. The last item is kept as a pair, group
 * and index, and choosing it again does nothing until another is chosen or it is forgotten.
 * Hotkeys and picture names are derived from the table, so its texts and order decide both.
 */
#include "manager/main/MenuQuadrel.h"

#include <cctype>
#include <cstdio>

namespace nimbral {

// These objects are made of constants only, so they are ready before any code runs and the table
// can point at them at any time. The two port operations do not ask for the closing failure line;
// the other three do.
const OperacaoDireta Conectar{"Deseja realmente conectar o ECF?", "-> Conectando ECF",
                              "ECF_AbrePortaSerial", false};
const OperacaoDireta Desconectar{"Deseja realmente desconectar o ECF?", "-> Desconectando ECF",
                                 "ECF_FechaPortaSerial", false};
const OperacaoDireta AbrirGaveta{"Deseja realmente acionar gaveta?", "-> Acionando Gaveta",
                                 "ECF_AcionaGaveta", true};
const OperacaoDireta CancelarCupom{"Deseja realmente cancelar o cupom?", "-> Cancelando Cupom",
                                   "ECF_CancelaCupom", true};
const OperacaoDireta SegundaVia{"Deseja emitir segunda via?",
                                "-> Emitindo segunda via de cupom não fiscal vinculado",
                                "ECF_SegundaViaNaoFiscalVinculadoMFD", true};

namespace {

// Sets pagina and leaves direta null, while Direta does the opposite, so an item of the table has
// exactly one of the two.
ItemMenu Pagina(const char* texto, const char* classe, int ajuda, int tag = -1,
                const char* legenda = nullptr) {
  ItemMenu item;
  item.texto = texto;
  item.pagina = classe;
  item.ajuda = ajuda;
  item.tag = tag;
  item.legenda = legenda;
  return item;
}

// Keeps the address of operacao, not a copy, so it must be given an object that lives as long as
// the table.
ItemMenu Direta(const char* texto, const OperacaoDireta& operacao) {
  ItemMenu item;
  item.texto = texto;
  item.direta = &operacao;
  return item;
}

// Gives the common start of a picture's file name: group 1 with "menu_" makes "Imagens/01 -
// menu_".
std::string Pasta(int grupo, const char* sufixo) {
  char numero[8];
  std::snprintf(numero, sizeof numero, "%02d", grupo);
  return std::string("Imagens/") + numero + " - " + sufixo;
}

}  // namespace

// Built on the first call and constant afterwards, so the item pointers that EscolheItem hands out
// stay valid. Within a group the hotkey letters have to differ, since ItemDoAtalho stops at the
// first match. One page class can serve two groups and be told apart by its tag: TfrmAcresceItem
// has 1 in group 7 and 0 in group 8.
const std::vector<GrupoMenu>& TabelaMenu() {
  static const std::vector<GrupoMenu> tabela = {
      {"ECF",
       "ecf",
       2,
       {Direta("(C)onectar", Conectar), Direta("(D)esconectar", Desconectar),
        Direta("(A)brir Gaveta", AbrirGaveta), Pagina("C(o)rtar Papel", "TfrmCortarPapel", 6),
        Pagina("Co(n)figurações", "TfrmConfiguracoes", 7)}},
      {"Operações",
       "operacoes",
       0,
       {Pagina("(P)rogramar Equipamento", "TfrmProgramarEquipamento", 9),
        Pagina("(S)cripts e Desenvolvimento", "TfrmSeqComandos", 10),
        Pagina("Programar (Q)V 820 e QV 830", "TfrmProgramarQVs", 78)}},
      {"Intervenção Técnica",
       "intervencao",
       0,
       {Pagina("(P)rogramar Proprietário", "TfrmProgramaProprietario", 12),
        Pagina("(C)abeçalho", "TfrmProgramaCabecalho", 13),
        Pagina("P(r)ogramação de Data e Hora", "TfrmProgramaDataHora", 14),
        Pagina("Cadastro de (F)ormas de Pagamento", "TfrmDefMeioPgto", 20),
        Pagina("(A)lteração de Alíquotas", "TfrmDefineAliquotas", 19),
        Pagina("Ca(d)astro de Totalizadores Não Fiscais", "TfrmDefineNaoFiscal", 16),
        Pagina("(I)mpressão de Fita Detalhe", "TfrmImprimeMFD", 17)}},
      {"Programações",
       "programacoes",
       0,
       {Pagina("Cadastro de (A)líquotas", "TfrmDefineAliquotas", 19),
        Pagina("Cadastro de (F)ormas de Pagamento", "TfrmDefMeioPgto", 20),
        Pagina("Cadastro de (R)elatórios Gerenciais", "TfrmDefRelatorioGerencial", 21),
        Pagina("Cadastro de (T)otalizadores não fiscais", "TfrmDefineNaoFiscal", 16),
        Pagina("Cadastro de (D)epartamentos", "TfrmDefDepartamento", 23),
        Pagina("(P)rogramação de Arredondamento / Truncamento", "TfrmAlterarFormaTotalizacao", 24),
        Pagina("Programação do (H)orário de Verão", "TfrmProgramaHorarioVerao", 25)}},
      {"Status",
       "status",
       0,
       {Pagina("(I)mpressora", "TfrmStatusImp", 27),
        Pagina("Cupom (F)iscal", "TfrmStatusCupom", 28),
        Pagina("(E)stado Fiscal", "TFrmStatusEstadoFiscal", 29),
        Pagina("(D)ata e Hora", "TfrmDataHora", 30),
        Pagina("(L)eitura de Indicadores", "TfrmStatusLeituraIndicadores", 31),
        Pagina("(A)líquotas", "TfrmAliquotas", 32),
        Pagina("Formas de (P)agamento", "TfrmMeiosPgto", 33),
        Pagina("(T)roco", "TfrmStatusTroco", 34),
        Pagina("Totalizadores (N)ão Fiscais", "TfrmTotalizadoresNF", 35),
        Pagina("Compro(v)antes Não Fiscais", "TfrmCNF", 36),
        Pagina("Relatórios (G)erenciais", "TfrmStatusRelatGerenciais", 37),
        Pagina("Departa(m)entos", "TfrmStatusDepartamentos", 0),
        Pagina("Dados da Última Redução (Z)", "TfrmDadosUltimaRedZ", 38),
        Pagina("Dados do P(r)oprietário", "TfrmDadosCliche", 39),
        Pagina("Dad(o)s do ECF", "TfrmDadosECF", 40)}},
      {"Relatórios",
       "relatorio",
       0,
       {Pagina("Leitura (X)", "TFrmLeituraX", 42), Pagina("Redução (Z)", "TfrmReducaoZ", 43),
        Pagina("Leitura da (M)emória Fiscal", "TfrmLeituraMFMFD", 44),
        Pagina("Leitura da (F)ita Detalhe", "TfrmDownloadMFD", 45),
        Pagina("(R)elatório Gerencial", "TfrmRelatorioGerencial", 46),
        Pagina("Relatórios (S)integra", "TfrmRelatoriosSintegra", 47),
        Pagina("(G)erar Ato Cotepe", "TGeraRFD", 48)}},
      {"Cupom Fiscal",
       "cupomfiscal",
       49,
       {Pagina("(A)brir Cupom Fiscal", "TfrmAbreCupom", 50),
        Pagina("(V)ender Item Fiscal", "TfrmVendeItem", 51),
        Pagina("(D)esconto / Acréscimo em Item Fiscal", "TfrmAcresceItem", 52, 1,
               "Desconto / Acréscimo em item fiscal"),
        Pagina("(C)ancelar Item", "TfrmCancelarItem", 53, -1, "Cancelar item fiscal"),
        Direta("Ca(n)celar Cupom", CancelarCupom),
        Pagina("Alterar (S)ubtotal", "TfrmAlterarSubtotal", 55),
        Pagina("(P)agamento", "TfrmPagamento", 56),
        Pagina("(E)ncerrar Cupom", "TfrmEncerrarDoc", 57),
        Pagina("E(m)issão Completa de Cupom", "TfrmAllCupom", 58)}},
      {"Cupom Não Fiscal",
       "cupomnaofiscal",
       59,
       {Pagina("(A)brir Cupom Não Fiscal", "TfrmAbreCNF", 60),
        Pagina("Abrir Cupom Não Fiscal (V)inculado", "TAbreCNFVinc", 61),
        Pagina("Emitir (I)tem Não Fiscal", "TfrmEmiteItemNF", 62),
        Pagina("(D)esconto / Acréscimo de Item Não Fiscal", "TfrmAcresceItem", 63, 0,
               "Desconto / Acréscimo em item não fiscal"),
        Pagina("(U)sar Comprovante Não Fiscal", "TfrmTextoLivre", 64),
        Direta("Emitir (S)egunda Via", SegundaVia),
        Pagina("(C)ancelar Item Não Fiscal", "TfrmCancelarItem", 66, 1, "Cancelar item não fiscal"),
        Direta("Cancelar Cupom (N)ão Fiscal", CancelarCupom),
        Pagina("(E)storno de Cupom Não Fiscal Vinculado", "TfrmEstornoVinculado", 68),
        Pagina("A(l)terar Subtotal", "TfrmAlterarSubtotal", 69),
        Pagina("(P)agamento", "TfrmPagamento", 70),
        Pagina("Encerrar Cupo(m)", "TfrmEncerrarDoc", 71)}},
      {"Comandos",
       "comandos",
       0,
       {Pagina("(G)erenciar Layouts de Cheque", "TfrmGerenciaLayouts", 77),
        Pagina("(I)mprimir Cheque", "TfrmImprimeCheque", 73),
        Pagina("(A)utenticar Documento", "TfrmAutenticaDocumento", 74)}},
  };
  return tabela;
}

// Takes the byte after the first '(', so "Co(n)figurações" gives 'N'. That letter has to be ASCII,
// as a UTF-8 accented letter would be cut to its first byte. Text without a parenthesis gives
// '\0'.
char Atalho(const ItemMenu& item) {
  std::string texto = item.texto;
  std::size_t abre = texto.find('(');
  if (abre == std::string::npos || abre + 1 >= texto.size()) return '\0';
  // The cast is needed because toupper is undefined for negative values, which bytes above 127 are
  // where char is signed.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(texto[abre + 1])));
}

// grupo must be 1 to 9, because it indexes the table unchecked here and in the two functions
// below. Group 2 reads entry 1 and gives "Imagens/02 - menu_operacoes.jpg".
std::string ImagemNormal(int grupo) {
  return Pasta(grupo, "menu_") + TabelaMenu()[grupo - 1].imagem + ".jpg";
}

std::string ImagemDestacada(int grupo) {
  return Pasta(grupo, "menu_") + TabelaMenu()[grupo - 1].imagem + "_f2.jpg";
}

std::string ImagemTitulo(int grupo) {
  return Pasta(grupo, "titulo_menu_") + TabelaMenu()[grupo - 1].imagem + ".jpg";
}

// disponivel must hold a function: Disponivel calls it without a test, and an empty std::function
// throws.
MenuQuadrel::MenuQuadrel(std::function<bool(const ItemMenu&)> disponivel)
    : disponivel_(std::move(disponivel)) {}

// A character's position is its item's index, on which ItemDoAtalho relies; group 1 gives "CDAON".
// Items that are not available keep their place too.
std::string MenuQuadrel::Atalhos() const {
  std::string atalhos;
  for (const ItemMenu& item : Grupo().itens) atalhos += Atalho(item);
  return atalhos;
}

bool MenuQuadrel::Disponivel(int item) const {
  const auto& itens = Grupo().itens;
  // The range is tested first, so the callback only sees items that exist.
  return item >= 0 && item < static_cast<int>(itens.size()) && disponivel_(itens[item]);
}

bool MenuQuadrel::SelecionaGrupo(int grupo, bool paginaEmbutida) {
  if (grupo == menuAtual_ || grupo < 1 || grupo > static_cast<int>(TabelaMenu().size())) {
    return false;
  }
  // Forgetting the item lets the user reopen the freed page on coming back. Without an embedded
  // page the pair stays: after item 3 of group 1, a visit to group 2 and back still leaves item 3
  // refused.
  if (paginaEmbutida) itemUltimaOperacao_ = -1;
  menuAtual_ = grupo;
  return true;
}

const ItemMenu* MenuQuadrel::EscolheItem(int i) {
  // Lets the -1 of ItemDoAtalho be passed straight in.
  if (i < 0) return nullptr;
  // Both halves must match, so having run item 2 of group 1 does not block item 2 of group 3.
  if (i == itemUltimaOperacao_ && menuAtual_ == menuUltimaOperacao_) return nullptr;
  if (!Disponivel(i)) return nullptr;
  // Written only after every refusal, so a refused choice leaves the previous last item in force.
  menuUltimaOperacao_ = menuAtual_;
  itemUltimaOperacao_ = i;
  return &Grupo().itens[i];
}

int MenuQuadrel::ItemDoAtalho(char tecla) const {
  std::size_t posicao = Atalhos().find(tecla);
  // '\0' is refused because an item without a hotkey puts that very character in the string, and
  // find would match it. In group 1, 'O' gives 3.
  return tecla != '\0' && posicao != std::string::npos ? static_cast<int>(posicao) : -1;
}

}  // namespace nimbral
