#include "records/FitaRFD.h"

#include <string>
#include <vector>

#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr std::size_t kFaixas = TabelaAliquotas::kFaixas;
constexpr char kTracos[] = "----------";

// Document kinds of the tape, by their titles.
enum Tipo : int {
  kNenhum = 0,
  kCupom = 1,
  kCupomCancelado = 2,
  kCancelamento = 3,
  kLeituraX = 4,
  kReducaoZ = 5,
  kGerencial = 6,
  kComprovanteCredito = 7,
  kLeituraMF = 8,
  kNaoFiscal = 9,
};

// A literal of the tape in its normalised form (NormalizaTexto), made once.
class Texto {
 public:
  explicit Texto(std::string_view literal) : normalizado_(NormalizaTexto(literal)) {}
  bool InicioDe(std::string_view normalizada) const {
    return normalizada.starts_with(normalizado_);
  }
  bool Em(std::string_view normalizada) const {
    return normalizada.find(normalizado_) != std::string_view::npos;
  }

 private:
  std::string normalizado_;
};

struct Banner {
  Texto linha;
  const char* marca;
  const char* modelo;
  const char* tipo;
  bool fabricante;  // the maker's own printers: maker code "SR"
  int variante;     // footer variant, -1 unchanged
  bool versao;      // also gives the basic-software version
};

const std::vector<Banner>& Banners() {
  static const std::vector<Banner> banners = {
      {Texto("SARVO      KM4                  ECF-PDV"), "SARVO", "KM4", "ECF-PDV", true, 2, false},
      {Texto("SARVO      R4                    ECF-IF"), "SARVO", "R4", "ECF-IF", true, 2, false},
      {Texto("QVN        QVN/1KYT LOGGER      ECF-IF"), "QVN", "QVN/1KYT LOGGER", "ECF-IF", false,
       -1, false},
      {Texto("QVN        QVN/2KAD LOGGER      ECF-IF"), "QVN", "QVN/2KAD LOGGER", "ECF-IF", false,
       -1, false},
      {Texto("QVN        QVN-820               ECF-IF"), "QVN", "QVN-820", "ECF-IF", false, -1,
       false},
      {Texto("SARVO      QT 4100RP"), "SARVO", "QT 4100RP", "ECF-IF", true, -1, false},
      {Texto("SARVO      SARVO KYT"), "SARVO", "SARVO KYT", "ECF-IF", true, -1, true},
  };
  return banners;
}

// The named totalizers of the Z, in the order they are tried.
struct TotalizadorZ {
  Texto inicio;
  const char* nome;
};

const std::vector<TotalizadorZ>& TotalizadoresZ() {
  static const std::vector<TotalizadorZ> nomes = {
      {Texto("SUBSTITUI\xC7\xC3O TRIBUT\xC1RIA ICMS:"), "F1"},
      {Texto("F1="), "F1"},
      {Texto("ISENTO ICMS:"), "I1"},
      {Texto("I1="), "I1"},
      {Texto("N\xC3O INCID\xD2NCIA ICMS:"), "N1"},
      {Texto("N1="), "N1"},
      {Texto("SUBSTITUI\xC7\xC3O TRIBUT\xC1RIA ISSQN:"), "FS1"},
      {Texto("ISENTO ISSQN:"), "IS1"},
      {Texto("N\xC3O INCID\xD2NCIA ISSQN:"), "NS1"},
      {Texto("CANCELAMENTO ICMS:"), "Can-T"},
      {Texto("DESCONTO ICMS:"), "DT"},
      {Texto("TOTAL OPERA\xC7\xD5"
             "ES N\xC3O-FISCAIS"),
       "OPNF"},
      {Texto("CANCELAMENTO ISSQN:"), "Can-S"},
      {Texto("ACR\xC9SCIMO ICMS:"), "AT"},
  };
  return nomes;
}

// The texts the passes look for.
struct Textos {
  Texto reducao{"REDU\xC7\xC3O  Z"};
  Texto movimento{"MOVIMENTO DO DIA:"};
  Texto totalizadorGeral{"TOTALIZADOR GERAL:"};
  Texto leituraMF{"LEITURA MEMORIA FISCAL"};
  Texto cgc{"CGC / CPF:-"};
  Texto nome{"NOME:"};
  Texto cdc{"CDC:"};
  Texto grg{"GRG:"};
  Texto contadorReducoes{"CONTADOR DE REDU"};
  Texto contadorReinicios{"CONTADOR DE REIN"};
  Texto vendaBruta{"VENDA BRUTA DI\xC1RIA:"};
  Texto naoFiscais{"TOTALIZADORES N\xC3O FISCAIS"};
  Texto descontosNF{"DESCONTOS N\xC3O-FISCAIS"};
  Texto acrescimosNF{"ACR\xC9SCIMOS N\xC3O-FISCAIS"};
  Texto cancelamentosNF{"CANCELAMENTOS N\xC3O-FISCAIS"};
  Texto meios{"MEIOS DE PAGAMENTO"};
  Texto troco{"TROCO"};
  Texto totalPagar{"TOTAL R$"};
  Texto itemCancelado{"item cancelado:"};
  Texto cancelamentoItem{"cancelamento item:"};
  Texto descontoItem{"desconto item"};
  Texto acrescimoItem{"acr\x82scimo item"};
  Texto subtotal{"SUBTOTAL"};
  Texto desconto{"DESCONTO"};
  Texto acrescimo{"acr\x82scimo"};
  Texto total{"TOTAL"};
};

const Textos& T() {
  static const Textos textos;
  return textos;
}

bool Branca(std::string_view linha) {
  return linha.find_first_not_of(" \t") == std::string_view::npos;
}

std::string Cabe(std::string_view texto, std::size_t n) {
  return std::string(texto.substr(0, n));
}

}  // namespace

bool CabecalhoUsuario::Le(std::string_view linha) {
  if (fim_ || naoBrancas_ >= 4) return false;
  if (linha.starts_with("CNPJ:") || linha.starts_with(kTracos)) {
    fim_ = true;
    return false;
  }
  if (naoBrancas_ == 0) {
    e02_.nome = Cabe(Apara(linha), 40);
  } else {
    e02_.endereco = Cabe(e02_.endereco + CompletaEspacos(linha, 48), 120);
  }
  if (!Branca(linha)) ++naoBrancas_;
  return true;
}

// --- First pass ----------------------------------------------------------------------------

bool FitaRFD::PrimeiraPassagem(const std::vector<std::string_view>& linhas) {
  reducao_ = c_.imagens.e12;
  CabecalhoUsuario cabecalho(c_.imagens.e02);
  bool coo = false, parteZ = false;
  janela_.Limpa();
  for (std::string_view linha : linhas) {
    janela_.Adiciona(linha);
    cabecalho.Le(linha);
    if (!coo) {
      coo = Trecho(linha, 39, 42) == "COO:";
      continue;
    }
    const std::string normalizada = NormalizaTexto(linha);
    if (T().reducao.Em(normalizada)) {
      parteZ = true;
      indiceE13_ = 0;
    }
    if (!parteZ) continue;
    ParteZ(linha, normalizada);
    if (foraDoIntervalo_) return false;
  }
  return true;
}

void FitaRFD::ParteZ(std::string_view linha, std::string_view normalizada) {
  const std::string_view primeira = Trecho(linha, 1, 1);
  if (Trecho(linha, 4, 4) == "=") {
    if (primeira == "S" || primeira == "T") {
      const int faixa = InteiroOuPadrao(Trecho(linha, 2, 3), -1);
      if (faixa >= 0 && faixa < static_cast<int>(kFaixas)) {
        tabela.faixas[static_cast<std::size_t>(faixa)] =
            std::string(primeira) + CompletaZeros(Trecho(linha, 5, 9), 4);
      }
    }
    return;
  }
  if (Trecho(linha, 7, 7) == "%") {
    if (ambiente_.storage && tabela.proximaLivre < kFaixas) {
      tabela.faixas[tabela.proximaLivre++] =
          std::string(primeira) + CompletaZeros(Trecho(linha, 2, 6), 4);
    }
    return;
  }
  if (T().movimento.InicioDe(normalizada)) {
    const std::string data = Apara(Finais(linha, 15));
    c_.DataMovimentoRFD = InverteData(data);
    foraDoIntervalo_ = !ambiente_.dataInicial.empty() && !ambiente_.dataFinal.empty() &&
                       !DataNoIntervalo(data, ambiente_.dataInicial, ambiente_.dataFinal);
    return;
  }
  if (T().totalizadorGeral.Em(normalizada)) {
    c_.imagens.e02.gt = Digitos(Apara(Trecho(linha, 20)), 18);
    return;
  }
  for (const Banner& banner : Banners()) {
    if (!banner.linha.Em(normalizada)) continue;
    c_.marca = banner.marca;
    c_.modeloECF = banner.modelo;
    c_.tipoECF = banner.tipo;
    if (banner.fabricante) c_.CodigoFabricanteRFD = "SR";
    if (banner.variante >= 0) variante_ = banner.variante;
    if (banner.versao) c_.imagens.e01.versaoSB = Cabe(ValorAposRotulo(janela_, "VERS\xC3O:"), 10);
    return;
  }
  if (linha.starts_with("FAB:")) {
    LeLinhaFabricacao(linha, c_.cabecalho.serie, c_.cabecalho.letraMF);
    c_.cabecalho.modelo = c_.modeloECF;
    c_.imagens.e01.versaoSB = Cabe(ValorAposRotulo(janela_, "VERS\xC3O:"), 10);
    if (c_.imagens.e01.versaoSB == "01.00.00") variante_ = 0;
  }
}

// --- Second pass ---------------------------------------------------------------------------

void FitaRFD::ApagaArmazem() {
  armazem_.Apaga();
  indiceE13_ = indiceE17_ = indiceE18_ = indiceE21_ = 0;
}

bool FitaRFD::EscreveDocumento() {
  if (!ambiente_.escreveDocumento()) return false;
  ApagaArmazem();
  return true;
}

bool FitaRFD::SegundaPassagem(const std::vector<std::string_view>& linhas) {
  ApagaArmazem();
  janela_.Limpa();
  acumulador_ = RegistroE14{};
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    if (Branca(linhas[i])) continue;
    if (!Linha(linhas, i)) return false;
  }
  // The last document is written once the tape has ended; a coupon the tape cut before its footer
  // has items but no E14, and is left out.
  if ((tipo_ == kCupom || tipo_ == kCupomCancelado) && !gravaPendente_) {
    ApagaArmazem();
    return true;
  }
  return EscreveDocumento();
}

// A coupon the tape cut before its footer, followed by the next document's first line: its
// items and payments are dropped (an E15 needs its E14) and the next document starts.
bool FitaRFD::CupomSemRodape(std::string_view linha) {
  int data = 0;
  if (Trecho(linha, 39, 42) != "COO:" || !DataValida(Trecho(linha, 1, 10), data)) return false;
  const bool cupom = tipo_ == kCupom || tipo_ == kCupomCancelado;
  if (!cupom && !tituloCupom_) return false;
  Registra("***Cupom sem rodape descartado: COO " + c_.cabecalho.coo);
  if (cupom && !gravaPendente_) ApagaArmazem();
  tipo_ = kNenhum;
  tituloCupom_ = false;
  IniciaDocumento(linha);
  return true;
}

bool FitaRFD::Linha(const std::vector<std::string_view>& linhas, std::size_t& i) {
  const std::string_view linha = linhas[i];
  janela_.Adiciona(linha);
  if (!iniciado_) {
    if (Trecho(linha, 39, 42) == "COO:") IniciaDocumento(linha);
    return true;
  }
  if (CupomSemRodape(linha)) return true;
  if (tipo_ != kNenhum && gravaPendente_) {
    if (!EscreveDocumento()) return false;
    gravaPendente_ = false;
  }
  const std::string normalizada = NormalizaTexto(linha);
  if (Comprador(linha, normalizada) || Titulo(linha, normalizada)) return !erro_;
  if (linha.starts_with("FAB:")) return Rodape(linha);

  if (tipo_ == kReducaoZ) RegrasZ(linha, normalizada);
  if (tituloCupom_) {
    tituloCupom_ = false;
    tipo_ = kCupom;
    ZeraAcumulador();
    if (c_.DataMovimentoRFD.empty()) c_.DataMovimentoRFD = dataDocumento_;
    numeroItem_ = 1;
    item_ = "001";
  }
  if (tipo_ == kCupom) RegrasCupom(linhas, i, normalizada);
  if (primeiraAposCOO_) {
    contador_ = T().cdc.InicioDe(normalizada) || T().grg.InicioDe(normalizada)
                    ? std::string(Trecho(linha, 5, 10))
                    : std::string("0");
    primeiraAposCOO_ = false;
  }
  return !erro_;
}

void FitaRFD::IniciaDocumento(std::string_view linha) {
  iniciado_ = true;
  c_.cabecalho.ccf = Trecho(linha, 27, 32);
  c_.cabecalho.coo = Trecho(linha, 43, 48);
  dataDocumento_ = std::string(Trecho(linha, 7, 10)) + std::string(Trecho(linha, 4, 5)) +
                   std::string(Trecho(linha, 1, 2));
  horaDocumento_ = std::string(Trecho(linha, 12, 13)) + std::string(Trecho(linha, 15, 16)) +
                   std::string(Trecho(linha, 18, 19));
  primeiraAposCOO_ = true;
}

bool FitaRFD::Comprador(std::string_view linha, std::string_view normalizada) {
  if (EhLinhaConsumidor(normalizada)) {
    acumulador_.documentoComprador = Digitos(linha, 14);
  } else if (T().cgc.InicioDe(normalizada)) {
    acumulador_.documentoComprador = Digitos(Trecho(linha, 11), 14);
  } else if (T().nome.InicioDe(normalizada) &&
             EhLinhaConsumidor(NormalizaTexto(janela_.Anterior(1)))) {
    acumulador_.nomeComprador = Cabe(Trecho(linha, 7), 40);
  } else {
    return false;
  }
  return true;
}

bool FitaRFD::Titulo(std::string_view linha, std::string_view normalizada) {
  const std::string titulo = Apara(linha);
  if (titulo == "CUPOM FISCAL") {
    tituloCupom_ = true;
  } else if (titulo == "CUPOM FISCAL CANCELADO") {
    tipo_ = kCupomCancelado;
  } else if (titulo == "CANCELAMENTO" && tituloCupom_) {
    tipo_ = kCancelamento;
    tituloCupom_ = false;
    MarcaCupomCancelado();
  } else if (titulo == "LEITURA  X") {
    tipo_ = kLeituraX;
  } else if (titulo == "RELATORIO GERENCIAL") {
    tipo_ = kGerencial;
  } else if (titulo == "COMPROVANTE NAO-FISCAL") {
    tipo_ = kNaoFiscal;
  } else if (titulo == "COMPROVANTE CREDITO OU DEBITO") {
    tipo_ = kComprovanteCredito;
  } else if (T().reducao.Em(normalizada)) {
    tipo_ = kReducaoZ;
  } else if (T().leituraMF.Em(normalizada)) {
    tipo_ = kLeituraMF;
  } else {
    return false;
  }
  return true;
}

// The coupon before a cancellation is still in the store until the next line writes it. Without
// one (the document before was no coupon, or belongs to another Z) there is nothing to mark: the
// E14 image left from an earlier coupon must not be written as a coupon of its own.
void FitaRFD::MarcaCupomCancelado() {
  if (armazem_.Conta(kTipoE14) == 0 || !armazem_.Le(c_.imagens, kTipoE14, 0)) {
    Registra("***CANCELAMENTO sem cupom anterior: COO " + c_.cabecalho.coo);
    return;
  }
  RegistroE14 cupom = c_.imagens.e14;
  cupom.cancelado = "S";
  Grava(c_.imagens.e14, cupom, kTipoE14, 0);
}

bool FitaRFD::Rodape(std::string_view linha) {
  RegistroRFD& cab = c_.cabecalho;
  cab.modelo = c_.modeloECF;
  c_.imagens.e01.numeroECF = Cabe(ValorAposRotulo(janela_, "ECF:"), 3);
  c_.imagens.e01.versaoSB = Cabe(ValorAposRotulo(janela_, "VERS\xC3O:"), 10);
  iniciado_ = false;
  LeLinhaFabricacao(linha, cab.serie, cab.letraMF);

  if (tipo_ == kCupom || tipo_ == kCupomCancelado) {
    RegistroE14 cupom = acumulador_;
    cupom.codigo = "E14";
    CopiaCabecalhoRFD(cupom, cab);
    if (tipo_ == kCupomCancelado) cupom.cancelado = "S";
    Grava(c_.imagens.e14, cupom, kTipoE14, 0);
    for (int tipo : {kTipoE15, kTipoE21}) {
      for (int i = 0, n = armazem_.Conta(tipo); i < n && !erro_; ++i) {
        armazem_.Le(c_.imagens, tipo, i);
        CopiaCabecalhoRFD(tipo == kTipoE15 ? static_cast<RegistroRFD&>(c_.imagens.e15)
                                           : static_cast<RegistroRFD&>(c_.imagens.e21),
                          cab);
        if (!armazem_.Grava(c_.imagens, tipo, i)) erro_ = true;
      }
    }
  } else if (tipo_ >= kLeituraX && tipo_ <= kNaoFiscal) {
    RegistroE16 e16;
    e16.codigo = "E16";
    CopiaCabecalhoRFD(e16, cab);
    e16.gnf = e16.grg = e16.cdc = e16.crz = "0";
    DataHoraRodape(linha, e16);
    static constexpr const char* kDenominacoes[] = {"LX", "RZ", "RG", "CC", "MF", "CN"};
    e16.denominacao = kDenominacoes[tipo_ - kLeituraX];
    if (tipo_ == kReducaoZ) e16.crz = contador_;
    if (tipo_ == kGerencial || tipo_ == kComprovanteCredito || tipo_ == kNaoFiscal) {
      e16.gnf = cab.ccf;
    }
    if (tipo_ == kGerencial) e16.grg = contador_;
    if (tipo_ == kComprovanteCredito) e16.cdc = Trecho(contador_, 3, 6);
    Grava(c_.imagens.e16, e16, kTipoE16, 0);
    if (tipo_ == kReducaoZ) {
      reducao_.codigo = "E12";
      CopiaCabecalhoRFD(reducao_, cab);
      reducao_.dataMovimento = c_.DataMovimentoRFD;
      reducao_.dataEmissao = dataDocumento_;
      reducao_.horaEmissao = horaDocumento_;
      reducao_.descontoISSQN = ambiente_.permiteISS && ambiente_.permiteISS() ? "S" : "N";
      Grava(c_.imagens.e12, reducao_, kTipoE12, 0);
      reducaoCompleta_ = !erro_ && !Apara(cab.serie).empty();
    }
  }
  tipo_ = kNenhum;
  gravaPendente_ = true;
  acumulador_.nomeComprador.clear();
  acumulador_.documentoComprador.clear();
  return !erro_;
}

// Date and time of a document other than a coupon, where the footer variant prints them.
void FitaRFD::DataHoraRodape(std::string_view linha, RegistroE16& e16) const {
  if (variante_ == 2) {
    const std::string_view antes = janela_.Anterior(1);
    e16.data = InverteData(Trecho(antes, 29, 38));
    e16.hora = std::string(Trecho(antes, 40, 41)) + std::string(Trecho(antes, 43, 44)) +
               std::string(Trecho(antes, 46, 47));
  } else if (variante_ == 1) {
    e16.data = InverteData(DataHoraRecente(janela_, '/'));
    e16.hora = SomenteDigitos(DataHoraRecente(janela_, ':'));
  } else {
    e16.data = InverteData(Trecho(linha, 28, 37));
    e16.hora = std::string(Trecho(linha, 39, 40)) + std::string(Trecho(linha, 42, 43)) +
               std::string(Trecho(linha, 45, 46));
  }
}

void FitaRFD::RegrasZ(std::string_view linha, std::string_view normalizada) {
  const Textos& t = T();
  if (t.contadorReducoes.InicioDe(normalizada)) {
    reducao_.crz = Trecho(linha, 43, 48);
    contador_ = reducao_.crz;
  } else if (t.contadorReinicios.InicioDe(normalizada)) {
    reducao_.cro = Trecho(linha, 43, 48);
  } else if (t.vendaBruta.InicioDe(normalizada)) {
    reducao_.vendaBruta = Digitos(Trecho(linha, 20, 62), 14);
  }

  if (t.naoFiscais.Em(normalizada)) {
    secaoNaoFiscal_ = primeiraNaoFiscal_ = true;
  } else if (secaoNaoFiscal_) {
    if (primeiraNaoFiscal_) {
      primeiraNaoFiscal_ = false;
    } else if (Finais(linha, 10) == kTracos) {
      secaoNaoFiscal_ = false;
    } else if (!t.descontosNF.InicioDe(normalizada) && !t.acrescimosNF.InicioDe(normalizada) &&
               !t.cancelamentosNF.InicioDe(normalizada)) {
      RegistroE17 e17;
      e17.codigo = "E17";
      CopiaCabecalhoRFD(e17, c_.cabecalho);
      e17.crz = CompletaZeros(crz_, 6);
      e17.nome = Cabe(Trecho(linha, 4, 19), 15);
      e17.valor = Digitos(Trecho(linha, 30, 69), 13);
      Grava(c_.imagens.e17, e17, kTipoE17, indiceE17_++);
    }
  }

  if (t.meios.Em(normalizada)) {
    secaoMeios_ = primeiroMeio_ = true;
  } else if (secaoMeios_) {
    if (primeiroMeio_) {
      primeiroMeio_ = false;
    } else {
      RegistroE18 e18;
      e18.codigo = "E18";
      CopiaCabecalhoRFD(e18, c_.cabecalho);
      e18.crz = CompletaZeros(crz_, 6);
      const bool troco = t.troco.Em(normalizada);
      e18.nome = troco ? std::string("TROCO") : Cabe(Trecho(linha, 5, 20), 15);
      e18.valor = Digitos(Trecho(linha, 24, 63), 13);
      Grava(c_.imagens.e18, e18, kTipoE18, indiceE18_++);
      if (troco) secaoMeios_ = false;
    }
  }

  std::string nome;
  bool aliquota = false;
  const std::string_view primeira = Trecho(linha, 1, 1);
  if (Trecho(linha, 4, 4) == "=") {
    if (primeira == "S" || primeira == "T") {
      nome = std::string(Trecho(linha, 2, 3)) + std::string(primeira) +
             CompletaZeros(Trecho(linha, 5, 9), 4);
      aliquota = true;
    }
  } else if (Trecho(linha, 7, 7) == "%") {
    nome = CompletaZeros(std::to_string(tabela.primeiroTotalizador++), 2) + std::string(primeira) +
           CompletaZeros(Trecho(linha, 2, 6), 4);
    aliquota = true;
  } else {
    for (const TotalizadorZ& totalizador : TotalizadoresZ()) {
      if (totalizador.inicio.InicioDe(normalizada)) {
        nome = totalizador.nome;
        break;
      }
    }
  }
  if (nome.empty()) return;
  RegistroE13 e13;
  e13.codigo = "E13";
  CopiaCabecalhoRFD(e13, c_.cabecalho);
  e13.crz = reducao_.crz;
  e13.totalizador = Cabe(nome, 7);
  e13.valor = Digitos(aliquota ? Trecho(linha, 16, 30) : Finais(linha, 16), 13);
  Grava(c_.imagens.e13, e13, kTipoE13, indiceE13_++);
}

void FitaRFD::ZeraAcumulador() {
  acumulador_.subtotal = acumulador_.desconto = acumulador_.acrescimo = acumulador_.liquido =
      acumulador_.acrescimoCancelado = "0";
  acumulador_.tipoDesconto = acumulador_.tipoAcrescimo = "V";
  acumulador_.cancelado = "N";
  acumulador_.ordem = "A";
  // The coupon's date is that of its document line.
  acumulador_.data = dataDocumento_;
  pagamentos_ = false;
  continuacao_ = false;
}

void FitaRFD::RegrasCupom(const std::vector<std::string_view>& linhas, std::size_t& i,
                          std::string_view normalizada) {
  const std::string_view linha = linhas[i];
  Pagamento(linha, normalizada);
  if (!Item(linha)) EventoItem(linhas, i, normalizada);
}

void FitaRFD::Pagamento(std::string_view linha, std::string_view normalizada) {
  if (T().totalPagar.InicioDe(normalizada)) {
    pagamentos_ = true;
    return;
  }
  if (!pagamentos_) return;
  if (linha.starts_with(kTracos) || linha.starts_with("SOMA") || EhLinhaAliquota(linha)) {
    pagamentos_ = false;
    return;
  }
  if (NormalizaTexto(Trecho(linha, 1, 5)) == "TROCO") return;
  RegistroE21 e21;
  e21.codigo = "E21";
  CopiaCabecalhoRFD(e21, c_.cabecalho);
  e21.meio = Trecho(linha, 1, 15);
  e21.valor = Digitos(Finais(linha, 12), 13);
  e21.estorno = "N";
  e21.valorEstornado = "0";
  Grava(c_.imagens.e21, e21, kTipoE21, indiceE21_++);
}

// Every item starts from a cleared image: nothing of the item before it (cancellation,
// adjustments) carries over.
RegistroE15 FitaRFD::NovoItem() const {
  RegistroE15 item;
  item.codigo = "E15";
  CopiaCabecalhoRFD(item, c_.cabecalho);
  item.item = item_;
  item.cancelado = "N";
  item.quantidadeCancelada = item.valorCancelado = item.acrescimoCancelado = "0";
  item.arredondamento = "T";
  item.decimaisQuantidade = "3";
  return item;
}

void FitaRFD::GravaItem(RegistroE15& item) {
  Grava(c_.imagens.e15, item, kTipoE15, numeroItem_ - 1);
  ++numeroItem_;
  item_ = CompletaZeros(std::to_string(numeroItem_), 3);
  continuacao_ = false;
}

// Rule of an item's partial totalizer: "T01" is 01 and the rate of slot 1 ("01T1800"); another
// word its first three characters, or (inteira) the whole word, trimmed.
std::string FitaRFD::Totalizador(std::string_view palavra, bool inteira) const {
  if (palavra.starts_with('T') || palavra.starts_with('S')) {
    const std::string_view numero = Trecho(palavra, 2, 3);
    const int faixa = InteiroOuPadrao(numero, -1);
    const bool valida = faixa >= 0 && faixa < static_cast<int>(kFaixas);
    return std::string(numero) + (valida ? tabela.faixas[static_cast<std::size_t>(faixa)] : "");
  }
  return Apara(inteira ? palavra : palavra.substr(0, 3));
}

// The item rules; false when the line is no item line (nor the continuation of one).
bool FitaRFD::Item(std::string_view linha) {
  if (linha.size() == 57 && linha.back() == '\xB0') {
    RegistroE15 item = NovoItem();
    const std::string flag = ExtraiPalavraDaDireita(linha, 2);
    const int k = flag == "A" || flag == "T" ? 1 : 0;
    if (k == 1) item.arredondamento = flag;
    SeparaCodigoDescricao(linha, k, false, item.codigoProduto, item.descricao);
    const std::string q = ExtraiPalavraDaDireita(linha, k + 3);
    const std::size_t x = q.find('x');
    if (x == std::string::npos) {
      item.decimaisValor = std::to_string(ValidaLinhaItem(0, linha).decimais);
      SeparaQuantidadeUnidade(q, item.quantidade, item.unidade);
      item.valorUnitario = Digitos(ExtraiPalavraDaDireita(linha, 1), 8);
      item.liquido = item.valorUnitario;
    } else {
      const std::string preco = q.substr(x + 1);
      item.decimaisValor = std::to_string(ValidaLinhaItem(0, preco + "\xB0").decimais);
      SeparaQuantidadeUnidade(std::string_view(q).substr(0, x), item.quantidade, item.unidade);
      item.valorUnitario = Digitos(preco, 8);
      item.liquido = Digitos(ExtraiPalavraDaDireita(linha, 1), 14);
    }
    item.totalizador = Totalizador(ExtraiPalavraDaDireita(linha, k + 2), false);
    GravaItem(item);
    return true;
  }

  const std::string_view primeira = PrimeiraPalavra(linha);
  const bool esperado =
      (!primeira.empty() && EhNumerico(primeira) && CompletaZeros(primeira, 3) == item_) ||
      linha.starts_with(item_ + " ");
  if (esperado) {
    RegistroE15 item = NovoItem();
    const ItemValido valido = ValidaLinhaItem(0, linha);
    if (valido.ok) {
      SeparaCodigoDescricao(linha, 0, false, item.codigoProduto, item.descricao);
      item.quantidade = "1000";
      item.decimaisValor = std::to_string(valido.decimais);
      item.valorUnitario = Digitos(ExtraiPalavraDaDireita(linha, 1), 8);
      item.liquido = item.valorUnitario;
      std::string unidade = ExtraiPalavraDaDireita(linha, 3);
      if (unidade.starts_with('1')) unidade.erase(0, 1);
      item.unidade = Cabe(unidade, 3);
      item.totalizador = Totalizador(ExtraiPalavraDaDireita(linha, 2), false);
      GravaItem(item);
    } else {
      SeparaCodigoDescricao(linha, 0, true, item.codigoProduto, item.descricao);
      item.quantidade = "1000";
      item.decimaisValor = "2";
      itemPendente_ = item;
      continuacao_ = true;
    }
    return true;
  }

  if (!continuacao_) return false;
  const ItemValido valido = ValidaLinhaItem(1, linha);
  RegistroE15& item = itemPendente_;
  if (!valido.ok) {
    item.descricao = Cabe(item.descricao + std::string(linha), 100);
    return true;
  }
  const int k = valido.flag ? 4 : 3;
  if (valido.flag) item.arredondamento = ExtraiPalavraDaDireita(linha, 2);
  const std::string j = ExtraiPalavraDaDireita(linha, k + 2);
  if (j.size() < 3) {
    item.quantidade = Digitos(ExtraiPalavraDaDireita(linha, k + 3), 7);
    item.unidade = Apara(j);
  } else {
    SeparaQuantidadeUnidade(j, item.quantidade, item.unidade);
  }
  item.valorUnitario = Digitos(ExtraiPalavraDaDireita(linha, k), 8);
  item.liquido = Digitos(ExtraiPalavraDaDireita(linha, 1), 14);
  item.totalizador = Totalizador(ExtraiPalavraDaDireita(linha, k - 1), true);
  item.decimaisValor = std::to_string(valido.decimais);
  GravaItem(item);
  return true;
}

namespace {

// The item number printed from the 1-based column on: its digits to their end, so a coupon of
// 1,000 items or more names item 1000, not 100.
std::string_view NumeroDoItem(std::string_view linha, std::size_t coluna) {
  if (coluna == 0 || coluna > linha.size()) return {};
  const std::string_view resto = linha.substr(coluna - 1);
  std::size_t fim = 0;
  while (fim < resto.size() && resto[fim] >= '0' && resto[fim] <= '9') ++fim;
  return resto.substr(0, fim);
}

}  // namespace

// Item events and the coupon's totals. An event naming an item that is not stored changes
// nothing.
void FitaRFD::EventoItem(const std::vector<std::string_view>& linhas, std::size_t& i,
                         std::string_view normalizada) {
  const Textos& t = T();
  const std::string_view linha = linhas[i];
  auto altera = [&](std::string_view numero, auto&& mudanca) {
    const int n = InteiroOuPadrao(numero, 1);
    if (n < 1 || !armazem_.Le(c_.imagens, kTipoE15, n - 1)) return;
    RegistroE15 item = c_.imagens.e15;
    mudanca(item);
    Grava(c_.imagens.e15, item, kTipoE15, n - 1);
  };
  if (t.itemCancelado.InicioDe(normalizada)) {
    altera(NumeroDoItem(linha, 16), [](RegistroE15& item) {
      item.cancelado = "S";
      item.quantidadeCancelada = item.valorCancelado = "0";
      item.acrescimoCancelado = "N";
    });
  } else if (t.cancelamentoItem.InicioDe(normalizada)) {
    // Its two lines follow: the item's number, then the quantity and value taken back.
    if (i + 2 >= linhas.size()) return;
    const std::string_view numero = NumeroDoItem(linhas[i + 1], 1), valores = linhas[i + 2];
    i += 2;
    altera(numero, [&](RegistroE15& item) {
      item.cancelado = "P";
      item.quantidadeCancelada = Digitos(Trecho(valores, 1, 10), 7);
      item.valorCancelado = Digitos(Finais(valores, 15), 13);
      item.acrescimoCancelado = "N";
    });
  } else if (t.descontoItem.InicioDe(normalizada)) {
    altera(NumeroDoItem(linha, 15), [&](RegistroE15& item) {
      item.desconto = Digitos(Finais(linha, 15), 8);
      item.liquido =
          std::to_string(InteiroDosDigitos(item.liquido) - InteiroDosDigitos(item.desconto));
    });
  } else if (t.acrescimoItem.InicioDe(normalizada)) {
    altera(NumeroDoItem(linha, 16), [&](RegistroE15& item) {
      item.acrescimo = Digitos(Finais(linha, 15), 8);
      item.liquido =
          std::to_string(InteiroDosDigitos(item.liquido) + InteiroDosDigitos(item.acrescimo));
    });
  } else if (t.subtotal.InicioDe(normalizada)) {
    acumulador_.subtotal = Digitos(Finais(linha, 15), 14);
  } else if (t.desconto.InicioDe(normalizada)) {
    acumulador_.desconto = Digitos(Finais(linha, 15), 13);
  } else if (t.acrescimo.InicioDe(normalizada)) {
    acumulador_.acrescimo = Digitos(Finais(linha, 15), 13);
  } else if (t.total.InicioDe(normalizada) && acumulador_.subtotal == "0") {
    acumulador_.subtotal = Digitos(Finais(linha, 15), 14);
  }
}

void IniciaConversaoRFD(ConversaoRFD& c) {
  c.CodigoFabricanteRFD = "QV";
  c.DataMovimentoRFD.clear();
  c.imagens.e02 = RegistroE02{};
  c.imagens.e01.dataSB.clear();
  c.imagens.e01.horaSB.clear();
  c.imagens.e01.cnpj.clear();
}

bool DataNoIntervalo(std::string_view data, std::string_view inicio, std::string_view fim) {
  int d = 0, i = 0, f = 0;
  return DataValida(data, d) && DataValida(inicio, i) && DataValida(fim, f) && i <= d && d <= f;
}

int ComparaDatas(std::string_view a, std::string_view b) {
  int x = 0, y = 0;
  if (!DataValida(FormataData(a), x) || !DataValida(FormataData(b), y)) return 0;
  return x > y ? 1 : x < y ? -1 : 0;
}

}  // namespace sarvo
