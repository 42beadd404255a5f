// The dispatcher over the whole command table, on the scripted library under the real call layer:
// each command reaches its library function with each argument taken from the right parameter,
// hands it replies of the right size and reports what came back in its form; and the special
// cases of names, unfilled and short parameter lists.
#include "manager/sequences/TrataComando.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/sequences/TabelaComandos.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using manager_testing::kSucesso;

// What one command must do, written from the command tables: the library call it makes (empty:
// its library function is not in this build), the outputs the library answers with, the report
// then, and the report when the library writes nothing ({n} stands for n blanks; nullopt: not
// checked). A command built by the call layer (construido) is given the texts "1111", "2222", ...
// by position, the others "t1", "t2", ...
struct Caso {
  // Lower-case key handed to ProcuraComando and shown in failure messages. It cannot be derived
  // from the function name: sarvo_cancelaimprimessaocheque reaches Sarvo_CancelaImpressaoCheque,
  // and sarvo_relatoriotipo60analiticomfd reaches Sarvo_RelatorioTipo60Analitico. The start line
  // in the window uses the row's nomeCatalogo instead of this key.
  const char* nome;
  // Compared as a whole string with the call that the scripted library records, so commas, quotes
  // and order count. Text arguments appear in quotes and integers bare: in Sarvo_VendeItem the
  // sixth argument is 106, not "t6". Outputs do not appear between the parentheses. The part
  // before the first parenthesis also serves as the key for scripting the answer.
  const char* chamada;
  // Given in the order of the function's outputs, integers as decimal text. For
  // sarvo_retornoimpressora, {"40", "r1"} fills an integer and then a text. The values differ
  // within a row, so two swapped outputs change the report.
  std::vector<std::string> saidas;
  // Appended directly to kSucesso, so the separating blank belongs to this text. The row for
  // sarvo_leparametrospaf has no such blank and expects CNPJ= right after the success text. It may
  // contain {n} too: sarvo_valorformapagamento expects 16 blanks before r0 even when the library
  // answers.
  std::string relato;
  // Pins the size of the reply buffers: a text reply left untouched comes back as its blanks, so
  // {18} - {15} means 18 and 15 of them. Untouched integers show 0, except in
  // sarvo_verificaestadogaveta, which shows the parameter's own integer, 101. An empty string is
  // still a checked value; nullopt alone skips the second run.
  std::optional<std::string> relatoEmBranco;
  // Rows that omit it get false and the "t" texts. With digit texts the source position can be
  // read from the expected call: in sarvo_programacabecalho, Loja=2222 comes from the second
  // parameter while TextoCabecalho="1111" comes from the first, although it is written later.
  bool construido = false;
};

// Rows are found by name, so their order carries no meaning. Two rows may share one library
// function and still differ in the report: sarvo_dadosultimareducao and
// sarvo_dadosultimareducaomfd both call Sarvo_DadosUltimaReducaoMFD, but expect 1279 and 1278
// blanks. A new command needs a row here and both counts raised in the first test. Keep the names
// unique, since a repeated one would fill the count in place of a missing one.
const std::vector<Caso> kCasos = {
    {"sarvo_autenticacao", "Sarvo_Autenticacao()", {}, "", ""},
    {"sarvo_autenticacaomfd", "Sarvo_AutenticacaoMFD(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_acionagaveta", "Sarvo_AcionaGaveta()", {}, "", ""},
    {"sarvo_abrecomprovantenaofiscalvinculado",
     "Sarvo_AbreComprovanteNaoFiscalVinculado(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_cancelaacrescimonaofiscalmfd",
     "Sarvo_CancelaAcrescimoNaoFiscalMFD(\"t1\",\"t2\")",
     {},
     "",
     ""},
    {"sarvo_cancelaitemnaofiscalmfd", "Sarvo_CancelaItemNaoFiscalMFD(\"t1\")", {}, "", ""},
    {"sarvo_fechacomprovantenaofiscalvinculado",
     "Sarvo_FechaComprovanteNaoFiscalVinculado()",
     {},
     "",
     ""},
    {"sarvo_recebimentonaofiscal", "Sarvo_RecebimentoNaoFiscal(\"t1\",\"t2\",\"t3\")", {}, "", ""},
    {"sarvo_sangria", "Sarvo_Sangria(\"t1\")", {}, "", ""},
    {"sarvo_suprimento", "Sarvo_Suprimento(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_usacomprovantenaofiscalvinculado",
     "Sarvo_UsaComprovanteNaoFiscalVinculado(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_abrecupom", "Sarvo_AbreCupom(\"t1\")", {}, "", ""},
    {"sarvo_cancelacupom", "Sarvo_CancelaCupom()", {}, "", ""},
    {"sarvo_cancelaitemanterior", "Sarvo_CancelaItemAnterior()", {}, "", ""},
    {"sarvo_cancelaitemgenerico", "Sarvo_CancelaItemGenerico(\"t1\")", {}, "", ""},
    {"sarvo_efetuaformapagamento", "Sarvo_EfetuaFormaPagamento(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_efetuaformapagamentodescricaoforma",
     "Sarvo_EfetuaFormaPagamentoDescricaoForma(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_estornoformaspagamento",
     "Sarvo_EstornoFormasPagamento(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_fechacupom", "Sarvo_FechaCupom(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\")", {}, "", ""},
    {"sarvo_fechacupomresumido", "Sarvo_FechaCupomResumido(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_iniciafechamentocupom",
     "Sarvo_IniciaFechamentoCupom(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_resetaimpressora", "Sarvo_ResetaImpressora()", {}, "", ""},
    {"sarvo_terminafechamentocupom", "Sarvo_TerminaFechamentoCupom(\"t1\")", {}, "", ""},
    {"sarvo_vendeitem",
     "Sarvo_VendeItem(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",106,\"t7\",\"t8\",\"t9\")",
     {},
     "",
     ""},
    {"sarvo_vendeitemdepartamento",
     "Sarvo_VendeItemDepartamento(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\",\"t7\",\"t8\",\"t9\")",
     {},
     "",
     ""},
    {"sarvo_imprimecheque",
     "Sarvo_ImprimeCheque(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\")",
     {},
     "",
     ""},
    {"sarvo_imprimechequemfd",
     "Sarvo_ImprimeChequeMFD(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\",\"t7\",\"t8\")",
     {},
     "",
     ""},
    {"sarvo_imprimecopiacheque", "Sarvo_ImprimeCopiaCheque()", {}, "", ""},
    {"sarvo_incluicidadefavorecido", "Sarvo_IncluiCidadeFavorecido(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_cancelaimprimessaocheque", "Sarvo_CancelaImpressaoCheque()", {}, "", ""},
    {"sarvo_programamoedaplural", "Sarvo_ProgramaMoedaPlural(\"t1\")", {}, "", ""},
    {"sarvo_programamoedasingular", "Sarvo_ProgramaMoedaSingular(\"t1\")", {}, "", ""},
    {"sarvo_alterasimbolomoeda", "Sarvo_AlteraSimboloMoeda(\"t1\")", {}, "", ""},
    {"sarvo_ativadesativavendaumalinhamfd", "Sarvo_AtivaDesativaVendaUmaLinhaMFD(101)", {}, "", ""},
    {"sarvo_aumentadescricaoitem", "Sarvo_AumentaDescricaoItem(\"t1\")", {}, "", ""},
    {"sarvo_espacoentrelinhas", "Sarvo_EspacoEntreLinhas(101)", {}, "", ""},
    {"sarvo_linhasentrecupons", "Sarvo_LinhasEntreCupons(101)", {}, "", ""},
    {"sarvo_nomeiadepartamento", "Sarvo_NomeiaDepartamento(101,\"t2\")", {}, "", ""},
    {"sarvo_nomeiatotalizadornaosujeitoicms",
     "Sarvo_NomeiaTotalizadorNaoSujeitoIcms(101,\"t2\")",
     {},
     "",
     ""},
    {"sarvo_programaaliquota", "Sarvo_ProgramaAliquota(\"t1\",102)", {}, "", ""},
    {"sarvo_programahorarioverao", "Sarvo_ProgramaHorarioVerao()", {}, "", ""},
    {"sarvo_abrerelatoriogerencial", "Sarvo_AbreRelatorioGerencial()", {}, "", ""},
    {"sarvo_fecharelatoriogerencial", "Sarvo_FechaRelatorioGerencial()", {}, "", ""},
    {"sarvo_leituramemoriafiscaldata",
     "Sarvo_LeituraMemoriaFiscalData(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_leituramemoriafiscalreducao",
     "Sarvo_LeituraMemoriaFiscalReducao(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_leiturax", "Sarvo_LeituraX()", {}, "", ""},
    {"sarvo_reducaoz", "Sarvo_ReducaoZ(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_relatoriogerencial", "Sarvo_RelatorioGerencial(\"t1\")", {}, "", ""},
    {"sarvo_aberturadodia", "Sarvo_AberturaDoDia(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_abreportaserial", "Sarvo_AbrePortaSerial()", {}, "", ""},
    {"sarvo_acionaguilhotinamfd", "Sarvo_AcionaGuilhotinaMFD(101)", {}, "", ""},
    {"sarvo_fechamentododia", "Sarvo_FechamentoDoDia()", {}, "", ""},
    {"sarvo_fechaportaserial", "Sarvo_FechaPortaSerial()", {}, "", ""},
    {"sarvo_identificaconsumidor", "Sarvo_IdentificaConsumidor(\"t1\",\"t2\",\"t3\")", {}, "", ""},
    {"sarvo_imprimeconfiguracoesimpressora", "Sarvo_ImprimeConfiguracoesImpressora()", {}, "", ""},
    {"sarvo_imprimedepartamentos", "Sarvo_ImprimeDepartamentos()", {}, "", ""},
    {"sarvo_maparesumo", "Sarvo_MapaResumo()", {}, "", ""},
    {"sarvo_programacaracterautenticacao",
     "Sarvo_ProgramaCaracterAutenticacao(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_programaidaplicativomfd", "Sarvo_ProgramaIdAplicativoMFD(\"t1\")", {}, "", ""},
    {"sarvo_programaoperador", "Sarvo_ProgramaOperador(\"t1\")", {}, "", ""},
    {"sarvo_verificaimpressoraligada", "Sarvo_VerificaImpressoraLigada()", {}, "", ""},
    {"rfd_convertedamfd", "RFD_ConvertedaMFD(\"1111\")", {}, "", "", true},
    {"rfd_convertedamfddata", "RFD_ConvertedaMFDData(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_abrecomprovantenaofiscalvinculadomfd",
     "Sarvo_AbreComprovanteNaoFiscalVinculadoMFD(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\")",
     {},
     "",
     ""},
    {"sarvo_abrecupommfd", "Sarvo_AbreCupomMFD(\"t1\",\"t2\",\"t3\")", {}, "", ""},
    {"sarvo_abrerecebimentonaofiscalmfd",
     "Sarvo_AbreRecebimentoNaoFiscalMFD(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_abrerelatoriogerencialmfd", "Sarvo_AbreRelatorioGerencialMFD(\"t1\")", {}, "", ""},
    {"sarvo_acrescimodescontoitemmfd",
     "Sarvo_AcrescimoDescontoItemMFD(\"t1\",\"t2\",\"t3\",\"t4\")",
     {},
     "",
     ""},
    {"sarvo_acrescimodescontosubtotalmfd",
     "Sarvo_AcrescimoDescontoSubtotalMFD(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_acrescimodescontosubtotalrecebimentomfd",
     "Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_acrescimoitemnaofiscalmfd",
     "Sarvo_AcrescimoItemNaoFiscalMFD(\"t1\",\"t2\",\"t3\",\"t4\")",
     {},
     "",
     ""},
    {"sarvo_cancelaacrescimodescontoitemmfd",
     "Sarvo_CancelaAcrescimoDescontoItemMFD(\"t1\",\"t2\")",
     {},
     "",
     ""},
    {"sarvo_cancelaacrescimodescontosubtotalmfd",
     "Sarvo_CancelaAcrescimoDescontoSubtotalMFD(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_cancelaacrescimodescontosubtotalrecebimentomfd",
     "Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_cancelacupommfd", "Sarvo_CancelaCupomMFD(\"t1\",\"t2\",\"t3\")", {}, "", ""},
    {"sarvo_cancelarecebimentonaofiscalmfd",
     "Sarvo_CancelaRecebimentoNaoFiscalMFD(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_cupomadicionalmfd", "Sarvo_CupomAdicionalMFD()", {}, "", ""},
    {"sarvo_downloadmfd", "Sarvo_DownloadMFD(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\")", {}, "", ""},
    {"sarvo_efetuaformapagamentomfd",
     "Sarvo_EfetuaFormaPagamentoMFD(\"t1\",\"t2\",\"t3\",\"t4\")",
     {},
     "",
     ""},
    {"sarvo_efetuarecebimentonaofiscalmfd",
     "Sarvo_EfetuaRecebimentoNaoFiscalMFD(\"t1\",\"t2\")",
     {},
     "",
     ""},
    {"sarvo_estornonaofiscalvinculadomfd",
     "Sarvo_EstornoNaoFiscalVinculadoMFD(\"t1\",\"t2\",\"t3\")",
     {},
     "",
     ""},
    {"sarvo_fecharecebimentonaofiscalmfd",
     "Sarvo_FechaRecebimentoNaoFiscalMFD(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_formatodadosmfd",
     "Sarvo_FormatoDadosMFD(\"t1\",\"t2\",\"t3\",\"t4\",\"t5\",\"t6\",\"t7\")",
     {},
     "",
     ""},
    {"sarvo_habilitadesabilitaretornoestendidomfd",
     "Sarvo_HabilitaDesabilitaRetornoEstendidoMFD(\"t1\")",
     {},
     "",
     ""},
    {"sarvo_iniciafechamentocupommfd",
     "Sarvo_IniciaFechamentoCupomMFD(\"t1\",\"t2\",\"t3\",\"t4\")",
     {},
     "",
     ""},
    {"sarvo_iniciafechamentorecebimentonaofiscalmfd",
     "Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD(\"t1\",\"t2\",\"t3\",\"t4\")",
     {},
     "",
     ""},
    {"sarvo_maparesumomfd", "Sarvo_MapaResumoMFD()", {}, "", ""},
    {"sarvo_nomeiarelatoriogerencialmfd",
     "Sarvo_NomeiaRelatorioGerencialMFD(\"t1\",\"t2\")",
     {},
     "",
     ""},
    {"sarvo_programaformapagamentomfd",
     "Sarvo_ProgramaFormaPagamentoMFD(\"t1\",\"t2\")",
     {},
     "",
     ""},
    {"sarvo_registrostipo60", "Sarvo_RegistrosTipo60()", {}, "", ""},
    {"sarvo_reimpressaonaofiscalvinculadomfd",
     "Sarvo_ReimpressaoNaoFiscalVinculadoMFD()",
     {},
     "",
     ""},
    {"sarvo_relatoriotipo60analiticomfd", "Sarvo_RelatorioTipo60Analitico()", {}, "", ""},
    {"sarvo_segundavianaofiscalvinculadomfd",
     "Sarvo_SegundaViaNaoFiscalVinculadoMFD()",
     {},
     "",
     ""},
    {"sarvo_usarelatoriogerencialmfd", "Sarvo_UsaRelatorioGerencialMFD(\"t1\")", {}, "", ""},
    {"sarvo_programacabecalho",
     "Sarvo_ExecutaComando(\"DefineDadosCabecalho\",\"Loja=2222 ECF=3333 TextoCabecalho=\"1111\" "
     "AlturaLogotipo=4444 LarguraLogotipo=5555 Logotipo=6666\")",
     {},
     "",
     "",
     true},
    {"sarvo_programaproprietario",
     "Sarvo_ExecutaComando(\"DefineProprietario\",\"CNPJ=\"1111\" InscricaoEstadual=\"2222\" "
     "Senha=4444 InscricaoMunicipal=\"3333\"\")",
     {},
     "",
     "",
     true},
    {"sarvo_programarelogio",
     "Sarvo_ExecutaComando(\"ProgramaRelogio\",\" Data=#1111# Hora=#2222#\")",
     {},
     "",
     "",
     true},
    {"sarvo_cadastraaliquota",
     "Sarvo_ExecutaComando(\"DefineAliquota\",\" CodAliquotaProgramavel=1111 "
     "PercentualAliquota=2222 DescricaoAliquota=\"3333\" AliquotaICMS=No\")",
     {},
     "",
     "",
     true},
    {"sarvo_excluialiquota",
     "Sarvo_ExecutaComando(\"ExcluiAliquota\",\" CodAliquotaProgramavel=1111 "
     "PercentualAliquota=2222\")",
     {},
     "",
     "",
     true},
    {"sarvo_cadastrameiopagamento",
     "Sarvo_ExecutaComando(\"DefineMeioPagamento\",\" CodMeioPagamentoProgram=1111 "
     "DescricaoMeioPagamento=\"2222\" NomeMeioPagamento=\"3333\" PermiteVinculado=4444\")",
     {},
     "",
     "",
     true},
    {"sarvo_excluimeiopagamento",
     "Sarvo_ExecutaComando(\"ExcluiMeioPagamento\",\" CodMeioPagamentoProgram=1111 "
     "NomeMeioPagamento=\"2222\"\")",
     {},
     "",
     "",
     true},
    {"sarvo_cadastranaofiscal",
     "Sarvo_ExecutaComando(\"DefineNaoFiscal\",\" CodNaoFiscal=1111 NomeNaoFiscal=\"2222\" "
     "DescricaoNaoFiscal=\"3333\" TipoNaoFiscal=No\")",
     {},
     "",
     "",
     true},
    {"sarvo_excluinaofiscal",
     "Sarvo_ExecutaComando(\"ExcluiNaoFiscal\",\" CodNaoFiscal=1111 NomeNaoFiscal=\"2222\"\")",
     {},
     "",
     "",
     true},
    {"sarvo_executacomando", "Sarvo_ExecutaComando(\"t1\",\"t2\")", {}, "", ""},
    {"sarvo_programaarredondamento", "Sarvo_ProgramaArredondamento()", {}, "", ""},
    {"sarvo_programatruncamento", "Sarvo_ProgramaTruncamento()", {}, "", ""},
    {"sarvo_verificaestadogaveta",
     "Sarvo_VerificaEstadoGaveta()",
     {"40"},
     " Retornou:P1: 40",
     " Retornou:P1: 101"},
    {"sarvo_verificaestadogavetastr",
     "Sarvo_VerificaEstadoGavetaStr()",
     {"r0"},
     " Retornou:P1: r0",
     " Retornou:P1: {1}"},
    {"sarvo_leituracheque", "Sarvo_LeituraCheque()", {"r0"}, " Resultado: r0", " Resultado: {35}"},
    {"sarvo_verificastatuscheque",
     "Sarvo_VerificaStatusCheque()",
     {"40"},
     " Resultado: 40",
     " Resultado: 0"},
    {"sarvo_leituramemoriafiscalserialdata",
     "Sarvo_LeituraMemoriaFiscalSerialData(\"t1\",\"t2\",\"t3\")",
     {},
     " Arquivo \"impr.txt\" criado!",
     " Arquivo \"impr.txt\" criado!"},
    {"sarvo_leituramemoriafiscalserialreducao",
     "Sarvo_LeituraMemoriaFiscalSerialReducao(\"t1\",\"t2\",\"t3\")",
     {},
     " Arquivo \"impr.txt\" criado!",
     " Arquivo \"impr.txt\" criado!"},
    {"sarvo_leituraxserial",
     "Sarvo_LeituraXSerial()",
     {},
     " Arquivo \"impr.txt\" criado!",
     " Arquivo \"impr.txt\" criado!"},
    {"sarvo_lenomerelatoriogerencial",
     "Sarvo_LeNomeRelatorioGerencial(\"t1\")",
     {"r0"},
     " Retorno: r0",
     " Retorno: {30}"},
    {"sarvo_learquivoretorno",
     "Sarvo_LeArquivoRetorno()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {6144}"},
    {"sarvo_modeloimpressora",
     "Sarvo_ModeloImpressora()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {30}"},
    {"sarvo_numeroseriecriptografado",
     "Sarvo_NumeroSerieCriptografado()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {30}"},
    {"sarvo_numeroseriedescriptografado",
     "Sarvo_NumeroSerieDescriptografado(\"t1\")",
     {"r0"},
     " Retorno: r0",
     " Retorno: {30}"},
    {"sarvo_relatoriotipo60analitico",
     "Sarvo_RelatorioTipo60Analitico()",
     {},
     " Arquivo \"RETORNO.txt\" criado!",
     " Arquivo \"RETORNO.txt\" criado!"},
    {"sarvo_relatoriotipo60mestre",
     "Sarvo_RelatorioTipo60Mestre()",
     {},
     " Arquivo \"RETORNO.txt\" criado!",
     " Arquivo \"RETORNO.txt\" criado!"},
    {"sarvo_verificareducaozautomatica",
     "Sarvo_VerificaReducaoZAutomatica()",
     {"40"},
     " Retorno: 40",
     " Retorno: 0"},
    {"sarvo_relatoriosintegramfd",
     "Sarvo_RelatorioSintegraMFD(101,\"t2\",\"t3\",\"t4\",\"t5\",\"t6\",\"t7\",\"t8\",\"t9\","
     "\"t10\",\"t11\",\"t12\",\"t13\",\"t14\")",
     {},
     " Arquivo \"t2\" gerado!",
     " Arquivo \"t2\" gerado!"},
    {"sarvo_lecodigonacionalidentificacaoecf",
     "Sarvo_LeCodigoNacionalIdentificacaoECF()",
     {"r0"},
     " CNI: r0",
     std::nullopt},
    {"sarvo_leparametrospaf",
     "Sarvo_LeParametrosPAF()",
     {"r0", "r1", "r2", "r3", "r4", "r5"},
     "CNPJ=r0 Data=r1 Hora=r2 NumSerie=r3 NumECF=r4 GrandeTotal=r5",
     std::nullopt},
    {"sarvo_acrescimos", "Sarvo_Acrescimos()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_cancelamentos", "Sarvo_Cancelamentos()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_cgc_ie", "Sarvo_CGC_IE()", {"r0", "r1"}, " Retorno: r0 - r1", " Retorno: {18} - {15}"},
    {"sarvo_clicheproprietario",
     "Sarvo_ClicheProprietario()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {186}"},
    {"sarvo_cnpj_ie",
     "Sarvo_CNPJ_IE()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {18} - {15}"},
    {"sarvo_contadorestotalizadoresnaofiscais",
     "Sarvo_ContadoresTotalizadoresNaoFiscais()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {44}"},
    {"sarvo_dadosultimareducao",
     "Sarvo_DadosUltimaReducaoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1279}"},
    {"sarvo_datahoraimpressora",
     "Sarvo_DataHoraImpressora()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {10} - {10}"},
    {"sarvo_datahorareducao",
     "Sarvo_DataHoraReducao()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {6} - {6}"},
    {"sarvo_datahorasoftwarebasico",
     "Sarvo_DataHoraSoftwareBasico()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {6} - {6}"},
    {"sarvo_datamovimento", "Sarvo_DataMovimento()", {"r0"}, " Retorno: r0", " Retorno: {6}"},
    {"sarvo_descontos", "Sarvo_Descontos()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_flagsfiscais", "Sarvo_FlagsFiscais()", {"40"}, " Retorno: 40", " Retorno: 0"},
    {"sarvo_flagsfiscaisstr", "Sarvo_FlagsFiscaisStr()", {"r0"}, " Retorno: r0", " Retorno: {3}"},
    {"sarvo_grandetotal", "Sarvo_GrandeTotal()", {"r0"}, " Retorno: r0", " Retorno: {18}"},
    {"sarvo_leindicadores", "Sarvo_LeIndicadores()", {"40"}, " Retorno: 40", " Retorno: 0"},
    {"sarvo_minutosimprimindo",
     "Sarvo_MinutosImprimindo()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_minutosligada", "Sarvo_MinutosLigada()", {"r0"}, " Retorno: r0", " Retorno: {4}"},
    {"sarvo_numerocaixa", "Sarvo_NumeroCaixa()", {"r0"}, " Retorno: r0", " Retorno: {4}"},
    {"sarvo_numerocupom", "Sarvo_NumeroCupom()", {"r0"}, " Retorno: r0", " Retorno: {6}"},
    {"sarvo_numerocuponscancelados",
     "Sarvo_NumeroCuponsCancelados()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_numerointervencoes",
     "Sarvo_NumeroIntervencoes()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_numeroloja", "Sarvo_NumeroLoja()", {"r0"}, " Retorno: r0", " Retorno: {4}"},
    {"sarvo_numerooperacoesnaofiscais",
     "Sarvo_NumeroOperacoesNaoFiscais()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {6}"},
    {"sarvo_numeroreducoes", "Sarvo_NumeroReducoes()", {"r0"}, " Retorno: r0", " Retorno: {4}"},
    {"sarvo_numeroserie", "Sarvo_NumeroSerie()", {"r0"}, " Retorno: r0", " Retorno: "},
    {"sarvo_numerosubstituicoesproprietario",
     "Sarvo_NumeroSubstituicoesProprietario()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_retornoaliquotas",
     "Sarvo_RetornoAliquotas()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {79}"},
    {"sarvo_retornoimpressora",
     "Sarvo_RetornoImpressora()",
     {"40", "r1"},
     " Retorno: 40 - r1",
     " Retorno: 0 - {2048}"},
    {"sarvo_simbolomoeda", "Sarvo_SimboloMoeda()", {"r0"}, " Retorno: r0", " Retorno: {2}"},
    {"sarvo_subtotal", "Sarvo_SubTotal()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_totaldiatroco", "Sarvo_TotalDiaTroco()", {"r0"}, " Retorno: r0", " Retorno: {18}"},
    {"sarvo_totaldoctroco", "Sarvo_TotalDocTroco()", {"r0"}, " Retorno: r0", " Retorno: {18}"},
    {"sarvo_totalicmscupom", "Sarvo_TotalIcmsCupom()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_ultimoitemvendido",
     "Sarvo_UltimoItemVendido()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_valorformapagamento",
     "Sarvo_ValorFormaPagamento(\"t1\")",
     {"r0"},
     " Retorno: {16} - r0",
     " Retorno: {16} - {14}"},
    {"sarvo_valorpagoultimocupom",
     "Sarvo_ValorPagoUltimoCupom()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {14}"},
    {"sarvo_valortotalizadornaofiscal",
     "Sarvo_ValorTotalizadorNaoFiscal(\"t1\")",
     {"r0"},
     " Retorno: r0",
     " Retorno: {13}"},
    {"sarvo_vendabruta", "Sarvo_VendaBruta()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_vendaliquida", "Sarvo_VendaLiquida()", {"r0"}, " Retorno: r0", " Retorno: {14}"},
    {"sarvo_verificaaliquotasicms",
     "Sarvo_VerificaAliquotasICMS()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {79}"},
    {"sarvo_verificaaliquotasiss",
     "Sarvo_VerificaAliquotasIss()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {79}"},
    {"sarvo_verificadepartamentos",
     "Sarvo_VerificaDepartamentos()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1019}"},
    {"sarvo_verificaestadoimpressora",
     "Sarvo_VerificaEstadoImpressora()",
     {"40", "41", "42"},
     " Retorno: 40 - 41 - 42",
     " Retorno: 0 - 0 - 0"},
    {"sarvo_verificaestadoimpressorastr",
     "Sarvo_VerificaEstadoImpressoraStr()",
     {"r0", "r1", "r2"},
     " Retorno: r0 - r1 - r2",
     " Retorno: {3} - {3} - {3}"},
    {"sarvo_verificaformaspagamento",
     "Sarvo_VerificaFormasPagamento()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {3016}"},
    {"sarvo_verificaindicealiquotasicms",
     "Sarvo_VerificaIndiceAliquotasICMS()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {48}"},
    {"sarvo_verificaindicealiquotasiss",
     "Sarvo_VerificaIndiceAliquotasIss()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {48}"},
    {"sarvo_verificamodooperacao",
     "Sarvo_VerificaModoOperacao()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1}"},
    {"sarvo_verificarecebimentonaofiscal",
     "Sarvo_VerificaRecebimentoNaoFiscal()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {2200}"},
    {"sarvo_verificatipoimpressora",
     "Sarvo_VerificaTipoImpressora()",
     {"40"},
     " Retorno: 40",
     " Retorno: 0"},
    {"sarvo_verificatipoimpressorastr",
     "Sarvo_VerificaTipoImpressoraStr()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {40}"},
    {"sarvo_verificatotalizadoresnaofiscais",
     "Sarvo_VerificaTotalizadoresNaoFiscais()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {179}"},
    {"sarvo_verificatotalizadoresparciais",
     "Sarvo_VerificaTotalizadoresParciais()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {445}"},
    {"sarvo_verificatruncamento",
     "Sarvo_VerificaTruncamento()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1}"},
    {"sarvo_verificazpendente", "Sarvo_VerificaZPendente()", {"40"}, " Retorno: 40", " Retorno: 0"},
    {"sarvo_versaofirmware", "Sarvo_VersaoFirmware()", {"r0"}, " Retorno: r0", " Retorno: {8}"},
    {"sarvo_cnpjmfd", "Sarvo_CNPJMFD()", {"r0"}, " Retorno: r0", " Retorno: {20}"},
    {"sarvo_comprovantesnaofiscaisnaoemitidosmfd",
     "Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_contadorcomprovantescreditomfd",
     "Sarvo_ContadorComprovantesCreditoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_contadorcupomfiscalmfd",
     "Sarvo_ContadorCupomFiscalMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_contadorestotalizadoresnaofiscaismfd",
     "Sarvo_ContadoresTotalizadoresNaoFiscaisMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {149}"},
    {"sarvo_contadorfitadetalhemfd",
     "Sarvo_ContadorFitaDetalheMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {6}"},
    {"sarvo_contadoroperacoesnaofiscaiscanceladasmfd",
     "Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_contadorrelatoriosgerenciaismfd",
     "Sarvo_ContadorRelatoriosGerenciaisMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_dadosultimareducaomfd",
     "Sarvo_DadosUltimaReducaoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1278}"},
    {"sarvo_datahoraultimodocumentomfd",
     "Sarvo_DataHoraUltimoDocumentoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {12}"},
    {"sarvo_datamovimentoultimareducaomfd",
     "Sarvo_DataMovimentoUltimaReducaoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {12}"},
    {"sarvo_grandetotalultimareducaomfd",
     "Sarvo_GrandeTotalUltimaReducaoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {18}"},
    {"sarvo_iniciofimcoosmfd",
     "Sarvo_InicioFimCOOsMFD()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {6} - {6}"},
    {"sarvo_iniciofimgtsmfd",
     "Sarvo_InicioFimGTsMFD()",
     {"r0", "r1"},
     " Retorno: r0 - r1",
     " Retorno: {18} - {18}"},
    {"sarvo_inscricaoestadualmfd",
     "Sarvo_InscricaoEstadualMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {20}"},
    {"sarvo_inscricaomunicipalmfd",
     "Sarvo_InscricaoMunicipalMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {20}"},
    {"sarvo_marcamodelotipoimpressoramfd",
     "Sarvo_MarcaModeloTipoImpressoraMFD()",
     {"r0", "r1", "r2"},
     " Retorno: r0 - r1 - r2",
     " Retorno: {15} - {20} - {7}"},
    {"sarvo_minutosemitindodocumentosfiscaismfd",
     "Sarvo_MinutosEmitindoDocumentosFiscaisMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_numeroseriememoriamfd",
     "Sarvo_NumeroSerieMemoriaMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {20}"},
    {"sarvo_percentuallivremfd",
     "Sarvo_PercentualLivreMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {6}"},
    {"sarvo_reducoesrestantesmfd",
     "Sarvo_ReducoesRestantesMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_statusestendidomfd",
     "Sarvo_StatusEstendidoMFD()",
     {"40"},
     " Retorno: 40",
     " Retorno: 0"},
    {"sarvo_subtotalcomprovantenaofiscalmfd",
     "Sarvo_SubTotalComprovanteNaoFiscalMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {14}"},
    {"sarvo_tamanhototalmfd", "Sarvo_TamanhoTotalMFD()", {"r0"}, " Retorno: r0", " Retorno: {10}"},
    {"sarvo_tempooperacionalmfd",
     "Sarvo_TempoOperacionalMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {4}"},
    {"sarvo_totallivremfd", "Sarvo_TotalLivreMFD()", {"r0"}, " Retorno: r0", " Retorno: {10}"},
    {"sarvo_valorformapagamentomfd",
     "Sarvo_ValorFormaPagamentoMFD(\"t1\")",
     {"r0"},
     " Retorno: t1 - r0",
     " Retorno: t1 - {14}"},
    {"sarvo_valortotalizadornaofiscalmfd",
     "Sarvo_ValorTotalizadorNaoFiscalMFD(\"t1\")",
     {"r0"},
     " Retorno: t1 - r0",
     " Retorno: t1 - {14}"},
    {"sarvo_verificaestadoimpressoramfd",
     "Sarvo_VerificaEstadoImpressoraMFD()",
     {"40", "41", "42", "43"},
     " Retorno: 40 - 41 - 42 - 43",
     " Retorno: 0 - 0 - 0 - 0"},
    {"sarvo_verificaformaspagamentomfd",
     "Sarvo_VerificaFormasPagamentoMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {919}"},
    {"sarvo_verificarecebimentonaofiscalmfd",
     "Sarvo_VerificaRecebimentoNaoFiscalMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1019}"},
    {"sarvo_verificarelatoriogerencialmfd",
     "Sarvo_VerificaRelatorioGerencialMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {659}"},
    {"sarvo_verificasensorpoucopapelmfd",
     "Sarvo_VerificaSensorPoucoPapelMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {1}"},
    {"sarvo_verificatotalizadoresnaofiscaismfd",
     "Sarvo_VerificaTotalizadoresNaoFiscaisMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {599}"},
    {"sarvo_verificatotalizadoresparciaismfd",
     "Sarvo_VerificaTotalizadoresParciaisMFD()",
     {"r0"},
     " Retorno: r0",
     " Retorno: {889}"},
    {"sarvo_executaleitura",
     "Sarvo_ExecutaLeitura(\"t1\",\"t2\")",
     {"r0"},
     " Retorno: r0",
     std::nullopt},
};

// Turns the {n} marks of an expected report into runs of blanks by copying the plain text between
// marks and writing n spaces for each mark. " Retorno: {18} - {15}" becomes " Retorno: ", 18
// blanks, " - " and 15 blanks. This keeps widths such as {6144} readable in the table.
std::string Expande(const std::string& texto) {
  // Static, so the pattern is compiled once for the many calls made by the table test. The
  // iterator below keeps a pointer to it, so it must outlive the loop. The braces are escaped
  // because a bare one would be read as a repetition count.
  static const std::regex brancos(R"(\{(\d+)\})");
  std::string resultado;
  // Marks the first character not yet copied to the result. It moves past each mark as that mark
  // is replaced.
  auto inicio = texto.cbegin();
  // The default-constructed fim is the end-of-sequence iterator, so a text without marks skips the
  // loop altogether.
  for (std::sregex_iterator m(texto.begin(), texto.end(), brancos), fim; m != fim; ++m) {
    // position() counts from the start of texto, not from the previous match, so it can be added
    // to cbegin() on each round. In " Retorno: {6} - {6}" the marks are at 10 and 16; the second
    // round copies the three characters from 13 up to 16.
    resultado.append(inicio, texto.cbegin() + m->position());
    // Group 1 holds the digits without the braces, and the pattern requires at least one, so stoul
    // has a number to read. The append overload used here takes the count first and then the
    // character.
    resultado.append(std::stoul((*m)[1]), ' ');
    inicio = texto.cbegin() + m->position() + m->length();
  }
  // Copies what follows the last mark. With no mark inicio is still at the beginning, so the whole
  // text is returned unchanged, and an empty text stays empty.
  return resultado.append(inicio, texto.cend());
}

// A command of the row's parameters, named P1..Pn, each filled: texts t1..tn, integers 101..10n;
// digit texts ("1111", "2222", ...) where they must be numbers: the commands the call layer builds
// (their bare values take no letters) and the reduction number of the RFD conversion.
nimbral::TComando Comando(const nimbral::LinhaComando& linha, bool construido) {
  nimbral::TComando comando;
  // The catalogue spelling becomes the command's name, and the tests expect this same spelling in
  // the start line.
  comando.Nome = std::string(linha.nomeCatalogo);
  // Counts from 1 so that k matches the number in P1, t1 and 101; the row's own list is indexed
  // with k - 1. A row without parameters gives an empty list.
  for (std::size_t k = 1; k <= linha.parametros.size(); ++k) {
    auto p = std::make_unique<nimbral::TParametro>();
    p->Nome = "P" + std::to_string(k);
    p->Tipo = linha.parametros[k - 1].tipo;
    // The row marks outputs, whereas the parameter marks inputs, hence the negation.
    p->Entrada = !linha.parametros[k - 1].saida;
    // The digit form repeats one character four times: k = 3 gives "3333". It stays a digit up to
    // the ninth parameter, which covers the built rows of kCasos, whose highest text is "6666".
    // The other form goes through to_string and so reaches "t14" for sarvo_relatoriosintegramfd.
    p->ValorTexto =
        construido ? std::string(4, static_cast<char>('0' + k)) : "t" + std::to_string(k);
    // Set whatever the parameter's type is, alongside the text. A command that reads the wrong one
    // of the two therefore shows up in the recorded call, as "t6" where 106 is expected. The value
    // 101 is also what the drawer command reports when the library writes nothing.
    p->ValorInteiro = 100 + static_cast<int32_t>(k);
    // Without this mark a command that checks its inputs stops with "Parametro não preenchido" and
    // makes no library call.
    p->Preenchido = true;
    // The list takes ownership; p is null after the move, so the parameter must be complete by
    // now.
    comando.Parametros.push_back(std::move(p));
  }
  // The count is a field of its own and does not follow the vector, so it is set after the last
  // push_back.
  comando.NumParametros = static_cast<int32_t>(comando.Parametros.size());
  return comando;
}

// GoogleTest creates a fresh fixture for each TEST_F, so recorded calls, window lines and scripted
// answers do not pass from one test to the next. Within a test they accumulate, which is why the
// loops below clear them between cases.
class TrataComandoTest : public testing::Test {
 protected:
  // Collects in lines, in order, what the dispatcher writes to the window. TrataComando is not
  // given this object, yet its output arrives here, so the window has to exist before a command is
  // run.
  manager_testing::RecordingWindow janela;
  // Stands in for the printer library. Answer(name, result, outputs) scripts a reply, with result
  // 1 for success and 0 for failure, and calls keeps the calls made as text. A function without a
  // scripted answer succeeds and leaves its outputs untouched; several tests rely on this.
  manager_testing::ScriptedLibrary sarvo;
};

// Compares the two sets by size and then by lookup. Equal sizes plus a successful lookup of each
// expected name leave no room for an extra command in the table, provided the names in kCasos are
// distinct.
TEST_F(TrataComandoTest, EveryRowOfTheTablesIsARowAndNoOtherIs) {
  ASSERT_EQ(kCasos.size(), 217u);
  // The second count catches a command added to the dispatcher's table without a row in kCasos;
  // the lookups below catch the reverse.
  ASSERT_EQ(nimbral::TabelaComandos().size(), 217u);
  // A non-fatal check, so one run lists the names that are missing instead of stopping at the
  // first.
  for (const Caso& caso : kCasos)
    EXPECT_NE(nimbral::ProcuraComando(caso.nome), nullptr) << caso.nome;
}

// Runs each row up to twice: first with scripted replies, checking the call and the report, then
// with no reply, checking the blank widths. Both runs use the same command object.
TEST_F(TrataComandoTest, EachCommandCallsItsFunctionWithItsParametersAndReportsItsReplies) {
  for (const Caso& caso : kCasos) {
    // The assertions below sit on the same lines for all rows, so the name is attached to their
    // failure messages to tell which row failed.
    SCOPED_TRACE(caso.nome);
    const nimbral::LinhaComando* linha = nimbral::ProcuraComando(caso.nome);
    // Fatal because linha is dereferenced just below. A failure here ends the whole test, so the
    // later rows are not tried.
    ASSERT_NE(linha, nullptr);
    const std::string chamada = caso.chamada;
    // Built once and reused for the second run. For sarvo_verificaestadogaveta the first run
    // reports the reply 40 and the second reports 101 again, so the test also requires that a
    // reply does not overwrite the parameter's integer.
    nimbral::TComando comando = Comando(*linha, caso.construido);
    // The fixture is shared by the whole loop; without clearing, lines left by the previous row
    // would break the exact comparisons below.
    sarvo.calls.clear();
    janela.lines.clear();

    // For a command whose function is absent the outcome is a refusal: the result is false,
    // nothing is called, and the failure line names the reason right after the start line.
    if (chamada.empty()) {
      EXPECT_FALSE(linha->Disponivel());
      EXPECT_FALSE(nimbral::TrataComando(comando));
      EXPECT_THAT(sarvo.calls, IsEmpty());
      EXPECT_THAT(janela.lines,
                  ElementsAre("-> Executando " + comando.Nome,
                              "<- Operação falhou! Comando não disponível nesta versão"));
      // An empty call text has no function name to script, so the rest of the loop body does not
      // apply.
      continue;
    }
    // Cuts at the first parenthesis, so "Sarvo_ExecutaComando("DefineAliquota",..." gives
    // Sarvo_ExecutaComando. Commands built by the call layer therefore script the function really
    // called, not one named like the command.
    const std::string funcao = chamada.substr(0, chamada.find('('));
    // Has to precede the run, because the reply is consumed while the command executes. A row
    // without outputs passes an empty list and scripts just the success result.
    sarvo.Answer(funcao, 1, caso.saidas);
    EXPECT_TRUE(nimbral::TrataComando(comando));
    // Fatal because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(sarvo.calls.empty());
    // Looks at the last recorded call alone, so a call made before it would not fail this check.
    EXPECT_EQ(sarvo.calls.back(), chamada);
    // ElementsAre requires exactly these two lines in this order, so a stray extra line fails too.
    // The expected report is expanded here as well, because it can hold blanks next to a reply.
    EXPECT_THAT(janela.lines,
                ElementsAre("-> Executando " + comando.Nome, kSucesso + Expande(caso.relato)));

    // Tests for a missing value, not for an empty one. Rows with "" go on to the second run and
    // must again write the bare success text.
    if (!caso.relatoEmBranco) continue;
    // The recorded calls are left alone, since the second run checks the report and not the call.
    janela.lines.clear();
    // No new answer is scripted. The earlier one served the first run, so this time the library
    // succeeds without writing, and the report shows the buffers as they were prepared before the
    // call.
    EXPECT_TRUE(nimbral::TrataComando(comando));
    EXPECT_THAT(janela.lines, ElementsAre("-> Executando " + comando.Nome,
                                          kSucesso + Expande(*caso.relatoEmBranco)));
  }
}

// On a failed call the dispatcher asks Sarvo_RetornoImpressora for the cause, so two functions are
// scripted: the command's own and the one that explains the failure.
TEST_F(TrataComandoTest, AFailedCallWritesTheErrorLineAndTheFailure) {
  nimbral::TComando comando;
  comando.Nome = "Sarvo_LeituraX";
  // Result 0 marks the failure. The command has no parameters, so the failure can come from the
  // call alone.
  sarvo.Answer("Sarvo_LeituraX", 0);
  // This second call succeeds and delivers an integer code and a text, the same outputs as in the
  // row for sarvo_retornoimpressora. They become "-6 - Impressora desligada" in the error line.
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-6", "Impressora desligada"});
  EXPECT_FALSE(nimbral::TrataComando(comando));
  // The cause stands between the start line and the closing failure line, which carries no reason
  // of its own here.
  EXPECT_THAT(janela.lines,
              ElementsAre("-> Executando Sarvo_LeituraX", "  <- Erro nº: -6 - Impressora desligada",
                          "<- Operação falhou!"));
}

// Matching and display treat the name differently: the lookup ignores case and outer blanks, while
// the window shows the name untouched.
TEST_F(TrataComandoTest, NamesMatchWithoutCaseAndSurroundingBlanksAndShowAsWritten) {
  nimbral::TComando comando;
  comando.Nome = " SARVO_LeituraX ";
  EXPECT_TRUE(nimbral::TrataComando(comando));
  // The library function is called under its own spelling, whatever the command looked like, and
  // exactly once.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraX()"));
  // Two blanks follow "Executando": one belongs to the message and the other to the name. The
  // blank at the end is the name's as well.
  EXPECT_THAT(janela.lines, ElementsAre("-> Executando  SARVO_LeituraX ", kSucesso));
}

// An unknown name differs from an unavailable command: the result is false in both cases, but here
// no failure line follows. A caller that needs to notice it must use the return value.
TEST_F(TrataComandoTest, AnUnknownNameWritesOnlyItsStartLine) {
  nimbral::TComando comando;
  comando.Nome = "Sarvo_NaoExiste";
  EXPECT_FALSE(nimbral::TrataComando(comando));
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(janela.lines, ElementsAre("-> Executando Sarvo_NaoExiste"));
}

// Builds a command by hand, without consulting the table, so a test can give it fewer parameters
// than its row reads. Preenchido, Entrada and ValorInteiro keep their defaults; the tests below
// depend on a new parameter counting as unfilled. The parameters all share the name "P" unless a
// test renames one.
nimbral::TComando Parametros(const std::string& nome, std::vector<std::string> textos) {
  nimbral::TComando comando;
  comando.Nome = nome;
  // A non-const reference into the function's own copy of the list, so each text can be moved into
  // its parameter.
  for (std::string& texto : textos) {
    auto p = std::make_unique<nimbral::TParametro>();
    p->Nome = "P";
    p->Tipo = "string";
    p->ValorTexto = std::move(texto);
    comando.Parametros.push_back(std::move(p));
  }
  // An empty list gives 0, which is how the tests express a command without parameters.
  comando.NumParametros = static_cast<int32_t>(comando.Parametros.size());
  return comando;
}

// Some commands do not look at Preenchido. For these an unfilled parameter is no obstacle, and its
// empty text reaches the library as an empty quoted argument.
TEST_F(TrataComandoTest, AnUncheckedCommandRunsWithWhatItsParametersHold) {
  nimbral::TComando comando = Parametros("Sarvo_AbreCupom", {""});
  EXPECT_TRUE(nimbral::TrataComando(comando));
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_AbreCupom(\"\")"));
}

// One unfilled input is enough to stop a checked command, even when the parameter already holds a
// text: "10,00" is present here but not marked.
TEST_F(TrataComandoTest, ACheckedCommandWithOneInputUnfilledCallsNothing) {
  nimbral::TComando comando = Parametros("Sarvo_EfetuaFormaPagamento", {"Dinheiro", "10,00"});
  // Fills the first parameter and leaves the second, so a check that looked at the first alone
  // would let the command through.
  comando.Parametros[0]->Preenchido = true;
  EXPECT_FALSE(nimbral::TrataComando(comando));
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(janela.lines, ElementsAre("-> Executando Sarvo_EfetuaFormaPagamento",
                                        "<- Operação falhou! Parametro não preenchido"));
  // Completes the same command object, which shows that the refusal left it usable.
  comando.Parametros[1]->Preenchido = true;
  EXPECT_TRUE(nimbral::TrataComando(comando));
  // The list has a single entry because the refused attempt recorded nothing; calls is not cleared
  // between the two attempts.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_EfetuaFormaPagamento(\"Dinheiro\",\"10,00\")"));
}

// Here the dispatcher throws instead of returning false. A caller must be ready for ErroExecucao
// as well as for the result, and the window is then left with a start line that has no outcome.
TEST_F(TrataComandoTest, AListShorterThanTheRowReadsEndsTheRunAfterTheStartLine) {
  struct {
    const char* nome;
    std::vector<std::string> textos;
  } casos[] = {
      {"Sarvo_Suprimento", {"10,00"}},               // reads 1T 2T
      {"Sarvo_VerificaEstadoGavetaStr", {}},         // Retornou names the first parameter
      {"Sarvo_LeituraMemoriaFiscalSerialData", {}},  // checked, but nothing is unfilled
  };
  // The struct has no name, so auto is needed to refer to its elements.
  for (auto& caso : casos) {
    janela.lines.clear();
    nimbral::TComando comando = Parametros(caso.nome, caso.textos);
    EXPECT_THROW(nimbral::TrataComando(comando), nimbral::ErroExecucao) << caso.nome;
    // Shows the order of work: the start line is written before the parameters are read, and no
    // failure line is added when the exception leaves the dispatcher.
    EXPECT_THAT(janela.lines, ElementsAre("-> Executando " + std::string(caso.nome)));
  }
  // Placed after the loop and never cleared inside it, so it covers the three cases together. For
  // the drawer command this means the missing parameter is noticed before the library is called,
  // although its name is wanted just for the report.
  EXPECT_THAT(sarvo.calls, IsEmpty());
}

// The parameter is text, but the RFD conversion needs an integer from it. "abc" ends in an
// exception before the library is reached, which is why the table row for this command uses
// "1111".
TEST_F(TrataComandoTest, AReductionNumberThatIsNoIntegerEndsTheRun) {
  nimbral::TComando comando = Parametros("RFD_ConvertedaMFD", {"abc"});
  // Marked as filled so that the exception can come from the number and not from a missing input.
  comando.Parametros[0]->Preenchido = true;
  EXPECT_THROW(nimbral::TrataComando(comando), nimbral::ErroExecucao);
  EXPECT_THAT(janela.lines, ElementsAre("-> Executando RFD_ConvertedaMFD"));
  EXPECT_THAT(sarvo.calls, IsEmpty());
}

// Covers both sources of the reported state: the parameter's own integer when the library writes
// nothing, and the library's reply otherwise.
TEST_F(TrataComandoTest, TheDrawerStateIsReportedUnderTheFirstParametersName) {
  nimbral::TComando comando = Parametros("Sarvo_VerificaEstadoGaveta", {""});
  // Replaces the default "P", so the report proves that the label is taken from the parameter and
  // is not a fixed text.
  comando.Parametros[0]->Nome = "Estado";
  // Seeds the value the first run should report. 7 differs from the scripted 1 and from a zeroed
  // output, so the three cannot be confused.
  comando.Parametros[0]->ValorInteiro = 7;
  EXPECT_TRUE(nimbral::TrataComando(comando));
  // Scripted after the first run on purpose: that run has to meet a library that leaves its output
  // alone.
  sarvo.Answer("Sarvo_VerificaEstadoGaveta", 1, {"1"});
  EXPECT_TRUE(nimbral::TrataComando(comando));
  // The lines are not cleared between the runs, so one comparison covers both: first the seeded 7,
  // then the library's 1.
  EXPECT_THAT(
      janela.lines,
      ElementsAre("-> Executando Sarvo_VerificaEstadoGaveta", kSucesso + " Retornou:Estado: 7",
                  "-> Executando Sarvo_VerificaEstadoGaveta", kSucesso + " Retornou:Estado: 1"));
}

// Covers two steps at once. The text buffer of this command is 2048 blanks wide, so a report
// without trailing blanks shows the cut at the zero, and the accented letters show the change of
// encoding.
TEST_F(TrataComandoTest, TextRepliesAreReportedUpToTheirTerminatingZeroInUtf8) {
  nimbral::TComando comando = Parametros("sarvo_retornoimpressora", {});
  // The bytes E7, E3 and E1 are ç, ã and á in Latin-1, one byte each. A hexadecimal escape takes
  // in as many hexadecimal digits as follow it; the o and l after them are none, so the literal
  // needs no splitting.
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-6", "Opera\xE7\xE3o inv\xE1lida"});
  EXPECT_TRUE(nimbral::TrataComando(comando));
  // Compares the outcome line alone. The accented letters take two bytes each in the expected
  // UTF-8 text, so a reply passed on unconverted would not match.
  EXPECT_THAT(janela.lines.back(), kSucesso + " Retorno: -6 - Operação inválida");
}

}  // namespace
