/*
 * Reads the fiscal memory by date or by Z number, to the printer or to the serial line. The page
 * turns its radio buttons straight into the enums Tipo and Destino, and Emite uses those as
 * indexes into a table of four library calls with the same arguments. A serial reading comes back
 * through the relatorio argument, which stays empty for a printed one, and the page shows it in
 * the memo.
 */
#include "manager/pages/relatorios/ULeituraMFMFD.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/relatorios/RelatorioSerial.h"
#include "manager/pages/relatorios/ULeituraX.h"

namespace nimbral {

namespace {

// A start line with its library call. The call is held by reference, so the table points at the
// ECF_ object itself and copies nothing; it must be one with this signature.
struct Forma {
  const char* inicio;
  const NIMBRAL_CHAMADA(Sarvo_LeituraMemoriaFiscalData) & chamada;
};

}  // namespace

bool LeituraMFMFD::Emite(Tipo tipo, Destino destino, bool simplificada, const std::string& inicial,
                         const std::string& final,
                         std::optional<std::vector<std::string>>& relatorio) {
  // Rows follow Tipo and columns Destino, so Reducao with Serial is formas[1][1]. Reordering
  // either enum or the table alone would run the wrong reading.
  static const Forma formas[2][2] = {
      {{"-> Emitindo Leitura da MF por Data", ECF_LeituraMemoriaFiscalData},
       {"-> Emitindo Leitura da MF por Data Serial", ECF_LeituraMemoriaFiscalSerialData}},
      {{"-> Emitindo Leitura da MF por Redução", ECF_LeituraMemoriaFiscalReducao},
       {"-> Emitindo Leitura da MF por Redução Serial", ECF_LeituraMemoriaFiscalSerialReducao}},
  };
  const Forma& forma = formas[tipo][destino];
  const Texto1252 primeiro = Texto1252::DeUtf8(inicial), ultimo = Texto1252::DeUtf8(final);
  const Texto1252 tipoTexto = simplificada ? Texto1252("s") : Texto1252("c");
  return Operacao(
      forma.inicio,
      [&] {
        bool ok = Verifica(forma.chamada(primeiro, ultimo, tipoTexto));
        // The report is read after a serial call that succeeded; otherwise relatorio is left as
        // the caller gave it.
        if (ok && destino == Serial) {
          relatorio = LeRelatorioSerial();
          if (!relatorio) {
            Log("  -> O arquivo de retorno não pôde ser aberto");
            // A report that can't be opened makes the whole reading fail, although the library
            // call went well, and the closing line says so.
            ok = false;
          }
        }
        Log("-> " + (ok ? MsgSucesso : MsgFalha));
        return ok;
      },
      Fechamento::Nenhum);
}

TfrmLeituraMFMFD::TfrmLeituraMFMFD()
    : PageWidget("TfrmLeituraMFMFD", QStringLiteral("Leitura da Memória Fiscal"), 44) {
  Formulario f(this);
  rgTipo_ = f.Opcoes("rgTipo", {}, {QStringLiteral("Data "), QStringLiteral("Redução")});
  // The enum values serve as button indexes, so the options have to be listed in the order of the
  // enum; the same holds for the destination below.
  rgTipo_->DefineIndice(LeituraMFMFD::Data);
  rgDestino_ = f.Opcoes("rgDestino", QStringLiteral("Destino"),
                        {QStringLiteral("Impressora (I)"), QStringLiteral("Porta Serial (S)")});
  rgDestino_->DefineIndice(LeituraMFMFD::Impressora);
  f.Dica("DicaSerial", kDicaSerial);
  cbSimples_ = f.Marca("cbSimples", QStringLiteral("Simplificada"));
  cbSimples_->setChecked(true);

  std::tie(dtpDataInicial_, edtInicial_) =
      f.DataENumero("dtpDataInicial", "edtInicial", QStringLiteral("Inicial:"));
  std::tie(dtpDataFinal_, edtFinal_) =
      f.DataENumero("dtpDataFinal", "edtFinal", QStringLiteral("Final:"));
  for (EnhEdit* numero : {edtInicial_, edtFinal_}) {
    numero->setMaxDigits(10);
    numero->setMaxLength(10);
  }
  // Called by hand, since the starting choice was made before the connection and one field of each
  // pair has to be hidden.
  rgTipoClick();
  // One button is enough: with two options, each change of choice toggles this one once, either on
  // or off. Connecting both would run the handler twice.
  connect(rgTipo_->Botao(LeituraMFMFD::Reducao), &QRadioButton::toggled, this,
          &TfrmLeituraMFMFD::rgTipoClick);

  Memo1_ = new MemoRelatorio("LeituraMF", this);
  f.Bloco(Memo1_, 1);
  connect(f.Botao("Button1", QStringLiteral("&Imprimir")), &QPushButton::clicked, this,
          &TfrmLeituraMFMFD::Button1Click);
}

void TfrmLeituraMFMFD::Abre() {
  rgTipo_->Botao(rgTipo_->Indice())->setFocus();
  const QString hoje = QString::fromStdString(
      FormataData(platform::ToLocalTime(platform::CurrentClock().WallNow())));
  dtpDataInicial_->setText(hoje);
  dtpDataFinal_->setText(hoje);
}

void TfrmLeituraMFMFD::rgTipoClick() {
  const bool porData = rgTipo_->Indice() == LeituraMFMFD::Data;
  dtpDataInicial_->setVisible(porData);
  dtpDataFinal_->setVisible(porData);
  edtInicial_->setVisible(!porData);
  edtFinal_->setVisible(!porData);
}

void TfrmLeituraMFMFD::Button1Click() {
  const auto tipo = static_cast<LeituraMFMFD::Tipo>(rgTipo_->Indice());
  const auto destino = static_cast<LeituraMFMFD::Destino>(rgDestino_->Indice());
  const bool porData = tipo == LeituraMFMFD::Data;
  // Just the date fields are checked here; Z numbers are passed on as typed.
  if (porData && (!DataPreenchida(dtpDataInicial_, QStringLiteral("Inicial")) ||
                  !DataPreenchida(dtpDataFinal_, QStringLiteral("Final")))) {
    return;
  }
  // Emptied before the call, so a failed serial reading doesn't leave an older report looking like
  // its result. A printed reading keeps the memo as it was.
  if (destino == LeituraMFMFD::Serial) Memo1_->clear();
  std::optional<std::vector<std::string>> relatorio;
  // Success alone is not enough to show something: a printed reading succeeds with no report,
  // hence the second test.
  if (logica_.Emite(tipo, destino, cbSimples_->isChecked(),
                    (porData ? dtpDataInicial_ : edtInicial_)->text().toStdString(),
                    (porData ? dtpDataFinal_ : edtFinal_)->text().toStdString(), relatorio) &&
      relatorio) {
    Memo1_->Mostra(*relatorio);
  }
}

}  // namespace nimbral
