// Every command of the command-sequence catalogue run once on the emulated printer, through the
// page's logic (the catalogue files, the parameter list each line gives, the dispatcher) and the
// real library: each must reach the library, and the printer must take every well-formed call.
// The steps are grouped as a day at the till goes (programming, coupons, non-fiscal documents,
// reports and the readers after them, cheques on the model with a cheque station), so each runs
// in a state where it means something; a command that fails by its own rules in that state says
// which error it must give. A failure names the command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "emulator/ChequeCommands.h"
#include "manager/ManagerSupport.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/SeqComandos.h"
#include "manager/sequences/TabelaComandos.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"

namespace {

// Runs catalogue commands through the page object and the loaded library against an emulated
// printer, then judges the run from the log and from the library functions looked up. A list of
// Passo goes into Roda, which finds a step's place in the catalogue, fills its parameters through
// the EditaParametros callback, runs the sequence and lets Confere check it. Printer and library
// live as long as the fixture, so a later Roda in the same test starts from the state the earlier
// one left, and the order of steps in a list matters.
const std::string kExecutando = "-> Executando ";
using manager_testing::kSucesso;

// One command of the sweep: its catalogue name, one value per catalogue parameter (outputs get
// "", read as 0 for an integer; integers as decimal text), and, for a command the printer must
// refuse in that state, a piece of the error line it must write.
struct Passo {
  std::string comando;
  // Must hold as many entries as the command has parameters, outputs included:
  // Sarvo_RetornoImpressora takes {"0", ""} for its two. A different count fails the step while it
  // is being added.
  std::vector<std::string> valores;
  // Empty means that the command must succeed. Otherwise the text is looked for inside the lines
  // of that command, so "8070" is enough and need not be the whole line.
  std::string erro;
};

class ComandosEmuladorTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the emulator has its model and the library is
  // loaded by now. The checks are EXPECT because an ASSERT returns from the function, which a
  // constructor does not allow. Roda later loads the catalogue written here.
  explicit ComandosEmuladorTest(const std::string& model = "SARVO_KYT") : sarvo_{host, model} {
    EXPECT_TRUE(nimbral::GravaCatalogo(platform::HostProgramFolder()));
    // The state the Sintegra file is for: without it no Sintegra run generates anything.
    EXPECT_TRUE(platform::IniFile(host.Host() + "/SARVO.INI").WriteString("ECF", "UF", "PE"));
  }

  emulator::PrinterModel& Model() { return sarvo_.printer.Model(); }
  // Keep the result in a named local for as long as the model is being changed, and let it go
  // before the next Roda.
  auto Lock() { return sarvo_.printer.Lock(); }

  // Runs the steps as one sequence of the page, then checks each command's lines.
  void Roda(const std::vector<Passo>& passos) {
    nimbral::SeqComandos pagina(platform::HostProgramFolder());
    // An ASSERT here returns from Roda, not from the test: the test body goes on with its next
    // statement.
    ASSERT_TRUE(pagina.CarregaCatalogo());
    // Declared outside the loop because the callback reads it by reference: Adiciona calls the
    // callback while this index still names the step being added.
    std::size_t proximo = 0;
    pagina.EditaParametros = [&](nimbral::TComando& comando) {
      const Passo& passo = passos[proximo];
      // Leaves only the callback, with the parameters unfilled. It also keeps the index of the
      // loop below inside both lists.
      ASSERT_EQ(comando.Parametros.size(), passo.valores.size()) << passo.comando;
      for (std::size_t i = 0; i < passo.valores.size(); ++i) {
        nimbral::TParametro& p = *comando.Parametros[i];
        p.ValorTexto = passo.valores[i];
        // The condition groups as (text or empty) ? 0 : stoi. A text value such as "Padaria" thus
        // stays away from stoi, which would throw on it; an integer output given "" becomes 0, and
        // an integer given "5" becomes 5.
        p.ValorInteiro = p.EhTexto() || passo.valores[i].empty() ? 0 : std::stoi(passo.valores[i]);
        p.Preenchido = true;
      }
    };
    for (proximo = 0; proximo < passos.size(); ++proximo) {
      const auto [categoria, indice] = Lugar(pagina.catalogo(), passos[proximo].comando);
      ASSERT_GE(categoria, 0) << passos[proximo].comando << " is not in the catalogue";
      ASSERT_TRUE(pagina.Adiciona(categoria, indice)) << passos[proximo].comando;
    }
    // Cleared after the steps are added and before they run, so that the checks see this run
    // alone. On a second Roda inicios_ needs it too: the 26 steps of kProgramacao leave 27 marks,
    // and the 7 of kIntervencao would make 34 where 7 are expected.
    janela.lines.clear();
    janela.errors.clear();
    ligacao.looked.clear();
    inicios_.clear();
    // The callback notes how many look-ups the binding had seen as a command starts. Confere
    // compares neighbouring marks to tell whether the command asked for a library function.
    pagina.Executa("1", false, [&](int) { inicios_.push_back(ligacao.looked.size()); });
    // Holds for steps that must fail too: a refusal by the printer belongs in the log lines, not
    // among the window's errors.
    EXPECT_THAT(janela.errors, testing::IsEmpty());
    Confere(passos);
  }

  // Declared first because sarvo_ is built from it. Being destroyed last, the folder outlasts the
  // printer and the library.
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::RecordingWindow janela;

 private:
  // Walks the categories in order and gives the category and the position inside it, the pair
  // Adiciona takes. If a name stood in two categories, the first would be used.
  static std::pair<int, int> Lugar(const nimbral::Catalogo& catalogo, const std::string& nome) {
    for (int c = 0; c < nimbral::kNumCategorias; ++c) {
      const auto& nomes = catalogo.nomes[c];
      for (int i = 0; i < static_cast<int>(nomes.size()); ++i) {
        if (nomes[i] == nome) return {c, i};
      }
    }
    return {-1, -1};
  }

  // The user log, cut at each start line: one piece per command run, in order.
  void Confere(const std::vector<Passo>& passos) {
    std::vector<std::vector<std::string>> pedacos;
    for (const std::string& linha : janela.lines) {
      if (linha.rfind(kExecutando, 0) == 0) pedacos.emplace_back();
      // Lines before the first start line belong to no command and are dropped, because no piece
      // is open yet.
      if (!pedacos.empty()) pedacos.back().push_back(linha);
    }
    // Both counts must fit before the loop, which indexes pieces and marks by step number. A
    // command that wrote no start line shows up here, with the whole log in the message.
    ASSERT_EQ(pedacos.size(), passos.size()) << testing::PrintToString(janela.lines);
    ASSERT_EQ(inicios_.size(), passos.size());
    // Closes the last command's range. With marks 0, 4 and 9 and 12 look-ups in total the list
    // becomes 0, 4, 9, 12, so the third command is judged by 9 < 12.
    inicios_.push_back(ligacao.looked.size());
    for (std::size_t i = 0; i < passos.size(); ++i) {
      const Passo& passo = passos[i];
      const auto& pedaco = pedacos[i];
      const std::string linhas = testing::PrintToString(pedaco);
      // Piece i must belong to step i: equal counts alone would let two commands change places
      // unseen.
      EXPECT_EQ(pedaco.front(), kExecutando + passo.comando);
      // It reached the library: its wrapper asked the binding for a library function.
      EXPECT_LT(inicios_[i], inicios_[i + 1]) << passo.comando << " called no library function";
      if (passo.erro.empty()) {
        EXPECT_EQ(pedaco.back().rfind(kSucesso, 0), 0u) << passo.comando << ": " << linhas;
      } else {
        EXPECT_THAT(pedaco, testing::Contains(testing::HasSubstr(passo.erro)))
            << passo.comando << ": " << linhas;
        // Compared whole, so a command that writes the expected error but still ends in success
        // fails the test.
        EXPECT_EQ(pedaco.back(), "<- Operação falhou!") << passo.comando << ": " << linhas;
      }
    }
  }

  std::vector<std::size_t> inicios_;  // functions looked up before each command
  // Built in this order: the emulator, then the library, then the binding that takes the library.
  // Destruction runs the other way, so the printer outlasts the library that uses it.
  manager_testing::LibraryOnEmulator sarvo_;
  testing_support::LoadedLibrary library_;
  manager_testing::LoadedBinding ligacao{library_};  // over the emulator's, noting each look-up
};

// The month (no leading zero) and year of the emulator's own clock, which the day's Z takes.
std::string MesAtual() {
  const std::time_t agora = std::time(nullptr);
  // tm_mon counts from 0, so March is 2 and becomes "3". kDia calls this while it is being
  // initialised, which fixes the month at program start.
  return std::to_string(std::localtime(&agora)->tm_mon + 1);
}
std::string AnoAtual() {
  const std::time_t agora = std::time(nullptr);
  // tm_year counts from 1900: 124 becomes "2024".
  return std::to_string(std::localtime(&agora)->tm_year + 1900);
}

// The entries registered here under 5, 3 and 3 are the ones kIntervencao removes, so the two lists
// change together. Sarvo_ProgramaTruncamento is refused here and accepted there, which shows what
// the intervention state does. A refused step does not end the sequence: the steps after it still
// need their own piece of the log.
const std::vector<Passo> kProgramacao = {
    {"Sarvo_VerificaImpressoraLigada", {}},
    {"Sarvo_AbrePortaSerial", {}},
    {"Sarvo_HabilitaDesabilitaRetornoEstendidoMFD", {"1"}},
    {"Sarvo_ProgramaMoedaPlural", {"Reais"}},
    {"Sarvo_ProgramaMoedaSingular", {"Real"}},
    {"Sarvo_AlteraSimboloMoeda", {"R$"}},
    {"Sarvo_AtivaDesativaVendaUmaLinhaMFD", {"1"}},
    {"Sarvo_EspacoEntreLinhas", {"2"}},
    {"Sarvo_LinhasEntreCupons", {"1"}},
    {"Sarvo_NomeiaDepartamento", {"1", "Padaria"}},
    {"Sarvo_NomeiaTotalizadorNaoSujeitoIcms", {"2", "Taxa"}},
    {"Sarvo_ProgramaAliquota", {"1000", "0"}},
    {"Sarvo_ProgramaHorarioVerao", {}},
    {"Sarvo_ProgramaIdAplicativoMFD", {"Nimbral"}},
    {"Sarvo_ProgramaOperador", {"Maria"}},
    {"Sarvo_NomeiaRelatorioGerencialMFD", {"1", "Vendas"}},
    {"Sarvo_ProgramaFormaPagamentoMFD", {"Vale", "1"}},
    {"Sarvo_ProgramaCabecalho", {"Loja Exemplo", "1", "1", "0", "0", ""}},
    {"Sarvo_ProgramaRelogio", {"05/03/24", "10:00:00"}},
    {"Sarvo_CadastraAliquota", {"5", "3,00", "Aliquota 3", "ICMS"}},
    {"Sarvo_CadastraMeioPagamento", {"3", "Vale refeicao", "Ticket", "1"}},
    {"Sarvo_CadastraNaoFiscal", {"3", "Taxa", "Taxa de entrega", "Entrada"}},
    {"Sarvo_ProgramaArredondamento", {}},  // the mode it has: no change
    {"Sarvo_ProgramaTruncamento", {}, "8070"},
    // No Corbex model offers these two.
    {"Sarvo_ResetaImpressora", {}, "Comando Inexistente para este modelo"},
    {"Sarvo_ProgramaCaracterAutenticacao", {"*"}, "Comando Inexistente para este modelo"},
};

// Under technical intervention.
const std::vector<Passo> kIntervencao = {
    {"Sarvo_ProgramaProprietario", {"11222333000181", "123456789", "", "1234"}},
    {"Sarvo_ExcluiAliquota", {"5", "3,00"}},
    {"Sarvo_ExcluiMeioPagamento", {"3", "Ticket"}},
    {"Sarvo_ExcluiNaoFiscal", {"3", "Taxa"}},
    {"Sarvo_ProgramaTruncamento", {}},
    {"Sarvo_ProgramaArredondamento", {}},
    {"Sarvo_FechaPortaSerial", {}},
};

TEST_F(ComandosEmuladorTest, Programacao) {
  Roda(kProgramacao);
  {
    auto lock = Lock();
    // Set between the runs because the first list relies on it being off: with it on, the
    // truncation step would succeed instead of giving 8070.
    Model().SetIndicator("IntervencaoTecnica", 1);
  }
  Roda(kIntervencao);
}

// A list of one, copied as kVenda[0] where a coupon just needs an item. It has to stand above the
// lists that use it: these constants are initialised from top to bottom, and the vector must exist
// before it is indexed.
const std::vector<Passo> kVenda = {
    {"Sarvo_VendeItem", {"9", "Pao", "FF", "I", "1", "2", "1000", "%", "0000"}}};

// One long coupon and then three short ones. In the first, four items are sold, the last is
// cancelled and then item 3, so the discount goes to item 1, which still stands. Steps that read
// or adjust the open coupon come before Sarvo_TerminaFechamentoCupom. The short ones cancel an
// open coupon, cancel a closed one and close with the MFD form, so a new opening finds the coupon
// before it ended.
const std::vector<Passo> kCupom = {
    {"Sarvo_AbreCupom", {""}},
    {"Sarvo_IdentificaConsumidor", {"12345678909", "Fulano", "Rua A, 1"}},
    {"Sarvo_AumentaDescricaoItem", {"Arroz agulhinha tipo 1 pacote de 5 kg"}},
    {"Sarvo_VendeItem", {"1", "Arroz", "FF", "I", "1", "2", "1000", "%", "0000"}},
    {"Sarvo_VendeItem", {"2", "Feijao", "1800", "I", "2", "2", "550", "$", "0"}},
    {"Sarvo_VendeItemDepartamento", {"3", "Leite", "NN", "2,50", "1", "0", "0", "0", "UN"}},
    {"Sarvo_VendeItem", {"4", "Sal", "II", "I", "1", "2", "200", "%", "0000"}},
    {"Sarvo_CancelaItemAnterior", {}},
    {"Sarvo_CancelaItemGenerico", {"3"}},
    {"Sarvo_AcrescimoDescontoItemMFD", {"1", "D", "$", "0,50"}},
    {"Sarvo_CancelaAcrescimoDescontoItemMFD", {"D", "1"}},
    {"Sarvo_SubTotal", {""}},
    {"Sarvo_UltimoItemVendido", {""}},
    {"Sarvo_StatusEstendidoMFD", {""}},
    {"Sarvo_TotalIcmsCupom", {""}},
    {"Sarvo_AcrescimoDescontoSubtotalMFD", {"D", "$", "0,10"}},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalMFD", {"D"}},
    {"Sarvo_IniciaFechamentoCupom", {"A", "$", "0010"}},
    {"Sarvo_EfetuaFormaPagamento", {"Dinheiro", "1000"}},
    {"Sarvo_EfetuaFormaPagamentoDescricaoForma", {"Cheque", "500", "Banco 1"}},
    {"Sarvo_EfetuaFormaPagamentoMFD", {"Cartao", "1000", "1", "Credito"}},
    {"Sarvo_TerminaFechamentoCupom", {"Obrigado"}},
    {"Sarvo_EstornoFormasPagamento", {"Cheque", "Cartao", "5,00"}},
    {"Sarvo_CupomAdicionalMFD", {}},
    {"Sarvo_ValorPagoUltimoCupom", {""}},
    {"Sarvo_TotalDocTroco", {""}},
    {"Sarvo_AcionaGaveta", {}},
    {"Sarvo_VerificaEstadoGaveta", {"0"}},
    {"Sarvo_VerificaEstadoGavetaStr", {""}},
    {"Sarvo_AbreCupomMFD", {"12345678909", "Fulano", "Rua A, 1"}},
    kVenda[0],
    {"Sarvo_CancelaCupom", {}},
    {"Sarvo_AbreCupom", {""}},
    kVenda[0],
    {"Sarvo_FechaCupom", {"Dinheiro", "D", "$", "0", "2000", "Volte sempre"}},
    {"Sarvo_CancelaCupomMFD", {"", "", ""}},
    {"Sarvo_AbreCupom", {""}},
    kVenda[0],
    {"Sarvo_IniciaFechamentoCupomMFD", {"D", "$", "0", "0,10"}},
    {"Sarvo_FechaCupomResumido", {"Dinheiro", "Fim"}},
};

TEST_F(ComandosEmuladorTest, CupomFiscal) {
  Roda(kCupom);
}

// After three single operations come two receipts, one closed and one cancelled. The linked
// voucher refers to a finished coupon, so a sale is paid with "Cartao" and "1000" and the voucher
// is opened with the same two values. The MFD form of the voucher gets a coupon of its own. The
// readers stand last, after the operations they report on.
const std::vector<Passo> kNaoFiscal = {
    {"Sarvo_Suprimento", {"1000", "Dinheiro"}},
    {"Sarvo_Sangria", {"500"}},
    {"Sarvo_RecebimentoNaoFiscal", {"1", "1000", "Dinheiro"}},
    {"Sarvo_AbreRecebimentoNaoFiscalMFD", {"", "", ""}},
    {"Sarvo_EfetuaRecebimentoNaoFiscalMFD", {"1", "1000"}},
    {"Sarvo_AcrescimoItemNaoFiscalMFD", {"1", "D", "$", "1,00"}},
    {"Sarvo_CancelaAcrescimoNaoFiscalMFD", {"1", "D"}},
    {"Sarvo_EfetuaRecebimentoNaoFiscalMFD", {"1", "500"}},
    {"Sarvo_CancelaItemNaoFiscalMFD", {"2"}},
    {"Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD", {"D", "$", "1,00"}},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD", {"D"}},
    {"Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD", {"A", "$", "0,10", "0"}},
    {"Sarvo_SubTotalComprovanteNaoFiscalMFD", {""}},
    {"Sarvo_EfetuaFormaPagamento", {"Dinheiro", "2000"}},
    {"Sarvo_FechaRecebimentoNaoFiscalMFD", {"Obrigado"}},
    {"Sarvo_AbreRecebimentoNaoFiscalMFD", {"", "", ""}},
    {"Sarvo_EfetuaRecebimentoNaoFiscalMFD", {"1", "1000"}},
    {"Sarvo_CancelaRecebimentoNaoFiscalMFD", {"", "", ""}},
    {"Sarvo_AbreCupom", {""}},
    kVenda[0],
    {"Sarvo_EfetuaFormaPagamento", {"Cartao", "1000"}},
    {"Sarvo_TerminaFechamentoCupom", {""}},
    {"Sarvo_AbreComprovanteNaoFiscalVinculado", {"Cartao", "1000", ""}},
    {"Sarvo_UsaComprovanteNaoFiscalVinculado", {"Via do cliente"}},
    {"Sarvo_FechaComprovanteNaoFiscalVinculado", {}},
    {"Sarvo_EstornoNaoFiscalVinculadoMFD", {"", "", ""}},
    {"Sarvo_ReimpressaoNaoFiscalVinculadoMFD", {}},
    {"Sarvo_SegundaViaNaoFiscalVinculadoMFD", {}},
    {"Sarvo_AbreCupom", {""}},
    kVenda[0],
    {"Sarvo_EfetuaFormaPagamento", {"Cartao", "1000"}},
    {"Sarvo_TerminaFechamentoCupom", {""}},
    {"Sarvo_AbreComprovanteNaoFiscalVinculadoMFD", {"Cartao", "1000", "", "", "", ""}},
    {"Sarvo_UsaComprovanteNaoFiscalVinculado", {"Via do cliente"}},
    {"Sarvo_FechaComprovanteNaoFiscalVinculado", {}},
    {"Sarvo_ValorTotalizadorNaoFiscal", {"Suprimento", ""}},
    {"Sarvo_ValorTotalizadorNaoFiscalMFD", {"1", ""}},
    {"Sarvo_ContadoresTotalizadoresNaoFiscais", {""}},
    {"Sarvo_ContadoresTotalizadoresNaoFiscaisMFD", {""}},
    {"Sarvo_VerificaTotalizadoresNaoFiscais", {""}},
    {"Sarvo_VerificaTotalizadoresNaoFiscaisMFD", {""}},
    {"Sarvo_VerificaRecebimentoNaoFiscal", {""}},
    {"Sarvo_VerificaRecebimentoNaoFiscalMFD", {""}},
    {"Sarvo_NumeroOperacoesNaoFiscais", {""}},
    {"Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD", {""}},
    {"Sarvo_ContadorComprovantesCreditoMFD", {""}},
    {"Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD", {""}},
};

TEST_F(ComandosEmuladorTest, OperacoesNaoFiscais) {
  Roda(kNaoFiscal);
}

// A day's coupon, the reports of the day and its Z, then every reader.
const std::vector<Passo> kDia = {
    {"Sarvo_AbreCupom", {""}},
    {"Sarvo_VendeItem", {"1", "Arroz", "FF", "I", "1", "2", "1000", "%", "0000"}},
    {"Sarvo_VendeItem", {"2", "Feijao", "1800", "I", "2", "2", "550", "$", "0"}},
    {"Sarvo_FechaCupomResumido", {"Dinheiro", "Fim"}},
    {"Sarvo_LeituraX", {}},
    {"Sarvo_LeituraXSerial", {}},
    {"Sarvo_AbreRelatorioGerencial", {}},
    {"Sarvo_UsaRelatorioGerencialMFD", {"Linha do relatorio"}},
    {"Sarvo_FechaRelatorioGerencial", {}},
    {"Sarvo_AbreRelatorioGerencialMFD", {"0"}},
    {"Sarvo_RelatorioGerencial", {"Outra linha"}},
    {"Sarvo_FechaRelatorioGerencial", {}},
    {"Sarvo_ImprimeConfiguracoesImpressora", {}},
    {"Sarvo_ImprimeDepartamentos", {}},
    {"Sarvo_LeNomeRelatorioGerencial", {"0", ""}},
    {"Sarvo_DownloadMFD", {"mfd.txt", "2", "1", "999", ""}},
    {"Sarvo_FormatoDadosMFD", {"mfd.txt", "mfd_formatado.txt", "0", "", "", "", ""}},
    {"Sarvo_ReducaoZ", {"", ""}},
    {"Sarvo_DadosUltimaReducao", {""}},
    {"Sarvo_DadosUltimaReducaoMFD", {""}},
    {"Sarvo_DataHoraReducao", {"", ""}},
    {"Sarvo_DataMovimentoUltimaReducaoMFD", {""}},
    {"Sarvo_GrandeTotalUltimaReducaoMFD", {""}},
    {"Sarvo_RelatorioTipo60Analitico", {}},
    {"Sarvo_RelatorioTipo60AnaliticoMFD", {}},
    {"Sarvo_RelatorioTipo60Mestre", {}},
    {"Sarvo_MapaResumo", {}},
    {"Sarvo_MapaResumoMFD", {}},
    {"Sarvo_RegistrosTipo60", {}},
    {"Sarvo_LeituraMemoriaFiscalData", {"01012000", "31122099", "C"}},
    {"Sarvo_LeituraMemoriaFiscalReducao", {"1", "1", "S"}},
    {"Sarvo_LeituraMemoriaFiscalSerialData", {"01012000", "31122099", "S"}},
    {"Sarvo_LeituraMemoriaFiscalSerialReducao", {"1", "1", "C"}},
    {"Sarvo_DataHoraSoftwareBasico", {"", ""}},
    {"RFD_ConvertedaMFD", {"1"}},
    {"RFD_ConvertedaMFDData", {"01012000", "31122099"}},
    {"Sarvo_RelatorioSintegraMFD",
     {"0", "Sintegra.txt", MesAtual(), AnoAtual(), "Loja Exemplo", "Rua A", "1", "", "Centro",
      "Recife", "50000000", "8133330000", "", "Fulano"}},
    {"Sarvo_AcionaGuilhotinaMFD", {"1"}},
};

// Readers of counters, totals, identity and state; every one after a day with a Z.
const std::vector<Passo> kLeitores = {
    {"Sarvo_ModeloImpressora", {""}},
    {"Sarvo_VerificaReducaoZAutomatica", {"0"}},
    {"Sarvo_Acrescimos", {""}},
    {"Sarvo_Cancelamentos", {""}},
    {"Sarvo_CGC_IE", {"", ""}},
    {"Sarvo_ClicheProprietario", {""}},
    {"Sarvo_CNPJ_IE", {"", ""}},
    {"Sarvo_DataHoraImpressora", {"", ""}},
    {"Sarvo_DataMovimento", {""}},
    {"Sarvo_Descontos", {""}},
    {"Sarvo_FlagsFiscais", {"0"}},
    {"Sarvo_FlagsFiscaisStr", {""}},
    {"Sarvo_GrandeTotal", {""}},
    {"Sarvo_LeIndicadores", {"0"}},
    {"Sarvo_MinutosImprimindo", {""}},
    {"Sarvo_MinutosLigada", {""}},
    {"Sarvo_NumeroCaixa", {""}},
    {"Sarvo_NumeroCupom", {""}},
    {"Sarvo_NumeroCuponsCancelados", {""}},
    {"Sarvo_NumeroIntervencoes", {""}},
    {"Sarvo_NumeroLoja", {""}},
    {"Sarvo_NumeroReducoes", {""}},
    {"Sarvo_NumeroSerie", {""}},
    {"Sarvo_NumeroSubstituicoesProprietario", {""}},
    {"Sarvo_RetornoAliquotas", {""}},
    {"Sarvo_SimboloMoeda", {""}},
    {"Sarvo_TotalDiaTroco", {""}},
    {"Sarvo_ValorFormaPagamento", {"Dinheiro", ""}},
    {"Sarvo_VendaBruta", {""}},
    {"Sarvo_VendaLiquida", {""}},
    {"Sarvo_VerificaAliquotasICMS", {""}},
    {"Sarvo_VerificaAliquotasIss", {""}},
    {"Sarvo_VerificaDepartamentos", {""}},
    {"Sarvo_VerificaEstadoImpressora", {"0", "0", "0"}},
    {"Sarvo_VerificaEstadoImpressoraStr", {"", "", ""}},
    {"Sarvo_VerificaFormasPagamento", {""}},
    {"Sarvo_VerificaIndiceAliquotasICMS", {""}},
    {"Sarvo_VerificaIndiceAliquotasIss", {""}},
    {"Sarvo_VerificaModoOperacao", {""}},
    {"Sarvo_VerificaTipoImpressora", {"0"}},
    {"Sarvo_VerificaTipoImpressoraStr", {""}},
    {"Sarvo_VerificaTotalizadoresParciais", {""}},
    {"Sarvo_VerificaTruncamento", {""}},
    {"Sarvo_VerificaZPendente", {"0"}},
    {"Sarvo_VersaoFirmware", {""}},
    {"Sarvo_CNPJMFD", {""}},
    {"Sarvo_ContadorCupomFiscalMFD", {""}},
    {"Sarvo_ContadorFitaDetalheMFD", {""}},
    {"Sarvo_ContadorRelatoriosGerenciaisMFD", {""}},
    {"Sarvo_DataHoraUltimoDocumentoMFD", {""}},
    {"Sarvo_InicioFimCOOsMFD", {"", ""}},
    {"Sarvo_InicioFimGTsMFD", {"", ""}},
    {"Sarvo_InscricaoEstadualMFD", {""}},
    {"Sarvo_InscricaoMunicipalMFD", {""}},
    {"Sarvo_MarcaModeloTipoImpressoraMFD", {"", "", ""}},
    {"Sarvo_MinutosEmitindoDocumentosFiscaisMFD", {""}},
    {"Sarvo_NumeroSerieMemoriaMFD", {""}},
    {"Sarvo_PercentualLivreMFD", {""}},
    {"Sarvo_ReducoesRestantesMFD", {""}},
    {"Sarvo_TamanhoTotalMFD", {""}},
    {"Sarvo_TempoOperacionalMFD", {""}},
    {"Sarvo_TotalLivreMFD", {""}},
    {"Sarvo_ValorFormaPagamentoMFD", {"Dinheiro", ""}},
    {"Sarvo_VerificaEstadoImpressoraMFD", {"0", "0", "0", "0"}},
    {"Sarvo_VerificaFormasPagamentoMFD", {""}},
    {"Sarvo_VerificaRelatorioGerencialMFD", {""}},
    {"Sarvo_VerificaSensorPoucoPapelMFD", {""}},
    {"Sarvo_VerificaTotalizadoresParciaisMFD", {""}},
    {"Sarvo_LeArquivoRetorno", {""}},
    {"Sarvo_RetornoImpressora", {"0", ""}},
    {"Sarvo_NumeroSerieCriptografado", {""}},
    {"Sarvo_NumeroSerieDescriptografado", {"Ó×²²´µ", ""}},
    {"Sarvo_LeCodigoNacionalIdentificacaoECF", {""}},
    {"Sarvo_LeParametrosPAF", {"", "", "", "", "", ""}},
    {"Sarvo_ExecutaComando", {"AbreGaveta", ""}},
    {"Sarvo_ExecutaLeitura", {"LeInteiro", "NomeInteiro=\"COO\"", ""}},
};

// The next day: its opening, a sale and its closing.
const std::vector<Passo> kOutroDia = {
    {"Sarvo_AberturaDoDia", {"1000", "Dinheiro"}},  {"Sarvo_AbreCupom", {""}},     kVenda[0],
    {"Sarvo_FechaCupomResumido", {"Dinheiro", ""}}, {"Sarvo_FechamentoDoDia", {}},
};

TEST_F(ComandosEmuladorTest, RelatoriosELeitores) {
  // The fixture writes only UF to SARVO.INI, so no PathRFD is given. The folder must be there
  // before kDia runs its RFD_ steps.
  std::filesystem::create_directories(host.Host() + "/RFD");  // PathRFD when none is set
  // In this list Sarvo_DownloadMFD comes before Sarvo_FormatoDadosMFD, which is given the same
  // mfd.txt, and Sarvo_ReducaoZ comes before the steps that ask for reduction 1 to 1.
  Roda(kDia);
  Roda(kLeitores);
  {
    auto lock = Lock();
    // The Z in kDia closed the day. Clearing the indicator takes the place of the date change, so
    // that the opening and the sale in kOutroDia are accepted on the same printer.
    Model().SetIndicator("DiaFechado", 0);
  }
  Roda(kOutroDia);
}

// The cheque and authentication commands on the model with a cheque station, a cheque in it.
class ComandosChequeTest : public ComandosEmuladorTest {
 protected:
  // The base has built printer and library for this model before the body writes the file. "host/"
  // is the folder that host.Host() names.
  ComandosChequeTest() : ComandosEmuladorTest("SARVO_QT4100RP") {
    host.Write("host/CHEQUES.INI", "");
  }
  void Insere() {
    auto lock = Lock();
    emulator::InsertCheque(Model(), "<00100100<0010000105>000000000000<");
  }
};

TEST_F(ComandosChequeTest, Cheques) {
  Roda({{"Sarvo_IncluiCidadeFavorecido", {"Recife", "Fulano"}}});
  Insere();
  Roda({
      {"Sarvo_VerificaStatusCheque", {"0"}},
      {"Sarvo_LeituraCheque", {""}},
      {"Sarvo_ImprimeCheque", {"237", "15000", "Fulano", "Recife", "050324", ""}},
      {"Sarvo_Autenticacao", {}},
      {"Sarvo_AutenticacaoMFD", {"1", "Autenticado"}},
      // No model offers these two.
      {"Sarvo_ImprimeCopiaCheque", {}, "Nao Implementado"},
      {"Sarvo_CancelaImprimessaoCheque", {}, "Nao Implementado"},
  });
  // Puts a cheque in again for the MFD printing, since the run above has already printed on the
  // first one.
  Insere();
  Roda({{"Sarvo_ImprimeChequeMFD", {"237", "15000", "", "", "05032024", "", "0", ""}}});
}

// Every command of the catalogue is in the sweep above.
TEST(ComandosEmulador, EveryCatalogueCommandIsSwept) {
  std::set<std::string> varridos;
  for (const auto* passos :
       {&kProgramacao, &kIntervencao, &kCupom, &kNaoFiscal, &kDia, &kLeitores, &kOutroDia}) {
    for (const Passo& passo : *passos) varridos.insert(passo.comando);
  }
  // Written by hand because Cheques passes its steps inline. A cheque command added to that test
  // has to be added here too; a name in this list does not by itself prove that the command is
  // run.
  for (const char* cheque :
       {"Sarvo_IncluiCidadeFavorecido", "Sarvo_VerificaStatusCheque", "Sarvo_LeituraCheque",
        "Sarvo_ImprimeCheque", "Sarvo_Autenticacao", "Sarvo_AutenticacaoMFD",
        "Sarvo_ImprimeCopiaCheque", "Sarvo_CancelaImprimessaoCheque", "Sarvo_ImprimeChequeMFD"}) {
    varridos.insert(cheque);
  }
  // Compares one way: a table entry missing from the lists fails here, while a listed name that
  // the catalogue lacks is caught in Roda when its list is run.
  for (const nimbral::LinhaComando& linha : nimbral::TabelaComandos()) {
    if (!linha.Disponivel()) continue;
    EXPECT_TRUE(varridos.count(std::string(linha.nomeCatalogo))) << linha.nomeCatalogo;
  }
}

}  // namespace
